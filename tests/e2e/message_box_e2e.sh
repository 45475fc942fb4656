#!/usr/bin/env bash
# Where the clock's message boxes open, on a private 640x480 X server with openbox and a 40-pixel
# panel along the bottom: centred, frame included, on the 640x440 left free above the panel. The
# message about a settings file too large to read and the quit question (both owned by the clock in
# its corner), an alarm's message (no owner) and the environment dialog's warning (owned by the
# dialog). A screenshot of each goes to the artefact folder.
#
# Usage: message_box_e2e.sh <kirandel> <dock_window> <artefact folder>
set -euo pipefail
kirandel=$1
dock_window=$2
artefacts=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb openbox xdotool xwininfo xprop xmessage xwd convert iconv
e2e_need_faketime

desktop_start 640x480
mkdir -p "$XDG_CONFIG_HOME/kirandel" "$artefacts"
ini=$XDG_CONFIG_HOME/kirandel/kirandel.ini
# No sound server: the alarm's melody is passed over, and no server is started for it.
export PULSE_SERVER="unix:$DESKTOP_DIR/no-server.sock" TZ=JST-9

fail() {
    echo "FAIL: $*"
    desktop_screenshot "$artefacts/message_box_failed.png"
    [[ -f $DESKTOP_DIR/clock.log ]] && sed 's/^/clock: /' "$DESKTOP_DIR/clock.log"
    exit 1
}

# The panel first, so that the clock starts with the work area it leaves.
desktop_background "$dock_window" 40 >/dev/null
desktop_wait 10 xdotool search --onlyvisible --classname '^dock$' || fail "the panel did not appear"
work_area() { xprop -root _NET_WORKAREA | grep -qF "= 0, 0, 640, 440"; }
desktop_wait 5 work_area || fail "work area $(xprop -root _NET_WORKAREA)"
area_centre_x=320 area_centre_y=220

clock=
start_clock() {
    desktop_background "$@" >>"$DESKTOP_DIR/clock.log" 2>&1
    clock_pid=$LAST_PID
    clock_wait_window
}
# Right click into the clock, then the menu's key $1.
menu_command() {
    clock_open_menu
    xdotool key "$1"
}
# The newest visible window titled $1 other than $2; its id in `box`.
named() { xdotool search --onlyvisible --name "^$1\$" | grep -vx "${2:-none}" | tail -n1 | grep .; }
wait_for_box() {
    desktop_wait 20 named "$1" "${2:-}" >/dev/null || fail "no box \"$1\""
    box=$(named "$1" "${2:-}")
}
extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ','; }
framed() { [[ -n $(extents "$1") ]]; }

# Box $1 (called $2) sits with its frame's centre within a pixel of the free area's centre; a
# screenshot of it goes to $3.png.
check_centred() {
    desktop_wait 10 framed "$1" || fail "$2 has no frame"
    local left right top bottom info x y w h cx cy
    read -r left right top bottom < <(extents "$1")
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    w=$(awk '/Width:/ {print $2}' <<<"$info")
    h=$(awk '/Height:/ {print $2}' <<<"$info")
    # Twice the centre of the frame, to stay in whole pixels.
    cx=$((2 * (x - left) + w + left + right)) cy=$((2 * (y - top) + h + top + bottom))
    echo "$2: frame $((x - left)),$((y - top)) $((w + left + right))x$((h + top + bottom)) (client ${w}x$h, extents $left $right $top $bottom), centre $((cx / 2)),$((cy / 2))"
    ((cx >= 2 * area_centre_x - 2 && cx <= 2 * area_centre_x + 2)) ||
        fail "$2 is not centred across: its centre is at x $((cx / 2)), not $area_centre_x"
    ((cy >= 2 * area_centre_y - 2 && cy <= 2 * area_centre_y + 2)) ||
        fail "$2 is not centred up and down: its centre is at y $((cy / 2)), not $area_centre_y"
    sleep 1 # the first paint, for the picture only
    desktop_screenshot "$artefacts/$3.png"
}

# 1. A settings file over 1 MB: the clock says so at its start, in a box it owns.
{
    printf '[ENV]\nTimeZone=540\n'
    head -c 1100000 /dev/zero | tr '\0' ';'
    printf '\n'
} >"$ini"
start_clock "$kirandel"
wait_for_box "キランデル"
check_centred "$box" "the oversized file's message" message_box_settings_too_large
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
desktop_wait 10 clock_alone || fail "OK did not close the oversized file's message"

# 2. The quit question, owned by the clock; Yes ends the clock.
menu_command x
wait_for_box "キランデル"
check_centred "$box" "the quit question" message_box_quit_question
xdotool key y
desktop_wait 10 sh -c "! kill -0 $clock_pid 2>/dev/null" || fail "Yes did not end the clock"

# 3. An alarm four seconds after the start, the clock in the bottom right corner above the panel; no
# class name for the screen saver, which the environment dialog refuses.
iconv -f UTF-8 -t CP932 >"$ini" <<INI
[ENV]
TimeZone=540
xStart=9999
yStart=9999
ScreenSaverCheck=NO
ScreenSaverName=
[LOCAL]
CITY0=Tokyo,540
[ALARM]
ALARM0=1,450,起床の時間です
SoundType=0
BeepForm=o5t255C
[CHIME]
ChimeEnable=NO
ChimeHourly=NO
INI
start_clock env LD_PRELOAD="$faketime_lib" FAKETIME="@2026-03-10 07:29:56" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    "$kirandel"
eval "$(xdotool getwindowgeometry --shell "$clock")"
((Y > 400)) || fail "the clock is at $X,$Y, not in a bottom corner"
wait_for_box "アラームメッセージ"
check_centred "$box" "the alarm's message" message_box_alarm
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key --clearmodifiers Return
desktop_wait 10 clock_alone || fail "OK did not close the alarm's message"

# 4. The environment dialog's warning, owned by the dialog.
menu_command s
wait_for_box "環境設定"
dialog=$box
xdotool key Return
wait_for_box "環境設定" "$dialog"
check_centred "$box" "the environment dialog's warning" message_box_dialog_warning
xdotool key Return
desktop_wait 10 sh -c "! xdotool search --onlyvisible --name '^環境設定\$' | grep -vx $dialog" ||
    fail "OK did not close the warning"
xdotool key Escape
desktop_wait 10 clock_alone || fail "Esc did not close the environment dialog"
echo "ok"
