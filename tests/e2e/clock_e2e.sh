#!/usr/bin/env bash
# The clock on a private 640x480 X server with a window manager, observed as a user would: where its
# window is, whether it is mapped, which window is active, what the settings file holds.
#
# Usage: clock_e2e.sh <case> <kirandel> <artefact folder> <dock_window> <screen_saver_service>
#        <class_window> <expose_window>
set -euo pipefail
case=$1
kirandel=$2
artefacts=$3
dock_window=${4:-}
screen_saver_service=${5:-}
class_window=${6:-}
expose_window=${7:-}

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/clock_desktop.sh"
e2e_need Xvfb openbox xdotool xwininfo xprop xmessage xwd convert iconv

if [[ $case == no_window_manager || $case == docks_without_work_area ]]; then
    desktop_start 640x480 none
elif [[ $case == two_monitors ]]; then
    # One X screen shown as two RandR monitors side by side, the left one primary.
    e2e_need xrandr
    desktop_start 1600x900
    xrandr --setmonitor '*left' 800/211x900/238+0+0 screen >/dev/null
    xrandr --setmonitor right 800/211x900/238+800+0 none >/dev/null
elif [[ $case == xfwm4_* ]]; then
    e2e_need xfwm4
    if ! desktop_start 640x480 xfwm4; then
        echo "skipped: xfwm4 could not start on the private X server"
        exit 77
    fi
else
    desktop_start 640x480
fi
export TZ=JST-9
settings_file=$XDG_CONFIG_HOME/kirandel/kirandel.ini
screenshot=$artefacts/clock_$case.png

fail() {
    echo "FAIL: $*"
    desktop_screenshot "$screenshot"
    echo "screenshot: $screenshot"
    [[ -f $DESKTOP_DIR/clock.log ]] && sed 's/^/clock: /' "$DESKTOP_DIR/clock.log"
    xwininfo -root -tree | grep -i -e kirandel -e openbox | sed 's/^/window: /'
    [[ -n ${KIRANDEL_E2E_DEBUG:-} && -n ${clock_pid:-} ]] && gdb -p "$clock_pid" -batch -ex "thread apply all bt" 2>&1 | grep -E "^#|^Thread" | head -60
    exit 1
}

# Settings after a first start in Tokyo, with extra lines for section ENV.
write_settings() {
    mkdir -p "$(dirname "$settings_file")"
    printf '[ENV]\nTimeZone=540\n%s[LOCAL]\nCITY0=Tokyo,540\n' "$1" >"$settings_file"
}

clock_window() {
    xdotool search --onlyvisible --classname '^kirandel$' | head -n1 | grep .
}

start_clock() {
    desktop_background "$kirandel" >>"$DESKTOP_DIR/clock.log" 2>&1
    clock_pid=$LAST_PID
    desktop_wait 20 clock_window || fail "the clock's window did not appear"
    clock=$(clock_window)
}

# Ends the clock as a session's end does (the position saved) and starts it again.
restart_clock() {
    kill -TERM "$clock_pid"
    desktop_wait 10 bash -c "! kill -0 $clock_pid" || fail "the clock did not end on SIGTERM"
    wait "$clock_pid" 2>/dev/null || true
    start_clock
}

# Sets x, y, width, height and mapped of a window.
geometry() {
    local info
    info=$(xwininfo -id "$1")
    x=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    y=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    width=$(awk '/Width:/ {print $2}' <<<"$info")
    height=$(awk '/Height:/ {print $2}' <<<"$info")
    mapped=$(awk '/Map State:/ {print $3}' <<<"$info")
}

clock_at() {
    geometry "$clock"
    [[ $mapped == IsViewable && $x == "$1" && $y == "$2" ]]
}

clock_x_is() {
    geometry "$clock"
    [[ $mapped == IsViewable && $x == "$1" ]]
}

clock_mapped() {
    geometry "$clock"
    [[ $mapped == IsViewable ]]
}

clock_unmapped() {
    ! clock_mapped
}

# Holds while the condition keeps true for the whole time (polled every 0.1 s).
holds_for() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    while ((SECONDS < deadline)); do
        "$@" || return 1
        sleep 0.1
    done
}

# Another program's window, active; its class is the second argument.
other_window() {
    desktop_background xmessage -name "$1" -geometry +200+150 "$1" >/dev/null 2>&1
    desktop_wait 10 xdotool search --onlyvisible --classname "^$1\$" || fail "no window $1"
    local window
    window=$(xdotool search --onlyvisible --classname "^$1\$" | head -n1)
    if [[ -n ${2:-} ]]; then
        xdotool set_window --class "$2" "$window"
    fi
    echo "$window"
}

