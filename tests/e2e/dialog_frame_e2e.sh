#!/usr/bin/env bash
# The clock's dialogs and message boxes on a private 640x480 X server with openbox: the version box
# centred frame included, also where the window manager answers no question about the frame before the
# map (as KWin), a frame with a close button alone asked for, and a try to minimise the version box or
# the quit question leaves both it and the clock on the screen. A screenshot of the centred version box
# goes to the artefact folder.
#
# Usage: dialog_frame_e2e.sh <kirandel> <artefact folder>
set -euo pipefail
kirandel=$1
artefacts=$2

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb openbox xdotool xwininfo xprop xmessage xwd convert

desktop_start 640x480
mkdir -p "$XDG_CONFIG_HOME/kirandel" "$artefacts"
printf '[ENV]\nTimeZone=540\nxStart=0\nyStart=0\n[LOCAL]\nCITY0=Tokyo,540\n' >"$XDG_CONFIG_HOME/kirandel/kirandel.ini"

fail() {
    echo "FAIL: $*"
    desktop_screenshot "$artefacts/dialog_frame_failed.png"
    [[ -f $DESKTOP_DIR/clock.log ]] && sed 's/^/clock: /' "$DESKTOP_DIR/clock.log"
    exit 1
}

desktop_background "$kirandel" >>"$DESKTOP_DIR/clock.log" 2>&1
clock_wait_window

# Right click into the clock, then the menu's key $1.
menu_command() {
    clock_open_menu
    xdotool key "$1"
}
mapped() { xwininfo -id "$1" | grep -q 'Map State: IsViewable'; }
# left right top bottom of the window manager's frame.
extents() { xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ','; }
framed() { [[ -n $(extents "$1") ]]; }

# Window $1 (named $2) asks for a frame with a title and a close button, nothing else (moved, not
# resized, minimised or maximised), and openbox allows it neither resizing nor maximising; minimising
# it through the window manager, which openbox offers all the same, leaves it and the clock mapped.
try_to_minimize() {
    local hints functions decorations actions
    hints=$(xprop -id "$1" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ',')
    read -r _ functions decorations _ <<<"$hints"
    [[ -n $functions ]] || fail "$2 has no Motif hints"
    (((functions & 0x8) == 0 && (decorations & 0x20) == 0)) || fail "$2 asks for a minimise button: $hints"
    ((functions == 0x24 && decorations == 0x1a)) || fail "$2 asks for more than moving and closing: $hints"
    actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
    ! grep -qE "_NET_WM_ACTION_(RESIZE|MAXIMIZE)" <<<"$actions" || fail "$2 may be resized or maximised: $actions"
    xdotool windowminimize "$1"
    # The window manager iconifies, the program shows the window again: both are mapped once more and
    # stay so.
    desktop_wait 10 mapped "$1" || fail "$2 stayed minimised"
    desktop_wait 10 mapped "$clock" || fail "the clock stayed hidden after minimising $2"
    sleep 0.5
    mapped "$1" || fail "$2 went away after it came back"
    mapped "$clock" || fail "the clock went away after $2 came back"
    xprop -id "$clock" WM_STATE | grep -q 'window state: Normal' || fail "the clock is not in the normal state"
}

# The version box $box: its frame's place, the client's size, and whether the frame is centred on the
# screen (x on the 8-pixel grid) within $1 pixels.
centred() {
    local info want_x want_y
    read -r left right top bottom < <(extents "$box")
    info=$(xwininfo -id "$box")
    client_x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    client_y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    client_w=$(awk '/Width:/ {print $2}' <<<"$info")
    client_h=$(awk '/Height:/ {print $2}' <<<"$info")
    frame_x=$((client_x - left)) frame_y=$((client_y - top))
    frame_w=$((client_w + left + right)) frame_h=$((client_h + top + bottom))
    want_x=$(((((640 - frame_w) / 2) + 4) & ~7))
    want_y=$(((480 - frame_h) / 2))
    ((frame_x - want_x <= $1 && want_x - frame_x <= $1 && frame_y - want_y <= $1 && want_y - frame_y <= $1))
}

open_version_box() {
    menu_command a
    desktop_wait 10 xdotool search --onlyvisible --name '^バージョン情報$' || fail "the version box did not open"
    box=$(xdotool search --onlyvisible --name '^バージョン情報$' | head -n1)
    desktop_wait 10 framed "$box" || fail "the version box has no frame"
}

# 1. The version box where the window manager tells the frame only once it has framed the box: the
# request for it taken out of what openbox says it supports. Centred again within a pixel (its middle
# kept, off the grid by up to one), at its full size.
supported=$(xprop -root _NET_SUPPORTED | sed -n 's/.*= //p' | tr -d ' ')
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED "$(tr ',' '\n' <<<"$supported" |
    grep -vx _NET_REQUEST_FRAME_EXTENTS | paste -sd, -)"
open_version_box
desktop_wait 5 centred 1 || fail "the version box framed late is at $frame_x,$frame_y ${frame_w}x$frame_h (extents $left $right $top $bottom), not centred"
echo "version box framed late: $frame_x,$frame_y ${frame_w}x$frame_h (extents $left $right $top $bottom)"
late_client="${client_w}x$client_h"
xdotool key Return
desktop_wait 10 clock_alone || fail "OK did not close the version box"
xprop -root -f _NET_SUPPORTED 32a -set _NET_SUPPORTED "$supported"

# 2. The version box, its frame told ahead: centred on the screen frame included, on the spot.
open_version_box
centred 0 || fail "the version box's frame is at $frame_x,$frame_y ${frame_w}x$frame_h, not centred"
echo "version box frame: $frame_x,$frame_y ${frame_w}x$frame_h (extents $left $right $top $bottom)"
[[ ${client_w}x$client_h == "$late_client" ]] || fail "the version box is ${client_w}x$client_h, framed late $late_client"
sleep 0.3 # the first paint, for the picture only
desktop_screenshot "$artefacts/dialog_version_box_centred.png"

# 3. Minimising it hides neither it nor the clock.
try_to_minimize "$box" "the version box"
xdotool key Return
desktop_wait 10 clock_alone || fail "OK did not close the version box"

# 4. The quit question, a message box: the same; then No.
menu_command x
desktop_wait 10 xdotool search --onlyvisible --name '^キランデル$' || fail "no quit question"
question=$(xdotool search --onlyvisible --name '^キランデル$' | head -n1)
try_to_minimize "$question" "the quit question"
xdotool key n
desktop_wait 10 clock_alone || fail "No did not close the question"
mapped "$clock" || fail "the clock went away"
echo "ok"
