#!/usr/bin/env bash
# The alarm, timer and chime dialogs on a private X desktop with a private sound server, driven with
# the keyboard alone as a user does, the clock started under libfaketime in Tokyo.
#
#   alarm  "b" from the menu, Alt+2, the time «7:75» and a comment, Enter: kirandel.ini differs in
#          the ALARM1 line alone ("1,495,<comment>"); at 08:15 the melody is heard, then the box shows.
#   timer  "t" from the menu, 1 minute, Enter: the clock shows the countdown caption (it gets
#          narrower), and 61 s later the timer's melody is heard and its box shows.
#   chime  "m" from the menu, Alt+S for the sound dialog, Alt+W, Alt+S for the file dialog, a WAVE
#          file's path typed there, Alt+T: the file is heard; Enter, Enter: CHIME holds SoundType=1
#          and the path.
# Screenshots of the dialogs, the file dialog and the boxes go to the artefact folder.
#
# Usage: event_dialogs_e2e.sh <case> <kirandel> <sound_probe> <sounds folder> <artefact folder> [screen]
# A screen other than 640x480 (WIDTHxHEIGHT) names its screenshots with its size.
set -euo pipefail
case=$1
kirandel=$2
probe=$3
sounds=$4
artefacts=$5
screen=${6:-640x480}
suffix=
[[ $screen == 640x480 ]] || suffix=_$screen

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../../scripts/lib/sound_server.sh"
source "$here/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb openbox xdotool xprop xmessage xwd convert iconv pulseaudio pactl parec
e2e_need_faketime

mkdir -p "$artefacts"
desktop_start "$screen" || {
    echo "FAIL: no private desktop"
    exit 1
}
work=$DESKTOP_DIR
trap 'kirandel_sound_server_stop; desktop_stop' EXIT

fail() {
    echo "FAIL: $*"
    desktop_screenshot "$artefacts/event_dialogs_${case}${suffix}_failure.png"
    [[ -f $work/clock.log ]] && sed 's/^/clock: /' "$work/clock.log"
    exit 1
}

kirandel_sound_server_start "$work/sound" || fail "no private sound server"

# Tokyo after a first start, every key of the ALARM section as a saved file holds them, no chime
# that could sound during the test (the chime case sets its sound only).
ini=$XDG_CONFIG_HOME/kirandel/kirandel.ini
mkdir -p "$(dirname "$ini")"
{
    printf '[ENV]\nTimeZone=540\nxStart=600\nyStart=470\n[LOCAL]\nCITY0=Tokyo,540\n[ALARM]\n'
    for i in $(seq 0 9); do printf 'ALARM%d=0,720,\n' "$i"; done
    printf 'SoundType=0\nBeepForm=o5t24CCCCC\nWaveFile=tada.wav\n'
    printf '[CHIME]\nChimeEnable=NO\nChimeHourly=NO\n'
} >"$ini"
cp "$ini" "$work/original.ini"

kirandel_record_start "$work/recording.raw"
export TZ=JST-9
desktop_background_at "2026-03-10 08:14:20" "$kirandel" >"$work/clock.log" 2>&1
clock_pid=$LAST_PID
clock_wait_window

shot() {
    sleep 0.3 # the first paint, for the picture only
    desktop_screenshot "$artefacts/$1$suffix.png"
    echo "screenshot: $artefacts/$1$suffix.png"
}
# How much the recording holds now, and what it took from there on.
recorded() {
    stat -c %s "$work/recording.raw"
}
recording_from() {
    tail -c +$(($1 + 1)) "$work/recording.raw" >"$2"
}
box_shows() {
    window_named "$1"
}

