#!/usr/bin/env bash
# KIRANDEL's popup menu on a private X server with a window manager, used as a user does: right
# click, then a mnemonic or the arrow keys. Checks the clipboard copy, the switch of the shown city,
# the version box, and the quit question answered No, then Yes. Screenshots of the open menu and the
# version box go to the artefact folder.
#
# Usage: menu_e2e.sh <kirandel> <artefact folder>
set -euo pipefail
kirandel=$1
artefacts=$2

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb openbox xdotool xclip xprop xmessage xwd convert

desktop_start 640x480
work=$DESKTOP_DIR
mkdir -p "$XDG_CONFIG_HOME/kirandel" "$artefacts"

fail() {
    echo "FAIL: $*"
    echo "--- kirandel's output"
    cat "$work/kirandel.log" 2>/dev/null || true
    exit 1
}

# Two cities in UTC terms, so the expected texts come from `date -u`; the second abbreviation is
# longer, so its text makes the window wider. The clock starts in the bottom right corner.
ini=$XDG_CONFIG_HOME/kirandel/kirandel.ini
printf '[ENV]\nxStart=600\nyStart=470\nTimeZone=0\n[Form]\nShowCity=YES\n[LOCAL]\n%s\n%s\n' \
    'CITY0=London,0,0,0,0,0,0,0,0,0,0,GMT' 'CITY1=Tokyo,540,0,0,0,0,0,0,0,0,0,JAPAN-JST' >"$ini"

desktop_background "$kirandel" >"$work/kirandel.log" 2>&1
clock_pid=$LAST_PID
clock_wait_window

# The clock text for an offset of $1 seconds from UTC: "YYYY/MM/DD(曜) h:mm am [ABBR]".
expected_text() {
    local now
    now=$(date -u +%s)
    local stamp=$((now + $1))
    local weekdays=(日 月 火 水 木 金 土)
    local hour minute
    hour=$(date -u -d "@$stamp" +%-H)
    minute=$(date -u -d "@$stamp" +%M)
    local half=am
    ((hour < 12)) || half=pm
    # Midnight shows as 0, noon as 12.
    ((hour <= 12)) || hour=$((hour - 12))
    printf '%s(%s) %d:%s %s [%s]\n' "$(date -u -d "@$stamp" +%Y/%m/%d)" \
        "${weekdays[$(date -u -d "@$stamp" +%w)]}" "$hour" "$minute" "$half" "$2"
}
# Copies through the menu and checks the clipboard against the expected text, read before and after
# (the minute may turn in between).
check_copy() {
    local before after copied
    printf '' | xclip -selection clipboard
    before=$(expected_text "$1" "$2")
    clock_open_menu
    xdotool key c
    desktop_wait 10 sh -c 'xclip -selection clipboard -o | grep -q .' || fail "nothing was copied"
    after=$(expected_text "$1" "$2")
    copied=$(xclip -selection clipboard -o)
    echo "copied: $copied"
    [[ $copied == "$before" || $copied == "$after" ]] || fail "the clipboard holds '$copied', not '$before'"
}

# 1. The open menu, then "c": the clock text with its colon on the clipboard.
clock_open_menu
sleep 0.3 # the menu's first paint, for the picture only
xwd -root -silent | convert xwd:- "$artefacts/menu_open.png"
xdotool key Escape
desktop_wait 10 clock_alone || fail "the menu stayed open"
check_copy 0 GMT

# 2. Another city: Up from the top wraps to the last item, the second city. Its longer text widens
# the window; the copy shows that city's time.
read -r _ _ width_before _ < <(window_geometry "$clock")
clock_open_menu
xdotool key Up Return
wider() {
    local w
    read -r _ _ w _ < <(window_geometry "$clock")
    ((w > width_before))
}
desktop_wait 10 wider || fail "the window did not change to the other city's text"
check_copy 32400 JAPAN-JST

# 3. The version box with its texts and icon, then OK.
clock_open_menu
xdotool key a
desktop_wait 10 xdotool search --onlyvisible --name '^バージョン情報$' || fail "the version box did not open"
about=$(xdotool search --onlyvisible --name '^バージョン情報$' | head -n1)
# The program's icon on the box's window (the picture shows it inside the box as well); on a busy
# machine the property and the first paint can come a little after the window.
has_icon() { xprop -id "$about" _NET_WM_ICON | grep -q 'Icon ('; }
desktop_wait 10 has_icon || fail "the version box has no icon"
read -r ax ay aw ah < <(window_geometry "$about")
# The icon's orange among the box's colours.
box_colours() { xwd -root -silent | convert xwd:- -crop "${aw}x${ah}+${ax}+${ay}" -format %k info:; }
painted() { (($(box_colours) > 20)); }
desktop_wait 10 painted || fail "the version box shows only $(box_colours) colours: no icon?"
xwd -root -silent | convert xwd:- "$artefacts/menu_about_box.png"
xdotool key Return
desktop_wait 10 sh -c "! xdotool search --onlyvisible --name '^バージョン情報$'" || fail "OK did not close the version box"

# 4. Quit answered No: the clock goes on.
read -r cx cy cw ch < <(window_geometry "$clock")
((cx + cw == 640 && cy + ch == 480)) || fail "the clock is not in the bottom right corner: $cx $cy $cw $ch"
cp "$ini" "$work/before-quit.ini"
clock_open_menu
xdotool key x
desktop_wait 10 xdotool search --onlyvisible --name '^キランデル$' || fail "no quit question"
xdotool key n
desktop_wait 10 sh -c "! xdotool search --onlyvisible --name '^キランデル$'" || fail "No did not close the question"
kill -0 "$clock_pid" 2>/dev/null || fail "the clock ended after No"
check_copy 32400 JAPAN-JST
cmp -s "$ini" "$work/before-quit.ini" || fail "No changed the settings file"

# 5. Quit answered Yes: the program ends and the position is saved.
clock_open_menu
xdotool key x
desktop_wait 10 xdotool search --onlyvisible --name '^キランデル$' || fail "no quit question"
xdotool key y
desktop_wait 10 sh -c "! kill -0 $clock_pid" || fail "the clock did not end after Yes"
wait "$clock_pid" || fail "the clock ended with status $?"
saved=$(tr -d '\r' <"$ini")
grep -qx "xStart=$cx" <<<"$saved" || fail "xStart=$cx not saved: $(grep Start <<<"$saved")"
grep -qx "yStart=$cy" <<<"$saved" || fail "yStart=$cy not saved: $(grep Start <<<"$saved")"
echo "ok"
