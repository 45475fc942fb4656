#!/usr/bin/env bash
# After a dialog's warning the dialog has the keyboard again, on a private 640x480 X server with the
# given window manager. Twenty times, as a user who works in another program and reaches for the
# clock: that program active, the environment dialog from the menu, the class-name field emptied,
# Enter: the warning; Enter on it: it goes, and text typed then lands in the class-name field (read
# back through the clipboard); Esc ends the dialog, and kirandel.ini is byte for byte as before.
#
# Usage: dialog_warning_e2e.sh <kirandel> <artefact folder> <openbox|xfwm4>
set -euo pipefail
kirandel=$1
artefacts=$2
manager=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb "$manager" xdotool xprop xmessage xclip convert
desktop_start 640x480 "$manager"
mkdir -p "$XDG_CONFIG_HOME/kirandel" "$artefacts"
ini=$XDG_CONFIG_HOME/kirandel/kirandel.ini
printf '[ENV]\nTimeZone=540\nScreenSaverCheck=YES\nScreenSaverName=ScreenSaver\n[LOCAL]\nCITY0=Tokyo,540\n' >"$ini"
cp "$ini" "$DESKTOP_DIR/original.ini"

fail() {
    echo "FAIL ($manager): $*"
    desktop_screenshot "$artefacts/dialog_warning_${manager}_failed.png"
    xprop -root _NET_ACTIVE_WINDOW || true
    [[ -f $DESKTOP_DIR/clock.log ]] && sed 's/^/clock: /' "$DESKTOP_DIR/clock.log"
    exit 1
}

desktop_background "$kirandel" >"$DESKTOP_DIR/clock.log" 2>&1
clock_wait_window
desktop_background xmessage -name other -geometry 300x200+20+60 "another program" >/dev/null 2>&1
desktop_wait 10 xdotool search --onlyvisible --classname '^other$' || fail "the other program did not appear"
other=$(xdotool search --onlyvisible --classname '^other$' | head -n1)

# The windows titled 環境設定 besides the dialog $1: its warning.
warning() { xdotool search --onlyvisible --name '^環境設定$' | grep -vx "$1"; }
no_warning() { ! warning "$1"; }

for i in $(seq 1 20); do
    xdotool windowactivate --sync "$other"
    clock_open_from_menu s "環境設定"
    dialog=$(window_named "環境設定")
    # From OK, the first control, to the class-name field; its text is selected there.
    xdotool key Tab Tab Tab Tab Tab Tab Tab BackSpace Return
    desktop_wait 10 warning "$dialog" || fail "run $i: no warning for the empty class name"
    ((i == 1)) && desktop_screenshot "$artefacts/dialog_warning_${manager}.png"
    xdotool key Return
    desktop_wait 10 no_warning "$dialog" || fail "run $i: Enter did not close the warning"
    printf '' | xclip -selection clipboard
    xdotool type --delay 10 "Typed$i"
    xdotool key ctrl+a ctrl+c
    typed() { [[ $(xclip -o -selection clipboard 2>/dev/null) == "Typed$i" ]]; }
    desktop_wait 5 typed || fail "run $i: the class-name field holds \"$(xclip -o -selection clipboard 2>/dev/null)\", not Typed$i"
    ((i == 1)) && desktop_screenshot "$artefacts/dialog_warning_${manager}_typed.png"
    xdotool key Escape
    desktop_wait 10 window_gone "環境設定" || fail "run $i: Esc did not end the dialog"
    cmp "$ini" "$DESKTOP_DIR/original.ini" || fail "run $i: kirandel.ini changed"
done
echo "ok: 20 warnings, the dialog had the keyboard after each"
