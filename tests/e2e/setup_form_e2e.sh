#!/usr/bin/env bash
# KIRANDEL's environment and display format dialogs on a private X server with a window manager,
# worked with the keyboard alone as a user does: the popup menu's mnemonic opens the dialog, the
# dialog's mnemonics, arrows and Enter change it. Checks what the clock shows after OK, its band, and
# that the settings file changed in the dialog's own keys only. Screenshots of the dialogs go to the
# artefact folder.
#
# Usage: setup_form_e2e.sh setup|form <kirandel> <artefact folder>
set -euo pipefail
case=$1
kirandel=$2
artefacts=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb openbox xdotool xclip xprop xmessage xwd convert

desktop_start 640x480 || exit 1
mkdir -p "$XDG_CONFIG_HOME/kirandel" "$artefacts"
work=$DESKTOP_DIR

fail() {
    echo "FAIL: $*"
    echo "--- kirandel's output"
    cat "$work/kirandel.log" 2>/dev/null || true
    exit 1
}

# Every key of ENV and Form as the clock writes them, so that a written section changes only the
# values the dialog changed; the clock starts in the bottom right corner, in UTC terms.
ini=$XDG_CONFIG_HOME/kirandel/kirandel.ini
cat >"$ini" <<'EOF'
[ENV]
xStart=600
yStart=470
TimeZone=0
TopMost=YES
Attract=YES
AntiCascade=YES
ScreenSaverCheck=YES
ScreenSaverName=ScreenSaver
FontName=FixedSys
ForeColor=0
BackColor=7
[Form]
YearForm=0
MonthForm=0
DayForm=0
WeekForm=0
DateOrder=0
Separator1='/'
Separator2='/'
Separator3=''
Time12=YES
TimeZero=NO
Prefix=0
PrefixTop=NO
ShowSecond=NO
BlinkColon=NO
ShowCity=YES
TimeFirst=NO
[LOCAL]
CITY0=London,0,0,0,0,0,0,0,0,0,0,GMT
EOF
cp "$ini" "$work/before.ini"

desktop_background "$kirandel" >"$work/kirandel.log" 2>&1
clock_wait_window

# The menu's mnemonic $1 opens the dialog captioned $2; sets $dialog once it has the focus.
open_dialog() {
    clock_open_from_menu "$1" "$2"
    dialog=$(window_named "$2")
    active() { [[ $(xdotool getactivewindow) == "$dialog" ]]; }
    desktop_wait 10 active || fail "\"$2\" does not have the focus"
}
# Whether the clock's program shows exactly $1 windows.
windows_are() {
    (($(xdotool search --onlyvisible --class '^KIRANDEL$' | wc -l) == $1))
}
# Whether the window manager keeps the clock in the top-most band.
above() {
    xprop -id "$clock" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE
}
# The colour of a screen pixel as rrggbb.
pixel() {
    xwd -root -silent | convert xwd:- -crop "1x1+$1+$2" -depth 8 -format '%[hex:u.p{0,0}]' info:
}
# A picture of a screen area, as a checksum.
area_sum() {
    xwd -root -silent | convert xwd:- -crop "$1" +repage -depth 8 rgb:- | md5sum
}
# The settings file must be the one it was, with only the lines given as KEY=VALUE changed.
file_changed_only() {
    local expected=$work/expected.ini pair
    cp "$work/before.ini" "$expected"
    for pair in "$@"; do
        sed -i "s/^${pair%%=*}=.*/$pair/" "$expected"
    done
    cmp -s "$expected" "$ini" || {
        diff "$expected" "$ini" || true
        fail "the settings file is not the one expected"
    }
}

case $case in
setup)
    desktop_wait 10 above || fail "TopMost=YES, yet the clock is not above"
    open_dialog s "環境設定"
    # Off the top (space on the box turns it on and off again); the background list by its label's
    # mnemonic, one colour on: grey.
    xdotool key t space space b Down
    sleep 0.3 # the dialog's paint, for the picture only
    desktop_screenshot "$artefacts/setup_dialog.png"
    # The background list dropped, its colour items drawn; Esc closes only the list.
    xdotool key alt+Down
    desktop_wait 10 windows_are 3 || fail "the background list did not drop down"
    sleep 0.3
    desktop_screenshot "$artefacts/setup_dialog_colours.png"
    xdotool key Escape
    desktop_wait 10 windows_are 2 || fail "Esc did not close the list alone"
    xdotool search --onlyvisible --name '^環境設定$' >/dev/null || fail "Esc in the open list closed the dialog"
    xdotool key Return
    desktop_wait 10 clock_alone || fail "Enter did not close the dialog"
    read -r cx cy _ _ < <(window_geometry "$clock")
    grey() { [[ $(pixel $((cx + 2)) $((cy + 2))) == 808080 ]]; }
    desktop_wait 10 grey || fail "the clock's background is $(pixel $((cx + 2)) $((cy + 2))), not grey"
    desktop_screenshot "$artefacts/setup_dialog_applied.png"
    not_above() { ! above; }
    desktop_wait 10 not_above || fail "the clock is still above after TopMost was turned off"
    file_changed_only TopMost=NO BackColor=8
    ;;
form)
    open_dialog f "表示形式の設定"
    read -r dx dy dw dh < <(window_geometry "$dialog")
    # The sample line: the bottom fifth of the dialog.
    sample="${dw}x$((dh / 5))+$dx+$((dy + dh - dh / 5))"
    # The sample drawn before it is taken as the one to change.
    sample_drawn() {
        (($(xwd -root -silent | convert xwd:- -crop "$sample" -format %k info:) > 2))
    }
    desktop_wait 10 sample_drawn || fail "no sample in the dialog"
    sleep 0.3
    sample_before=$(area_sum "$sample")
    # The time group by its mnemonic lands on its checked button; Down moves to 24 hours. Then the
    # seconds box by its mnemonic.
    xdotool key t Down s
    sleep 0.3
    desktop_screenshot "$artefacts/form_dialog.png"
    changed() { [[ $(area_sum "$sample") != "$sample_before" ]]; }
    desktop_wait 10 changed || fail "the sample did not follow the changes"
    xdotool key Return
    desktop_wait 10 clock_alone || fail "Enter did not close the dialog"
    # The copy: date and 24-hour time with seconds, read before and after (a second may turn).
    printf '' | xclip -selection clipboard
    weekdays=(日 月 火 水 木 金 土)
    text_at() {
        printf '%s(%s) %s [GMT]\n' "$(date -u -d "@$1" +%Y/%m/%d)" "${weekdays[$(date -u -d "@$1" +%w)]}" \
            "$(date -u -d "@$1" +%-H:%M:%S)"
    }
    before=$(date -u +%s)
    clock_open_menu
    xdotool key c
    desktop_wait 10 sh -c 'xclip -selection clipboard -o | grep -q .' || fail "nothing was copied"
    after=$(date -u +%s)
    copied=$(xclip -selection clipboard -o)
    echo "copied: $copied"
    found=
    for ((t = before; t <= after; t++)); do
        [[ $copied == "$(text_at "$t")" ]] && found=yes
    done
    [[ -n $found ]] || fail "the clipboard holds '$copied', not '$(text_at "$before")'"
    desktop_screenshot "$artefacts/form_dialog_applied.png"
    file_changed_only Time12=NO ShowSecond=YES
    ;;
*)
    fail "unknown case $case"
    ;;
esac
echo "ok"