activate() {
    xdotool windowactivate "$1" 2>/dev/null || true
    desktop_wait 5 is_active "$1" || fail "window $1 did not become active"
}

is_active() {
    [[ $(xdotool getactivewindow 2>/dev/null) == "$1" ]]
}

# Drags the clock by the left button from a point 10, 5 inside it to (x, y), in steps.
drag_clock_to() {
    geometry "$clock"
    local fromX=$((x + 10)) fromY=$((y + 5))
    xdotool mousemove "$fromX" "$fromY"
    xdotool mousedown 1
    for step in 1 2 3 4 5; do
        xdotool mousemove $((fromX + ($1 - fromX) * step / 5)) $((fromY + ($2 - fromY) * step / 5))
        sleep 0.05
    done
    xdotool mouseup 1
}

# A 30-pixel panel along the bottom of the screen, reserved by a strut.
start_panel() {
    desktop_background "$dock_window" 30 >/dev/null
    desktop_wait 10 xdotool search --onlyvisible --classname '^dock$' || fail "the panel did not appear"
    desktop_wait 5 work_area_is 0 0 640 450 || fail "work area $(xprop -root _NET_WORKAREA)"
    local panel
    panel=$(xdotool search --onlyvisible --classname '^dock$' | head -n1)
    desktop_wait 5 panel_at "$panel" || fail "the panel is at $x, $y, not along the bottom"
}

panel_at() {
    geometry "$1"
    [[ $x == 0 && $y == 450 && $width == 640 ]]
}

work_area_is() {
    xprop -root _NET_WORKAREA | grep -qF "= $1, $2, $3, $4"
}

# A plain window of class $1 with instance name $2, active; its id in `window`.
class_window_active() {
    desktop_background "$class_window" "$1" "$1 window" "$2" >"$DESKTOP_DIR/window.id"
    window_pid=$LAST_PID
    desktop_wait 10 test -s "$DESKTOP_DIR/window.id" || fail "no window of class $1"
    window=$(head -n1 "$DESKTOP_DIR/window.id")
    desktop_wait 10 xdotool search --onlyvisible --class "^$1\$" || fail "window of class $1 not shown"
    activate "$window"
}

settings_has() {
    grep -qF -- "$1" "$settings_file"
}

# Starts a command in the background reading from file descriptor $1: a background command's input
# would be /dev/null, so the redirection goes inside.
background_reading() {
    local fd=$1
    shift
    desktop_background sh -c "exec \"\$0\" \"\$@\" <&$fd" "$@"
}

# The session-bus processes started on this private display (dbus-launch passes DISPLAY on).
buses_started_here() {
    local pid
    for pid in $(pgrep -x dbus-launch) $(pgrep -x dbus-daemon); do
        if tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "DISPLAY=$DISPLAY"; then
            echo "$pid"
        fi
    done
    return 0
}

