#!/usr/bin/env bash
# An alarm's or the countdown's message, which no window owns, comes above every window of the clock
# on a private 640x480 X server with openbox, with the clock in the top-most band or not: in turn the
# popup menu, the alarm dialog, the chime dialog with its sound dialog and the timer dialog are open
# when the clock, under libfaketime, is set on to just before an alarm or past the countdown's end. Each time the box
# is mapped, the last of the clock's windows in _NET_CLIENT_LIST_STACKING and the active window, and
# a click on its OK closes it. A screenshot of each goes to the artefact folder.
#
# Usage: event_box_e2e.sh <kirandel> <artefact folder> <TopMost: YES or NO>
set -euo pipefail
kirandel=$1
artefacts=$2
topmost=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb openbox xdotool xwininfo xprop xmessage xwd convert
e2e_need_faketime

desktop_start 640x480
mkdir -p "$XDG_CONFIG_HOME/kirandel" "$artefacts"
# No sound server: the melodies are passed over, and no server is started for them.
export PULSE_SERVER="unix:$DESKTOP_DIR/no-server.sock" TZ=JST-9
band=topmost_$topmost

fail() {
    echo "FAIL ($band): $*"
    desktop_screenshot "$artefacts/event_box_${band}_failed.png"
    xprop -root _NET_CLIENT_LIST_STACKING _NET_ACTIVE_WINDOW || true
    [[ -f $DESKTOP_DIR/clock.log ]] && sed 's/^/clock: /' "$DESKTOP_DIR/clock.log"
    exit 1
}

# Alarms at 07:31, 07:33 and 07:35, the countdown's default message; no chime.
{
    printf '[ENV]\nTimeZone=540\nTopMost=%s\nxStart=9999\nyStart=9999\n[LOCAL]\nCITY0=Tokyo,540\n' "$topmost"
    printf '[ALARM]\nALARM0=1,451,Alarm one\nALARM1=1,453,Alarm two\nALARM2=1,455,Alarm three\n'
    printf 'SoundType=0\nBeepForm=o5t255C\n'
    printf '[CHIME]\nChimeEnable=NO\nChimeHourly=NO\n[TIMER]\nSoundType=0\nBeepForm=o5t255C\n'
} >"$XDG_CONFIG_HOME/kirandel/kirandel.ini"

desktop_background_settable "2026-03-10 07:30:00" "$kirandel" >"$DESKTOP_DIR/clock.log" 2>&1
clock_wait_window

# The windows of the clock's program from the bottom up, as the window manager stacks them.
stacked() {
    local w
    for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do
        if xprop -id "$w" WM_CLASS 2>/dev/null | grep -qF '"KIRANDEL"'; then
            echo $((w))
        fi
    done
}
active() { xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# //; s/,.*//'; }
mapped() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }

# The message $1 comes while $2 windows of the clock are open (the clock itself counted): mapped,
# above them all, with the keyboard; a click on its OK closes it. Its screenshot goes to $3.png.
box_above_all() {
    local box x y w h
    desktop_wait 20 window_named "$1" || fail "no message \"$1\""
    box=$(window_named "$1")
    on_top() {
        mapped "$box" && [[ $(stacked | tail -n1) == "$box" ]] && (($(active) == box))
    }
    desktop_wait 5 on_top || fail "\"$1\" is not mapped above the clock's windows with the keyboard: stacked $(stacked | tr '\n' ' '), box $box, active $(active)"
    (($(stacked | wc -l) == $2 + 1)) || fail "not the $2 windows of the clock below \"$1\": $(stacked | tr '\n' ' ')"
    # Nothing else of the clock shows, above or below: no menu (which no window manager stacks).
    shown() { (($(xdotool search --onlyvisible --class '^KIRANDEL$' | wc -l) == $2 + 1)); }
    desktop_wait 5 shown "$@" || fail "more windows of the clock show than the $2 and \"$1\""
    echo "$band: \"$1\" above the $2 windows of the clock"
    sleep 0.3 # the first paint, for the picture only
    desktop_screenshot "$artefacts/$3.png"
    # Its one button sits in the bottom right corner.
    read -r x y w h < <(xwininfo -id "$box" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}')
    xdotool mousemove $((x + w - 51)) $((y + h - 23)) click 1
    desktop_wait 10 window_gone "$1" || fail "a click on OK did not close \"$1\""
}

# A clock with nothing to show but its colon sleeps until the next minute, and a system clock that is
# set wakes it; a faked clock cannot. A running countdown has it look at the time every second, so
# the faked clock's moves are seen at once. Alarms ring during a countdown as at any other time.
read -r _ _ wide _ < <(window_geometry "$clock")
narrower() {
    local w
    read -r _ _ w _ < <(window_geometry "$clock")
    ((w < wide))
}
countdown() {
    clock_open_from_menu t "タイマーの設定"
    xdotool type --delay 20 "$1"
    xdotool key Return
    desktop_wait 10 window_gone "タイマーの設定" || fail "Enter did not close the timer dialog"
    desktop_wait 5 narrower || fail "the clock does not show the countdown's caption"
}
countdown 99

# 1. The popup menu open at the first alarm: the box closes it.
clock_open_menu
faketime_set "2026-03-10 07:30:58"
box_above_all "アラームメッセージ" 1 "event_box_${band}_menu"

# 2. The alarm dialog open at the second alarm.
clock_open_from_menu b "アラームの設定"
faketime_set "2026-03-10 07:32:58"
box_above_all "アラームメッセージ" 2 "event_box_${band}_alarm_dialog"
xdotool key Escape
desktop_wait 10 window_gone "アラームの設定" || fail "Esc did not close the alarm dialog"

# 3. The chime dialog and its sound dialog open at the third alarm.
clock_open_from_menu m "チャイムの設定"
xdotool key alt+s
desktop_wait 10 window_named "サウンドの設定" || fail "Alt+S did not open the sound dialog"
faketime_set "2026-03-10 07:34:58"
box_above_all "アラームメッセージ" 3 "event_box_${band}_sound_dialog"
xdotool key Escape
desktop_wait 10 window_gone "サウンドの設定" || fail "Esc did not close the sound dialog"
xdotool key Escape
desktop_wait 10 window_gone "チャイムの設定" || fail "Esc did not close the chime dialog"

# 4. A countdown of a minute, and the timer dialog open again when it ends.
countdown 1
clock_open_from_menu t "タイマーの設定"
faketime_set "2026-03-10 07:37:30"
box_above_all "タイマーメッセージ" 2 "event_box_${band}_timer_dialog"
xdotool key Escape
desktop_wait 10 window_gone "タイマーの設定" || fail "Esc did not close the timer dialog"
echo "ok"
