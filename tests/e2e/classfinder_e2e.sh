#!/usr/bin/env bash
# KL_SPOT on a private X server with a window manager: windows of classes A, B and A again become
# active in turn; the list, copied with Ctrl+C, holds A and B once each and never the finder itself.
#
# Usage: classfinder_e2e.sh <kl_spot> <class_window> <artefact folder>
set -euo pipefail
kl_spot=$1
class_window=$2
artefacts=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb openbox xdotool xclip xmessage xwd convert

desktop_start 640x480
work=$DESKTOP_DIR
mkdir -p "$artefacts"

desktop_background "$kl_spot" >"$work/kl_spot.log" 2>&1
desktop_wait 10 xdotool search --name "Window Class" || { echo "FAIL: the finder's window did not appear"; exit 1; }
finder=$(xdotool search --name "Window Class" | head -n1)

# Each window is activated by the window manager as it maps, and stays so past a tick of the finder.
is_active() {
    [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]
}

# Asks again until the window manager has activated the window (a busy machine may need more than
# one request), then stays past a tick of the finder.
activate_and_hold() {
    local window=$1 deadline=$((SECONDS + 15))
    until is_active "$window"; do
        ((SECONDS < deadline)) || { echo "FAIL: $window not active"; exit 1; }
        xdotool windowactivate "$window" 2>/dev/null || true
        sleep 0.3
    done
    sleep 1.3
}

start_window() {
    local out=$work/window-$1
    # In the caller's subshell: the window ends with the X server.
    "$class_window" "$1" >"$out" &
    desktop_wait 5 test -s "$out"
    head -n1 "$out"
}

window_a=$(start_window A)
activate_and_hold "$window_a"
window_b=$(start_window B)
activate_and_hold "$window_b"
activate_and_hold "$window_a"
activate_and_hold "$finder"

xwd -root -silent | convert xwd:- "$artefacts/classfinder.png"

xdotool key --window "$finder" --clearmodifiers ctrl+c
desktop_wait 5 xclip -selection clipboard -o || { echo "FAIL: nothing copied"; exit 1; }
listed=$(xclip -selection clipboard -o)
printf 'listed:\n%s\n' "$listed"
expected=$(printf 'A\nB')
if [[ $listed != "$expected" ]]; then
    echo "FAIL: expected the list A, B"
    cat "$work/kl_spot.log"
    exit 1
fi
echo "ok"