no_bus_started() {
    local started
    started=$(buses_started_here)
    [[ -z $started ]] && return 0
    echo "session-bus processes started: $(ps -o pid=,args= -p "${started//$'\n'/,}")"
    kill $started 2>/dev/null || true
    return 1
}

# The band the window manager keeps for the clock (YES: top-most), with the clock outside the
# taskbar and the pager.
band_is() {
    local state
    state=$(xprop -id "$clock" _NET_WM_STATE) || return 1
    grep -q _NET_WM_STATE_SKIP_TASKBAR <<<"$state" && grep -q _NET_WM_STATE_SKIP_PAGER <<<"$state" || return 1
    if [[ $1 == YES ]]; then
        grep -q _NET_WM_STATE_ABOVE <<<"$state"
    else
        ! grep -q _NET_WM_STATE_ABOVE <<<"$state"
    fi
}

# The clock's face as the X server has it, taken three times a second apart: with seconds shown,
# each must differ from the one before.
face_changes_every_second() {
    local previous="" face i
    for i in 1 2 3; do
        face=$(xwd -id "$clock" -silent | md5sum)
        [[ $face != "$previous" ]] || fail "the face did not change within a second ($1)"
        previous=$face
        sleep 1
    done
}

# Waits until the wall clock's second turns.
next_second() {
    local second
    second=$(date +%s)
    while [[ $(date +%s) == "$second" ]]; do sleep 0.02; done
}

# Whether a window read back by xwd holds a pixel of expose_window's cover (pure magenta).
has_cover_colour() {
    local pixels
    pixels=$(convert "xwd:$1" -depth 8 txt:-) && grep -qi '#FF00FF' <<<"$pixels"
}

hide_and_show() {
    geometry "$clock"
    xdotool mousemove $((x + 20)) $((y + 8))
    xdotool click --repeat 2 --delay 80 1
    desktop_wait 2 clock_unmapped || fail "a double click did not hide the clock ($1)"
    desktop_wait 10 clock_window || fail "the clock did not come back ($1)"
    clock=$(clock_window)
}

case $case in
first_start)
    # An empty settings folder: the first start writes the zone and the local city, the clock sits
    # at (0, 0), 19 pixels high, in the top-most band, outside the taskbar and pager, with an empty
    # frame of its own (no shadow from a compositing window manager).
    start_clock
    desktop_wait 10 clock_at 0 0 || fail "not at (0, 0): $x, $y"
    [[ $height == 19 ]] || fail "height $height, not 19"
    ((width > 60)) || fail "width $width"
    desktop_wait 5 test -f "$settings_file" || fail "no settings file"
    settings_has "TimeZone=540" || fail "no TimeZone=540 in $(cat "$settings_file")"
    settings_has "$(printf 'CITY0=標準時刻,540' | iconv -f UTF-8 -t CP932)" || fail "no local city"
    state=$(xprop -id "$clock" _NET_WM_STATE WM_CLASS WM_NAME _GTK_FRAME_EXTENTS)
    for want in _NET_WM_STATE_ABOVE _NET_WM_STATE_SKIP_TASKBAR _NET_WM_STATE_SKIP_PAGER \
        '"kirandel", "KIRANDEL"' '"KIRANDEL"' '_GTK_FRAME_EXTENTS(CARDINAL) = 0, 0, 0, 0'; do
        grep -qF -- "$want" <<<"$state" || fail "missing $want in: $state"
    done
    desktop_screenshot "$screenshot"
    ;;
focus)
    # The clock never takes the focus: not when it starts, not on a tick, not on a click.
    other=$(other_window worker)
    activate "$other"
    start_clock
    holds_for 2 is_active "$other" || fail "the clock took the focus at start"
    geometry "$clock"
    xdotool mousemove $((x + 20)) $((y + 8)) click 1
    holds_for 2 is_active "$other" || fail "a click on the clock took the focus"
    desktop_screenshot "$screenshot"
    ;;
double_click)
    # Hidden at once, back at the tick five seconds on.
    start_clock
    geometry "$clock"
    xdotool mousemove $((x + 20)) $((y + 8))
    start=$(date +%s%N) # before the click: the time measured is never shorter than the time hidden
    xdotool click --repeat 2 --delay 80 1
    desktop_wait 2 clock_unmapped || fail "a double click did not hide the clock"
    desktop_wait 10 clock_mapped || fail "the clock did not come back"
    elapsed_ms=$((($(date +%s%N) - start) / 1000000))
    echo "back after $elapsed_ms ms"
    ((elapsed_ms >= 4000 && elapsed_ms <= 6000)) || fail "back after $elapsed_ms ms, not 4 to 6 s"
    clock_at 0 0 || fail "moved to $x, $y"
    desktop_screenshot "$screenshot"
    ;;
screen_saver)
    # A window whose class holds "ScreenSaver" hides the clock while it is active.
    worker=$(other_window worker)
    saver=$(other_window saver FakeScreenSaverWindow)
    activate "$worker"
    start_clock
    activate "$saver"
    desktop_wait 2 clock_unmapped || fail "the clock did not hide for the screen saver"
    desktop_screenshot "$artefacts/clock_${case}_hidden.png"
    holds_for 1 clock_unmapped || fail "the clock came back while the screen saver was active"
    activate "$worker"
    desktop_wait 2 clock_mapped || fail "the clock did not come back after the screen saver"
    holds_for 1 is_active "$worker" || fail "the clock took the focus as it came back"
    desktop_screenshot "$screenshot"
    ;;
drop_corner)
    # Dropped in the lower-right quarter, it goes into that corner.
    start_clock
    desktop_wait 10 clock_at 0 0 || fail "not at (0, 0)"
    drag_clock_to 500 400
    geometry "$clock"
    desktop_wait 5 clock_at $((640 - width)) $((480 - height)) || fail "dropped at $x, $y"
    desktop_screenshot "$screenshot"
    ;;
