#!/usr/bin/env bash
# The clock rings: an alarm in kirandel.ini, the clock started under libfaketime a few seconds before
# it, on a private X server and a private sound server whose output is recorded. The recording must
# hold the alarm's sound, then the alarm's message box must appear while the clock ticks on; the
# screenshot in the artefact folder shows the box with the comment.
#
# Usage: alarm_e2e.sh <case> <kirandel> <sound_probe> <sounds folder> <artefact folder>
#   beep     the default melody: five C5 of length 24, then the message
#   wave     the shipped tada.wav, playing on while the message shows
#   stopped  as beep, but the clock is stopped (SIGSTOP) from before the alarm's minute to after it,
#            then continued: the alarm rings late, once
set -euo pipefail
case=$1
kirandel=$2
probe=$3
sounds=$4
artefacts=$5

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../../scripts/lib/sound_server.sh"
source "$here/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb openbox xdotool xprop xmessage xwd convert iconv pulseaudio pactl parec
e2e_need_faketime

desktop_start 640x480
work=$DESKTOP_DIR
# The sound server stops before the desktop takes its folder away.
trap 'kirandel_sound_server_stop; desktop_stop' EXIT
mkdir -p "$artefacts"
screenshot=$artefacts/alarm_$case.png

fail() {
    echo "FAIL: $*"
    # A stopped clock would not end when the desktop is taken down.
    [[ -n ${clock_pid:-} ]] && kill -CONT "$clock_pid" 2>/dev/null
    xwd -root -silent | convert xwd:- "png:$screenshot" 2>/dev/null && echo "screenshot: $screenshot"
    [[ -f $work/clock.log ]] && sed 's/^/clock: /' "$work/clock.log"
    exit 1
}

# The sound server sets HOME and XDG_RUNTIME_DIR inside its own folder.
kirandel_sound_server_start "$work/sound"

# Tokyo, after a first start there; seconds shown, so that the ticks can be seen; no chime.
comment="起床の時間です"
start_at="2026-03-10 07:29:56"
case $case in
beep) sound_type=0 ;;
wave) sound_type=1 ;;
stopped)
    sound_type=0
    start_at="2026-03-10 07:29:46" # time to start and tick before it is stopped
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
mkdir -p "$XDG_CONFIG_HOME/kirandel"
iconv -f UTF-8 -t CP932 >"$XDG_CONFIG_HOME/kirandel/kirandel.ini" <<INI
[ENV]
TimeZone=540
[Form]
ShowSecond=YES
[LOCAL]
CITY0=Tokyo,540
[ALARM]
ALARM0=1,450,$comment
SoundType=$sound_type
BeepForm=o5t24CCCCC
WaveFile=tada.wav
[CHIME]
ChimeEnable=NO
ChimeHourly=NO
INI

kirandel_record_start "$work/recording.raw"
# Four seconds before the alarm at 07:30, and running on from there: a frozen clock would stop the
# toolkit's timers. The monotonic clock stays true, so sound and timers keep their real pace.
export TZ=JST-9
launched=$(date +%s.%N)
desktop_background_at "$start_at" "$kirandel" >"$work/clock.log" 2>&1
clock_pid=$LAST_PID

caption="アラームメッセージ"
message_box() {
    xdotool search --onlyvisible --name "^$caption\$" | head -n1 | grep .
}
desktop_wait 20 xdotool search --onlyvisible --classname '^kirandel$' || fail "the clock did not appear"
clock=$(xdotool search --onlyvisible --classname '^kirandel$' | head -n1)
clock_changed() {
    xwd -id "$clock" -silent | convert xwd:- "$work/clock-2.png"
    ! cmp -s <(convert "$work/clock-1.png" rgb:-) <(convert "$work/clock-2.png" rgb:-)
}
if [[ $case == stopped ]]; then
    # Once it has ticked (and so checked), stopped until 07:30:05, 19 s after the start.
    xwd -id "$clock" -silent | convert xwd:- "$work/clock-1.png"
    desktop_wait 5 clock_changed || fail "the clock did not tick"
    kill -STOP "$clock_pid"
    ! message_box >/dev/null || fail "the alarm rang before the clock was stopped: the start took too long"
    sleep "$(awk -v launched="$launched" -v now="$(date +%s.%N)" \
        'BEGIN { d = launched + 19 - now; print (d > 0 ? d : 0) }')"
    ! message_box >/dev/null || fail "a box while the clock was stopped"
    kill -CONT "$clock_pid"
    echo "stopped over 07:30 and continued"
fi
desktop_wait 20 message_box || fail "no message box \"$caption\""
box=$(message_box)
# How much had been recorded when the box appeared.
recorded_at_box=$(stat -c %s "$work/recording.raw")

# The title as the window manager reads it.
title=$(xprop -id "$box" _NET_WM_NAME)
echo "message box: $title"
[[ $title == *"\"$caption\""* ]] || fail "the box's title is $title"

if [[ $case == wave ]]; then
    # tada.wav lasts 1.3 s and started just before the box: it plays out while the box stays open (on a
    # busy machine the server may begin it a while later).
    desktop_wait 15 "$probe" check-wave "$work/recording.raw" "$sounds/tada.wav" || true
fi
kirandel_record_stop
# Sound and box in their order: a melody has been heard before its box appears; a WAVE file plays on.
tail -c +$((recorded_at_box + 1)) "$work/recording.raw" >"$work/after_box.raw"
silent_after_box() {
    "$probe" check-melody "$work/after_box.raw" 0 1 1 >/dev/null
}
case $case in
beep | stopped)
    "$probe" check-melody "$work/recording.raw" 5 523.25 72.9 || fail "not the alarm's melody"
    silent_after_box || fail "the melody was still playing when the box appeared"
    ;;
wave)
    "$probe" check-wave "$work/recording.raw" "$sounds/tada.wav" || fail "not the shipped tada.wav"
    ! silent_after_box || fail "the sound had ended before the box appeared"
    ;;
esac

# The clock keeps ticking behind the open box: its seconds change.
xwd -id "$clock" -silent | convert xwd:- "$work/clock-1.png"
desktop_wait 5 clock_changed || fail "the clock stood still while the box was open"

# The box as the user sees it, with the comment and the exclamation icon (the gui tests check the
# text it is given).
xwd -root -silent | convert xwd:- "png:$screenshot"
echo "screenshot: $screenshot"

# OK closes it; the clock runs on.
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
desktop_wait 5 sh -c "! xdotool search --onlyvisible --name '^$caption\$'" || fail "the box did not close"
kill -0 "$clock_pid" 2>/dev/null || fail "the clock ended"
if [[ $case == stopped ]]; then
    # Late, but once: the clock runs on, and no second box comes.
    sleep 2
    ! message_box >/dev/null || fail "the alarm rang twice"
fi
echo "PASS: $case"
