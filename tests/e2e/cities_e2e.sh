#!/usr/bin/env bash
# The city dialogs on a private X desktop, driven with the keyboard alone as a user does: right
# click, "l" for the city list, Alt+A, the new city typed with its summer time (the dialog grows when
# daylight saving is checked), Enter, the city chosen with Enter. The clock, at a faked instant in
# that city's summer, then copies its time with its abbreviation, and kirandel.ini differs from the
# file before in the new city's line alone. The city is deleted again after the question, which
# gives back the file as it was. Screenshots of both dialogs go to the artefact folder.
#
# Usage: cities_e2e.sh <kirandel> <artefact folder>
set -euo pipefail
kirandel=$1
artefacts=$2

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb openbox xdotool xclip xprop xmessage xwd convert
e2e_need_faketime

mkdir -p "$artefacts"
fail() {
    echo "FAIL: $*"
    desktop_screenshot "$artefacts/cities_failure.png"
    [[ -f ${DESKTOP_DIR:-}/clock.log ]] && sed 's/^/clock: /' "$DESKTOP_DIR/clock.log"
    exit 1
}
desktop_start 640x480 || fail "no private desktop"

# London as the local city, every city key present (as a saved file has them), so that the new
# city's line is the one change; no chime during the test.
ini=$XDG_CONFIG_HOME/kirandel/kirandel.ini
mkdir -p "$(dirname "$ini")"
{
    printf '[ENV]\nTimeZone=0\nxStart=600\nyStart=470\n[Form]\nShowCity=YES\n[LOCAL]\n'
    printf 'CITY0=London,0,0,0,0,0,0,0,0,0,0,GMT\n'
    for i in $(seq 1 19); do printf 'CITY%d=\n' "$i"; done
    printf '[CHIME]\nChimeEnable=NO\n'
} >"$ini"
cp "$ini" "$DESKTOP_DIR/original.ini"

# 15 July 2026, 09:29 UTC, running on from there: Berlin's summer time.
fake_start="2026-07-15 09:29:00"
real_start=$(date +%s)
TZ=UTC desktop_background_at "$fake_start" "$kirandel" >"$DESKTOP_DIR/clock.log" 2>&1
clock_wait_window

open_city_list() {
    clock_open_menu
    xdotool key l
    desktop_wait 10 window_named "都市の設定" || fail "\"l\" did not open the city list"
}

# 1. The city list, Alt+A: the edit dialog opens for a new city at half height.
open_city_list
xdotool key alt+a
desktop_wait 10 window_named "都市情報の追加" || fail "Alt+A did not open \"都市情報の追加\""
edit=$(window_named "都市情報の追加")
read -r ex ey ew eh < <(window_geometry "$edit")
echo "edit dialog without daylight saving: $ex $ey $ew $eh"
sleep 0.3 # the first paint, for the picture only
desktop_screenshot "$artefacts/cities_update_dialog_half.png"

# 2. Name, offset, abbreviation; Tab moves on and selects what a field holds.
xdotool type --delay 20 Berlin
xdotool key Tab
xdotool type --delay 20 +01:00
xdotool key Tab
xdotool type --delay 20 CET
xdotool key Tab space
grown() {
    local x y w h
    read -r x y w h < <(window_geometry "$edit")
    ((h > eh * 18 / 10 && x == ex && y == ey && w == ew))
}
desktop_wait 10 grown || fail "checking daylight saving did not grow the dialog in place: $(window_geometry "$edit")"
echo "edit dialog with daylight saving: $(window_geometry "$edit")"
# Start month 3, end month 10, both days 0 (the week rule), the last week for both, Sunday.
xdotool key Tab
xdotool type --delay 20 3
xdotool key Tab
xdotool type --delay 20 10
xdotool key Tab Tab Tab End Tab End
sleep 0.3 # the last changes painted, for the picture only
desktop_screenshot "$artefacts/cities_update_dialog.png"
xdotool key Return
desktop_wait 10 window_gone "都市情報の追加" || fail "Enter did not accept the new city"

# 3. The list shows the new city, selected; End and Enter choose it for the clock.
sleep 0.3 # for the picture only
desktop_screenshot "$artefacts/cities_local_dialog.png"
xdotool key End Return
desktop_wait 10 window_gone "都市の設定" || fail "Enter did not close the city list"

line='CITY1=Berlin,60,1,3,0,4,0,10,0,4,0,CET'
desktop_wait 10 grep -qx "$line" "$ini" || fail "kirandel.ini has no line $line: $(grep CITY1 "$ini")"
sed "s/^CITY1=\$/$line/" "$DESKTOP_DIR/original.ini" >"$DESKTOP_DIR/expected.ini"
cmp "$ini" "$DESKTOP_DIR/expected.ini" || {
    diff "$DESKTOP_DIR/expected.ini" "$ini" || true
    fail "kirandel.ini changed beyond the new city's line"
}

# 4. The copy: Berlin's time, UTC + 1 hour + the summer hour, with its abbreviation.
expected_text() {
    local stamp=$(($(date -u -d "$fake_start" +%s) + $(date +%s) - real_start + 7200))
    local weekdays=(日 月 火 水 木 金 土)
    local hour minute half=am
    hour=$(date -u -d "@$stamp" +%-H)
    minute=$(date -u -d "@$stamp" +%M)
    ((hour < 12)) || half=pm
    ((hour <= 12)) || hour=$((hour - 12))
    printf '%s(%s) %d:%s %s [CET]\n' "$(date -u -d "@$stamp" +%Y/%m/%d)" \
        "${weekdays[$(date -u -d "@$stamp" +%w)]}" "$hour" "$minute" "$half"
}
printf '' | xclip -selection clipboard
before=$(expected_text)
clock_open_menu
xdotool key c
desktop_wait 10 sh -c 'xclip -selection clipboard -o | grep -q .' || fail "nothing was copied"
after=$(expected_text)
copied=$(xclip -selection clipboard -o)
echo "copied: $copied"
[[ $copied == "$before" || $copied == "$after" ]] || fail "the clipboard holds '$copied', not '$before'"

# 5. Delete it again: the list opens on the shown city, Alt+D asks, "y" confirms, Enter keeps the
# local city. The file is as it was before, byte for byte.
open_city_list
xdotool key alt+d
desktop_wait 10 window_named "都市の削除" || fail "Alt+D asked nothing"
xdotool key y
desktop_wait 10 window_gone "都市の削除" || fail "the question stayed"
xdotool key Return
desktop_wait 10 window_gone "都市の設定" || fail "Enter did not close the city list"
desktop_wait 10 cmp -s "$ini" "$DESKTOP_DIR/original.ini" || {
    diff "$DESKTOP_DIR/original.ini" "$ini" || true
    fail "kirandel.ini is not as it was after the delete"
}
echo "ok"