xfwm4_drop_top_corner)
    # xfwm4 keeps part of every window away from the screen's top and bottom edges (the 19-pixel
    # clock stays 10 pixels off them). Dropped in the upper-right quarter, the clock goes as far into
    # that corner as xfwm4 lets it and stays; another program's move is undone back to that place;
    # at the end the file holds where the window really was.
    start_clock
    desktop_wait 10 clock_mapped || fail "not mapped"
    drag_clock_to 500 100
    geometry "$clock"
    right=$((640 - width))
    desktop_wait 5 clock_x_is "$right" || fail "dropped at $x, $y, not on the right edge"
    sleep 0.5
    geometry "$clock"
    placed_x=$x placed_y=$y
    ((placed_y >= 0 && placed_y < 30)) || fail "dropped at $x, $y, not at the top"
    holds_for 2 clock_at "$placed_x" "$placed_y" || fail "moved on from $placed_x, $placed_y to $x, $y"
    xdotool windowmove "$clock" 200 200
    desktop_wait 5 clock_at "$placed_x" "$placed_y" || fail "the move was not undone: $x, $y"
    holds_for 1 clock_at "$placed_x" "$placed_y" || fail "moved away again: $x, $y"
    desktop_screenshot "$screenshot"
    kill -TERM "$clock_pid"
    desktop_wait 10 bash -c "! kill -0 $clock_pid" || fail "the clock did not end on SIGTERM"
    settings_has "xStart=$placed_x" && settings_has "yStart=$placed_y" ||
        fail "the window was at $placed_x, $placed_y; saved: $(grep -a Start "$settings_file")"
    ;;
foreign_move_undone)
    # With AntiCascade another program's move is undone.
    start_clock
    desktop_wait 10 clock_at 0 0 || fail "not at (0, 0)"
    xdotool windowmove "$clock" 200 200
    desktop_wait 5 clock_at 0 0 || fail "the move was not undone: $x, $y"
    holds_for 1 clock_at 0 0 || fail "moved away again: $x, $y"
    desktop_screenshot "$screenshot"
    ;;
foreign_move_kept)
    # Without AntiCascade it stands.
    write_settings $'AntiCascade=NO\n'
    start_clock
    desktop_wait 10 clock_at 0 0 || fail "not at (0, 0)"
    xdotool windowmove "$clock" 200 200
    desktop_wait 5 clock_at 200 200 || fail "the move did not stand: $x, $y"
    holds_for 1 clock_at 200 200 || fail "moved back: $x, $y"
    desktop_screenshot "$screenshot"
    ;;
restart_position)
    # With Attract off the drop stays where it is, SIGTERM saves it, and the next start is there.
    write_settings $'Attract=NO\nxStart=40\nyStart=30\n'
    start_clock
    desktop_wait 10 clock_at 40 30 || fail "not at (40, 30): $x, $y"
    drag_clock_to 310 205
    desktop_wait 5 clock_at 300 200 || fail "dropped at $x, $y, not (300, 200)"
    kill -TERM "$clock_pid"
    desktop_wait 10 bash -c "! kill -0 $clock_pid" || fail "the clock did not end on SIGTERM"
    wait "$clock_pid" && status=0 || status=$?
    ((status == 0)) || fail "exit status $status after SIGTERM"
    settings_has "xStart=300" && settings_has "yStart=200" || fail "position not saved: $(cat "$settings_file")"
    start_clock
    desktop_wait 10 clock_at 300 200 || fail "restarted at $x, $y, not (300, 200)"
    desktop_screenshot "$screenshot"
    ;;
