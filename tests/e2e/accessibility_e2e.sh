#!/usr/bin/env bash
# The clock and KL_SPOT as a screen reader gets them, over AT-SPI on a private desktop with its own
# session bus and accessibility bus: the clock window's text is the line the menu's copy puts on the
# clipboard (its colon shown while it blinks); in 環境設定 every control is found by its label's name
# and its role; a check box toggled through its action changes, and the dialog follows it (the class
# name field is disabled with it); KL_SPOT's list is named by the text above it. Nothing of the
# accessibility bus outlives the desktop.
#
# Usage: accessibility_e2e.sh <kirandel> <kl_spot> <probe.py>
set -euo pipefail
kirandel=$1
kl_spot=$2
probe=$3

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb openbox xdotool xclip xmessage dbus-daemon dbus-send
launcher=/usr/libexec/at-spi-bus-launcher
if [[ ! -x $launcher ]] || ! /usr/bin/python3 -c 'import pyatspi' 2>/dev/null; then
    echo "skipped: at-spi2-core or python3-pyatspi is not installed (scripts/test installs them)"
    exit 77
fi

desktop_start 640x480 || exit 1
work=$DESKTOP_DIR
mkdir -p "$XDG_CONFIG_HOME/kirandel"

fail() {
    echo "FAIL: $*"
    echo "--- kirandel's output"
    cat "$work/kirandel.log" 2>/dev/null || true
    echo "--- the accessibility bus launcher's output"
    cat "$work/at-spi.log" 2>/dev/null || true
    exit 1
}

# The session bus, and on it the accessibility bus, enabled as a desktop with a screen reader enables
# it (IsEnabled, ScreenReaderEnabled): the toolkit then joins it. Its address also goes onto this
# X server's root window.
desktop_background dbus-daemon --session --nofork --address="unix:path=$work/bus" >"$work/bus.log" 2>&1
desktop_wait 10 test -S "$work/bus" || fail "no session bus"
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"
desktop_background "$launcher" --launch-immediately --a11y=1 --screen-reader=1 >"$work/at-spi.log" 2>&1
desktop_wait 10 desktop_bus_has_name "$DBUS_SESSION_BUS_ADDRESS" org.a11y.Bus || fail "no accessibility bus"

cat >"$XDG_CONFIG_HOME/kirandel/kirandel.ini" <<'EOF'
[ENV]
xStart=600
yStart=470
[Form]
BlinkColon=YES
ShowSecond=NO
EOF
desktop_background "$kirandel" >"$work/kirandel.log" 2>&1
clock_wait_window
desktop_wait 10 "$probe" line || fail "the clock is not on the accessibility bus"

# 1. The window's name and text against the copy, read before and after it (the minute may turn).
before=$("$probe" line)
printf '' | xclip -selection clipboard
clock_open_menu
xdotool key c
desktop_wait 10 sh -c 'xclip -selection clipboard -o | grep -q .' || fail "nothing was copied"
copied=$(xclip -selection clipboard -o)
after=$("$probe" line)
echo "copied: $copied"
echo "read:   $(head -n1 <<<"$after")"
[[ $before == "$copied"$'\n'"$copied" || $after == "$copied"$'\n'"$copied" ]] ||
    fail "the window reads '$after' (name, text), the copy is '$copied'"

# 2. 環境設定: every control by its name and role (role|name|checked|enabled).
clock_open_from_menu s "環境設定"
desktop_wait 10 "$probe" controls "環境設定" || fail "環境設定 is not on the accessibility bus"
controls=$("$probe" controls "環境設定")
expected=(
    "push button|OK|-|enabled"
    "push button|ｷｬﾝｾﾙ|-|enabled"
    "push button|ﾍﾙﾌﾟ(H)|-|enabled"
    "check box|常に手前に表示する(T)|checked|enabled"
    "check box|隅に吸着させる(A)|checked|enabled"
    "check box|ウィンドウの並べ替えを無視する(C)|checked|enabled"
    "check box|ｽｸﾘｰﾝｾｰﾊﾞｰのチェックを行う(S)|checked|enabled"
    "text|ｸﾗｽ名:|-|enabled"
    "combo box|フォント名|-|enabled"
    "panel|色|-|enabled"
    "combo box|文字色(F):|-|enabled"
    "combo box|背景色(B):|-|enabled"
)
for line in "${expected[@]}"; do
    grep -Fxq "$line" <<<"$controls" || fail "no '$line' among the controls of 環境設定:"$'\n'"$controls"
done

# 3. The screen saver check toggled through its action: unchecked, and the class name field with it.
"$probe" act "環境設定" "check box" "ｽｸﾘｰﾝｾｰﾊﾞｰのチェックを行う(S)" Toggle || fail "no Toggle on the check box"
toggled() {
    local now
    now=$("$probe" controls "環境設定")
    grep -Fxq "check box|ｽｸﾘｰﾝｾｰﾊﾞｰのチェックを行う(S)|-|enabled" <<<"$now" &&
        grep -Fxq "text|ｸﾗｽ名:|-|disabled" <<<"$now"
}
desktop_wait 10 toggled || fail "the toggle left:"$'\n'"$("$probe" controls "環境設定")"
"$probe" act "環境設定" "push button" "ｷｬﾝｾﾙ" Press || fail "no Press on Cancel"
desktop_wait 10 window_gone "環境設定" || fail "Cancel pressed through its action left 環境設定 open"

# 4. KL_SPOT's list, named by the text above it.
desktop_background "$kl_spot" >"$work/kl_spot.log" 2>&1
finder="Window Class 名の取得"
desktop_wait 10 "$probe" controls "$finder" || fail "KL_SPOT is not on the accessibility bus"
listed=$("$probe" controls "$finder")
grep -Fxq "list|１秒単位で、Window Class のチェックを行います。|-|enabled" <<<"$listed" ||
    fail "KL_SPOT's list is not named:"$'\n'"$listed"

# Everything started here ends with the desktop, the accessibility bus and its registry included.
desktop_stop
left_behind() {
    local pid
    for pid in $(pgrep -f 'at-spi|dbus-daemon'); do
        grep -qsF "$work" "/proc/$pid/environ" "/proc/$pid/cmdline" && ps -o pid=,args= -p "$pid"
    done
    return 0
}
nothing_left() {
    [[ -z $(left_behind) ]]
}
desktop_wait 10 nothing_left || fail "left behind: $(left_behind)"
echo "PASS"