case $case in
alarm)
    clock_open_from_menu b "アラームの設定"
    shot alarm_dialog
    comment="Tea at 8.15"
    xdotool key alt+2 Tab
    xdotool type --delay 20 "7:75"
    xdotool key Tab
    xdotool type --delay 20 "$comment"
    shot alarm_dialog_filled
    xdotool key Return
    desktop_wait 10 window_gone "アラームの設定" || fail "Enter did not close the alarm dialog"
    line="ALARM1=1,495,$comment"
    desktop_wait 10 grep -qx "$line" "$ini" || fail "kirandel.ini has no line $line: $(grep ALARM1 "$ini")"
    sed "s/^ALARM1=.*\$/$line/" "$work/original.ini" >"$work/expected.ini"
    cmp "$ini" "$work/expected.ini" || {
        diff "$work/expected.ini" "$ini" || true
        fail "kirandel.ini changed beyond the ALARM1 line"
    }
    # 08:15:00 comes 40 s after the start, the dialog well done by then: the melody, then the box.
    from=$(recorded)
    desktop_wait 60 box_shows "アラームメッセージ" || fail "no alarm message at 08:15"
    kirandel_record_stop
    recording_from "$from" "$work/alarm.raw"
    "$probe" check-melody "$work/alarm.raw" 5 523.25 72.9 || fail "not the alarm's melody"
    shot alarm_message
    ;;
timer)
    read -r _ _ wide _ < <(window_geometry "$clock")
    clock_open_from_menu t "タイマーの設定"
    shot timer_dialog
    xdotool type --delay 20 1
    xdotool key Return
    started=$SECONDS
    desktop_wait 10 window_gone "タイマーの設定" || fail "Enter did not close the timer dialog"
    narrower() {
        local w
        read -r _ _ w _ < <(window_geometry "$clock")
        ((w < wide))
    }
    desktop_wait 5 narrower || fail "the clock does not show the countdown caption (width $wide)"
    desktop_screenshot "$work/countdown.png"
    convert "$work/countdown.png" -crop "$(window_geometry "$clock" | awk '{print $3 "x" $4 "+" $1 "+" $2}')" \
        "$artefacts/timer_countdown_caption.png"
    from=$(recorded)
    desktop_wait 75 box_shows "タイマーメッセージ" || fail "no timer message"
    waited=$((SECONDS - started))
    echo "the timer's message came after $waited s"
    ((waited >= 60)) || fail "the timer's message came after $waited s, before its minute"
    kirandel_record_stop
    recording_from "$from" "$work/timer.raw"
    "$probe" check-melody "$work/timer.raw" 5 523.25 72.9 || fail "not the timer's melody"
    shot timer_message
    ;;
chime)
    mkdir -p "$work/Sounds of mine"
    wave="$work/Sounds of mine/Bell.WAV"
    cp "$sounds/tada.wav" "$wave"
    clock_open_from_menu m "チャイムの設定"
    shot chime_dialog
    xdotool key alt+s
    desktop_wait 10 window_named "サウンドの設定" || fail "Alt+S did not open the sound dialog"
    shot sound_dialog
    xdotool key alt+w alt+s
    desktop_wait 10 window_named "WAVEファイルの参照" || fail "Alt+S did not open the file dialog"
    shot file_dialog
    xdotool type --delay 10 "$wave"
    xdotool key Return
    desktop_wait 10 window_gone "WAVEファイルの参照" || fail "Enter did not choose the file"
    shot sound_dialog_chosen
    from=$(recorded)
    xdotool key alt+t
    # The file lasts 1.3 s; on a busy machine its first sound (the sound module loaded, the server
    # connected) may begin a while after the key.
    test_heard() {
        recording_from "$from" "$work/test.raw"
        "$probe" check-wave "$work/test.raw" "$wave"
    }
    desktop_wait 15 test_heard || true
    kirandel_record_stop
    recording_from "$from" "$work/test.raw"
    "$probe" check-wave "$work/test.raw" "$wave" || fail "Test did not play the chosen file"
    xdotool key Return
    desktop_wait 10 window_gone "サウンドの設定" || fail "Enter did not close the sound dialog"
    xdotool key Return
    desktop_wait 10 window_gone "チャイムの設定" || fail "Enter did not close the chime dialog"
    chime_section() {
        awk '/^\[/{s=($0=="[CHIME]")} s' "$ini"
    }
    desktop_wait 10 grep -qx "WaveFile=$wave" "$ini" || fail "no WaveFile=$wave: $(chime_section)"
    chime_section | grep -qx "SoundType=1" || fail "CHIME has no SoundType=1: $(chime_section)"
    chime_section | grep -qx "WaveFile=$wave" || fail "CHIME has not the path: $(chime_section)"
    grep -A3 '^\[ALARM\]' "$ini" | grep -q '^ALARM0=0,720,' || fail "the ALARM section changed"
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac

kill -0 "$clock_pid" 2>/dev/null || fail "the clock ended"
echo "PASS: $case"