settings_link_owner)
    # Root running with another user's settings folder (nobody's), whose link leads to root's own
    # file (standing for /etc/shadow, 0640): the link is not followed, that file and what lies beside
    # it stay byte for byte, a box says why, and the clock runs on. A link of that user's to the
    # user's own file in another folder is followed and written.
    ((EUID == 0)) || { echo "skipped: needs root, to own a folder and a link as another user"; exit 77; }
    etc=$DESKTOP_DIR/etc user=$DESKTOP_DIR/user
    mkdir -p "$etc" "$user/kirandel" "$user/dotfiles"
    printf 'root:$6$secret:19000:0:99999:7:::\n' >"$etc/shadow"
    chmod 0640 "$etc/shadow"
    printf 'not ours\n' >"$etc/shadow.tmp-Ab3xYz"
    cp -a "$etc" "$DESKTOP_DIR/etc.before"
    ln -s "$etc/shadow" "$user/kirandel/kirandel.ini"
    chown -hR 65534:65534 "$user"
    export XDG_CONFIG_HOME=$user
    settings_file=$user/kirandel/kirandel.ini
    start_clock
    desktop_wait 10 window_named "キランデル" || fail "no box said why the settings are left alone"
    box=$(window_named "キランデル")
    desktop_screenshot "$screenshot"
    xdotool windowactivate --sync "$box" 2>/dev/null || true
    xdotool key --clearmodifiers Return
    desktop_wait 10 window_gone "キランデル" || fail "OK did not close the box"
    clock=$(clock_window)
    holds_for 1 clock_mapped || fail "the clock did not run on"
    kill -TERM "$clock_pid"
    desktop_wait 10 bash -c "! kill -0 $clock_pid" || fail "the clock did not end on SIGTERM"
    diff -r "$DESKTOP_DIR/etc.before" "$etc" || fail "root's folder changed"
    [[ $(stat -c '%u %a' "$etc/shadow") == "0 640" ]] || fail "root's file now $(stat -c '%u %a' "$etc/shadow")"
    [[ -L $settings_file ]] || fail "the link is gone"

    printf '[ENV]\nTimeZone=540\nAttract=NO\nxStart=40\nyStart=30\n[LOCAL]\nCITY0=Tokyo,540\n' \
        >"$user/dotfiles/kirandel.ini"
    ln -sfn ../dotfiles/kirandel.ini "$settings_file"
    chown -hR 65534:65534 "$user"
    : >"$DESKTOP_DIR/clock.log"
    start_clock
    desktop_wait 10 clock_at 40 30 || fail "the user's own file was not read: at $x, $y"
    drag_clock_to 310 205
    desktop_wait 5 clock_at 300 200 || fail "dropped at $x, $y, not (300, 200)"
    kill -TERM "$clock_pid"
    desktop_wait 10 bash -c "! kill -0 $clock_pid" || fail "the clock did not end on SIGTERM"
    [[ -L $settings_file ]] || fail "the link is gone"
    settings_has "xStart=300" && settings_has "yStart=200" || fail "position not saved: $(cat "$settings_file")"
    [[ $(stat -c %u "$user/dotfiles/kirandel.ini") == 65534 ]] || fail "the user's file changed hands"
    ! grep -q . "$DESKTOP_DIR/clock.log" || fail "the clock said: $(cat "$DESKTOP_DIR/clock.log")"
    ;;
x_server_gone)
    # The X server ends under the running clock: the end of the session, with the position saved,
    # status 0 and one line on standard error (not the toolkit's message and status 1).
    write_settings $'Attract=NO\nxStart=40\nyStart=30\n'
    desktop_background "$kirandel" >"$DESKTOP_DIR/clock.log" 2>"$DESKTOP_DIR/clock.err"
    clock_pid=$LAST_PID
    desktop_wait 20 clock_window || fail "the clock's window did not appear"
    clock=$(clock_window)
    desktop_wait 10 clock_at 40 30 || fail "not at (40, 30): $x, $y"
    drag_clock_to 310 205
    desktop_wait 5 clock_at 300 200 || fail "dropped at $x, $y, not (300, 200)"
    desktop_screenshot "$screenshot"
    kill -KILL "$DESKTOP_SERVER_PID"
    wait "$DESKTOP_SERVER_PID" 2>/dev/null || true
    desktop_wait 10 bash -c "! kill -0 $clock_pid" || fail "the clock did not end with the X server"
    wait "$clock_pid" && status=0 || status=$?
    errors=$(cat "$DESKTOP_DIR/clock.err")
    ((status == 0)) || fail "exit status $status; standard error: $errors"
    [[ $errors == "kirandel: the connection to the X server is gone; the clock ends as at the end of the session" ]] ||
        fail "standard error: $errors"
    settings_has "xStart=300" && settings_has "yStart=200" || fail "position not saved: $(cat "$settings_file")"
    ;;
no_window_manager)
    # A bare X server: the clock shows in its corner, and the screen-saver check goes by the
    # window holding the input focus.
    worker=$(other_window worker)
    saver=$(other_window saver FakeScreenSaverWindow)
    xdotool windowfocus "$worker"
    start_clock
    desktop_wait 10 clock_at 0 0 || fail "not at (0, 0): $x, $y"
    xdotool windowfocus "$saver"
    desktop_wait 3 clock_unmapped || fail "the clock did not hide for the focused screen saver"
    xdotool windowfocus "$worker"
    desktop_wait 3 clock_mapped || fail "the clock did not come back"
    desktop_screenshot "$screenshot"
    ;;
