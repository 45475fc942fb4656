#!/usr/bin/env bash
# The clock under a sound server that stops answering: an alarm rings (the clock's audio is
# connected; the face goes on changing while its melody plays, and its message follows the melody), the server is stopped (SIGSTOP) 8 s before the next alarm and resumed 40 s later. The
# clock must keep ticking throughout, show the stalled alarm's message, ring the alarm after the
# resume audibly, and end at once on SIGTERM with its position saved.
#
# Usage: sound_stall_e2e.sh <kirandel> <sound_probe> <artefact folder>
set -euo pipefail
kirandel=$1
probe=$2
artefacts=$3

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../../scripts/lib/sound_server.sh"
source "$here/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb openbox xdotool xprop xwd convert pulseaudio pactl parec
e2e_need_faketime

desktop_start 640x480
work=$DESKTOP_DIR
resume_server() {
    [[ -n ${KIRANDEL_PULSE_PID:-} ]] && kill -CONT "$KIRANDEL_PULSE_PID" 2>/dev/null
    return 0
}
trap 'resume_server; kirandel_sound_server_stop; desktop_stop' EXIT
mkdir -p "$artefacts"
screenshot=$artefacts/sound_stall.png

fail() {
    echo "FAIL: $*"
    desktop_screenshot "$screenshot" 2>/dev/null && echo "screenshot: $screenshot"
    [[ -f $work/clock.log ]] && sed 's/^/clock: /' "$work/clock.log"
    exit 1
}

kirandel_sound_server_start "$work/sound"

# Alarms at 07:29, 07:30 and 07:31 with a melody of four notes of 1 s; seconds shown.
settings=$XDG_CONFIG_HOME/kirandel/kirandel.ini
mkdir -p "$(dirname "$settings")"
cat >"$settings" <<INI
[ENV]
TimeZone=540
[Form]
ShowSecond=YES
[LOCAL]
CITY0=Tokyo,540
[ALARM]
ALARM0=1,449,first
ALARM1=1,450,stalled
ALARM2=1,451,resumed
SoundType=0
BeepForm=o5t2CCCC
[CHIME]
ChimeEnable=NO
ChimeHourly=NO
INI

export TZ=JST-9
desktop_background_at "2026-03-10 07:28:57" "$kirandel" >"$work/clock.log" 2>&1
clock_pid=$LAST_PID
started_ns=$(date +%s%N)
# sleep_until <seconds after the start>
sleep_until() {
    local left_ms=$(($1 * 1000 - ($(date +%s%N) - started_ns) / 1000000))
    ((left_ms <= 0)) || sleep "$((left_ms / 1000)).$(printf %03d $((left_ms % 1000)))"
}
desktop_wait 20 xdotool search --onlyvisible --classname '^kirandel$' || fail "the clock did not appear"
clock=$(xdotool search --onlyvisible --classname '^kirandel$' | head -n1)

caption="アラームメッセージ"
box_with() {
    local box
    for box in $(xdotool search --onlyvisible --name "^$caption\$"); do
        xprop -id "$box" >/dev/null 2>&1 && echo "$box" && return 0
    done
    return 1
}
close_box() {
    xdotool windowactivate --sync "$1" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    desktop_wait 5 sh -c "! xdotool search --onlyvisible --name '^$caption\$'" || fail "the box did not close"
}
# Every one of `count` seconds shows a face different from the second before.
face() {
    xwd -id "$clock" -silent | convert xwd:- rgb:- | md5sum
}
faces_change() {
    local count=$1 before now i
    before=$(face)
    for ((i = 0; i < count; i++)); do
        sleep 1.1
        now=$(face)
        [[ $now != "$before" ]] || return 1
        before=$now
    done
}

# 07:29: the first alarm rings normally, so the clock's audio is connected when the server stalls.
# While its melody plays (07:29:00 to 07:29:04) the face changes every second, and no message shows.
sleep_until 3
faces_change 2 || fail "the clock stood still while the melody played"
! box_with >/dev/null || fail "the message came before the melody had ended"
desktop_wait 20 box_with || fail "no message for the first alarm"
close_box "$(box_with)"

# 07:29:52: the server stops answering, 8 s before the next alarm.
sleep_until 55
kill -STOP "$KIRANDEL_PULSE_PID"
stopped=$SECONDS
echo "server stopped at faked 07:29:52"
faces_change 5 || fail "the clock stood still before the alarm"

# 07:30: the melody cannot start; its message comes all the same, and the face goes on changing.
desktop_wait 15 box_with || fail "no message for the alarm while the server is stopped"
faces_change 5 || fail "the clock stood still while the server was stopped"
desktop_screenshot "$screenshot"
close_box "$(box_with)"
faces_change 3 || fail "the clock stood still after the message"

# 40 s after the stop the server answers again; the alarm of 07:31 is heard.
sleep $((40 - (SECONDS - stopped)))
kill -CONT "$KIRANDEL_PULSE_PID"
kirandel_record_start "$work/recording.raw"
desktop_wait 45 box_with || fail "no message for the alarm after the resume"
kirandel_record_stop
"$probe" check-melody "$work/recording.raw" 4 523.25 875 || fail "the alarm after the resume was not heard"
faces_change 2 || fail "the clock stood still after the resume"

# SIGTERM with the message open and an audio thread perhaps still held: the clock ends at once and
# its position is saved.
sed -i '/^xStart=/d;/^yStart=/d' "$settings"
term_at=$(date +%s%N)
kill -TERM "$clock_pid"
(sleep 5 && kill -KILL "$clock_pid") 2>/dev/null &
guard=$!
status=0
wait "$clock_pid" || status=$?
ended_ms=$((($(date +%s%N) - term_at) / 1000000))
kill "$guard" 2>/dev/null || true
echo "exit status $status"
((status == 0)) || fail "the clock ended with status $status"
echo "ended ${ended_ms} ms after SIGTERM"
((ended_ms <= 1000)) || fail "the clock took ${ended_ms} ms to end"
grep -q '^xStart=' "$settings" && grep -q '^yStart=' "$settings" || fail "the position was not saved"
echo "PASS: stalled sound server"