panel_corner)
    # With a panel along the bottom, the lower corners are those of the area above it.
    start_panel
    start_clock
    desktop_wait 10 clock_at 0 0 || fail "not at (0, 0): $x, $y"
    drag_clock_to 500 400
    geometry "$clock"
    desktop_wait 5 clock_at $((640 - width)) $((450 - height)) || fail "dropped at $x, $y, not above the panel"
    desktop_screenshot "$screenshot"
    ;;
panel_after_clock)
    # A panel that starts after the clock, as at a login: the clock moves up out of its way.
    write_settings $'xStart=600\nyStart=470\n'
    start_clock
    geometry "$clock"
    right=$((640 - width)) above_panel=$((450 - height))
    desktop_wait 10 clock_at "$right" $((480 - height)) || fail "not in the lower right: $x, $y"
    start_panel
    desktop_wait 5 clock_at "$right" "$above_panel" || fail "still at $x, $y under the panel"
    holds_for 1 clock_at "$right" "$above_panel" || fail "moved away again: $x, $y"
    desktop_screenshot "$screenshot"
    ;;
two_monitors)
    # A panel along the bottom of the right monitor only: the work area, one rectangle for the whole X
    # screen, would take its height off the left monitor too. A drop goes into the corner of the monitor
    # it lands on (the lower right of the left one, at its edge; the lower right of the right one, above
    # the panel; the upper left of the right one), and that corner is where the clock comes back at the
    # next start, and the one after.
    desktop_background "$dock_window" 30 800 800 >/dev/null
    desktop_wait 10 xdotool search --onlyvisible --classname '^dock$' || fail "the panel did not appear"
    desktop_wait 5 work_area_is 0 0 1600 870 || fail "work area $(xprop -root _NET_WORKAREA)"
    start_clock
    desktop_wait 10 clock_at 0 0 || fail "not at (0, 0): $x, $y"
    geometry "$clock"
    for drop in "700 800 $((800 - width)) $((900 - height))" "1500 800 $((1600 - width)) $((870 - height))" \
        "900 100 800 0"; do
        read -r dropX dropY wantX wantY <<<"$drop"
        drag_clock_to "$dropX" "$dropY"
        desktop_wait 5 clock_at "$wantX" "$wantY" || fail "dropped at $dropX, $dropY: at $x, $y, not $wantX, $wantY"
        for start in 1 2; do
            restart_clock
            desktop_wait 10 clock_at "$wantX" "$wantY" ||
                fail "start $start after the drop at $dropX, $dropY: at $x, $y, not $wantX, $wantY"
        done
    done
    settings_has "xStart=800" && settings_has "yStart=0" || fail "saved: $(grep -a Start "$settings_file")"
    desktop_screenshot "$screenshot"
    ;;
docks_without_work_area)
    # No window manager, so no work area: the clock keeps out of the bottom strut that a dock declares,
    # follows it as it grows, goes back to the edge when the dock goes, and up again for a new one.
    mkfifo "$DESKTOP_DIR/dock-input"
    exec 4<>"$DESKTOP_DIR/dock-input"
    background_reading 4 "$dock_window" 30 >/dev/null
    dock_pid=$LAST_PID
    desktop_wait 10 xdotool search --onlyvisible --classname '^dock$' || fail "the dock did not appear"
    xprop -root _NET_WORKAREA | grep -q = && fail "a work area: $(xprop -root _NET_WORKAREA)"
    start_clock
    desktop_wait 10 clock_at 0 0 || fail "not at (0, 0): $x, $y"
    drag_clock_to 500 400
    geometry "$clock"
    right=$((640 - width))
    desktop_wait 5 clock_at "$right" $((450 - height)) || fail "dropped at $x, $y, not above the dock"
    desktop_screenshot "$artefacts/clock_${case}_above.png"
    echo 60 >&4
    desktop_wait 5 clock_at "$right" $((420 - height)) || fail "at $x, $y, not above the dock grown to 60"
    kill "$dock_pid"
    desktop_wait 5 clock_at "$right" $((480 - height)) || fail "at $x, $y, not at the edge with the dock gone"
    desktop_background "$dock_window" 30 >/dev/null
    desktop_wait 5 clock_at "$right" $((450 - height)) || fail "at $x, $y, not above the new dock"
    desktop_screenshot "$screenshot"
    ;;
off_every_screen)
    # Without Attract, a position off every screen (-100000 wraps to 31072 in 16 bits) comes back
    # onto the screen at the nearest place; the height as saved.
    write_settings $'Attract=NO\nxStart=-100000\nyStart=40\n'
    start_clock
    geometry "$clock"
    desktop_wait 10 clock_at $((640 - width)) 40 || fail "at $x, $y, not on the right edge"
    desktop_screenshot "$screenshot"
    ;;
no_session_bus)
    # No session bus announced (the private desktop announces none): the clock starts none, not at
    # the start, not in a menu, and leaves no process behind.
    start_clock
    holds_for 2 clock_mapped || fail "the clock went away"
    geometry "$clock"
    xdotool mousemove $((x + 20)) $((y + 8)) click 3
    sleep 1
    xdotool key Escape
    no_bus_started || fail "a session bus was started"
    kill -TERM "$clock_pid"
    desktop_wait 10 bash -c "! kill -0 $clock_pid" || fail "the clock did not end on SIGTERM"
    no_bus_started || fail "a session bus was left behind"
    ;;
session_screen_saver)
    # The session's own screen saver on a private session bus: asked once as the clock starts, then
    # followed by its signal; a service that appears later is asked when it appears.
    command -v dbus-daemon >/dev/null || { echo "skipped: dbus-daemon is not installed"; exit 77; }
    desktop_background dbus-daemon --session --nofork --address="unix:path=$DESKTOP_DIR/bus"
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$DESKTOP_DIR/bus"
    desktop_wait 10 test -S "$DESKTOP_DIR/bus" || fail "no private session bus"
    mkfifo "$DESKTOP_DIR/saver-input"
    exec 5<>"$DESKTOP_DIR/saver-input"
    background_reading 5 "$screen_saver_service" >"$DESKTOP_DIR/saver.log" 2>&1
    saver_pid=$LAST_PID
    desktop_wait 10 grep -q registered "$DESKTOP_DIR/saver.log" || fail "the screen saver did not register"
    start_clock
    holds_for 3 clock_mapped || fail "hidden without a screen saver"
    asked=$(grep -c GetActive "$DESKTOP_DIR/saver.log" || true)
    ((asked == 1)) || fail "GetActive asked $asked times in 3 s, not once"
    echo >&5
    desktop_wait 3 clock_unmapped || fail "the clock did not hide for the session's screen saver"
    holds_for 1 clock_unmapped || fail "the clock came back while the screen saver was active"
    desktop_screenshot "$artefacts/clock_${case}_hidden.png"
    echo >&5
    desktop_wait 3 clock_mapped || fail "the clock did not come back after the screen saver"
    kill "$saver_pid"
    wait "$saver_pid" 2>/dev/null || true
    background_reading 5 "$screen_saver_service" --active >"$DESKTOP_DIR/saver2.log" 2>&1
    desktop_wait 3 clock_unmapped || fail "not hidden for a screen saver that appeared active"
    asked=$(grep -c GetActive "$DESKTOP_DIR/saver2.log" || true)
    ((asked == 1)) || fail "the new service was asked $asked times, not once"
    desktop_screenshot "$screenshot"
    ;;
screen_saver_window_reused)
    # The screen saver's window ends, and the next program's window gets its id: the class is read
    # afresh, and the clock stays shown.
    start_clock
    class_window_active FakeScreenSaverWindow saver
    saver=$window
    desktop_wait 2 clock_unmapped || fail "the clock did not hide for the screen saver"
    kill "$window_pid"
    wait "$window_pid" 2>/dev/null || true
    desktop_wait 3 clock_mapped || fail "the clock did not come back after the screen saver"
    class_window_active Worker worker
    [[ $window == "$saver" ]] || echo "note: the server gave the new window id $window, not $saver"
    holds_for 3 clock_mapped || fail "hidden for a window that took the screen saver's id"
    desktop_screenshot "$screenshot"
    ;;
long_instance_name)
    # A window whose instance name is longer than any buffer: its class is still read.
    start_clock
    class_window_active FakeScreenSaverWindow "$(printf 'i%.0s' {1..400})"
    desktop_wait 2 clock_unmapped || fail "the clock did not hide for a screen saver with a long instance name"
    desktop_screenshot "$screenshot"
    ;;
seconds_exposed | colon_exposed)
    # A window over the clock that goes away: the X server sends the Expose, and what the clock does
    # not draw again keeps the cover's pure magenta. Within one second the face read back after the
    # cover went is the one before, with no magenta. With seconds shown the window's own ticks send the
    # changed characters into the window past the toolkit's copy of it (no second is planned in the first
    # minute); the default face's blinking colon is sent by the seconds planned ahead from its third
    # tick on, and as the Expose ends the plan and the window paints the next second and plans again,
    # an Expose every other second comes in a second that the plan sent.
    if [[ $case == seconds_exposed ]]; then
        write_settings $'[Form]\nShowSecond=YES\n'
    else
        write_settings ""
    fi
    start_clock
    sleep 3 # by the third tick the blinking colon's two faces are kept and the seconds planned
    compared=0
    for i in $(seq 8); do
        next_second
        next_second
        second=$(date +%s)
        sleep 0.15
        xwd -id "$clock" -silent >"$DESKTOP_DIR/before.xwd"
        "$expose_window" "$clock" || fail "the clock could not be covered (at $i)"
        sleep 0.3
        xwd -id "$clock" -silent >"$DESKTOP_DIR/after.xwd"
        if has_cover_colour "$DESKTOP_DIR/after.xwd"; then
            convert "xwd:$DESKTOP_DIR/after.xwd" "$artefacts/clock_${case}_after.png"
            fail "the cover's colour stayed on the face (at $i): $artefacts/clock_${case}_after.png"
        fi
        [[ $(date +%s) == "$second" ]] || continue # the second turned meanwhile: not comparable
        if ! cmp -s "$DESKTOP_DIR/before.xwd" "$DESKTOP_DIR/after.xwd"; then
            convert "xwd:$DESKTOP_DIR/before.xwd" "$artefacts/clock_${case}_before.png"
            convert "xwd:$DESKTOP_DIR/after.xwd" "$artefacts/clock_${case}_after.png"
            fail "the face changed with an Expose within a second (at $i): $artefacts/clock_${case}_{before,after}.png"
        fi
        compared=$((compared + 1))
    done
    ((compared >= 4)) || fail "only $compared seconds compared"
    desktop_screenshot "$screenshot"
    ;;
planned_faces_colon | planned_faces_seconds)
    # Most seconds are sent by the seconds planned ahead rather than the window's own tick (a few
    # ticks a minute): every face read back within a second is the clock drawn whole for that second,
    # the blinking colon's two faces and, with seconds shown, every strip kept in the X server. A
    # second drawn late under load costs a tick in the next minute, so the probe compares on, for a
    # minute at most, until its last 40 s hold at most 8 ticks.
    if [[ $case == planned_faces_seconds ]]; then
        write_settings $'[Form]\nShowSecond=YES\n'
        before=62 # the first minute draws and keeps every strip
    else
        write_settings ""
        before=5
    fi
    "$kirandel" "$before" 40 "$artefacts" 8 >"$DESKTOP_DIR/faces" 2>"$DESKTOP_DIR/clock.log" ||
        fail "a face differed from the clock drawn whole: $(cat "$DESKTOP_DIR/faces")"
    read -r _ compared _ differed _ ticks _ _ _ _ _ spent _ <"$DESKTOP_DIR/faces"
    echo "compared $compared faces in $spent s, $differed differed; $ticks ticks of the window in the last 40 s"
    ((compared >= 30)) || fail "only $compared faces compared in $spent s"
    ((ticks <= 8)) || fail "$ticks ticks of the window in the last 40 s of $spent: the seconds were not planned ahead"
    ;;
topmost_flip)
    # TopMost changed while the clock runs, into each band and out again, each change followed by a
    # hide and a show: the face goes on changing every second, the class stays the clock's, and the
    # window stays outside the taskbar and the pager in both bands.
    write_settings $'[Form]\nShowSecond=YES\n'
    mkfifo "$DESKTOP_DIR/commands"
    exec 4<>"$DESKTOP_DIR/commands" # read and write: opening it never waits
    background_reading 4 "$kirandel" >>"$DESKTOP_DIR/clock.log" 2>&1
    clock_pid=$LAST_PID
    desktop_wait 20 clock_window || fail "the clock's window did not appear"
    clock=$(clock_window)
    desktop_wait 5 band_is YES || fail "not top-most at start: $(xprop -id "$clock" _NET_WM_STATE)"
    face_changes_every_second "at start"
    for band in NO YES NO; do
        echo >&4
        desktop_wait 5 grep -q "TopMost=$band" "$DESKTOP_DIR/clock.log" || fail "TopMost=$band not applied"
        desktop_wait 5 band_is $band || fail "TopMost=$band, shown: $(xprop -id "$clock" _NET_WM_STATE)"
        face_changes_every_second "TopMost=$band, shown"
        hide_and_show "TopMost=$band"
        desktop_wait 5 band_is $band || fail "TopMost=$band, shown again: $(xprop -id "$clock" _NET_WM_STATE)"
        face_changes_every_second "TopMost=$band, shown again"
    done
    desktop_screenshot "$screenshot"
    ;;
*)
    echo "unknown case $case"
    exit 2
    ;;
esac
echo "PASS: $case"
