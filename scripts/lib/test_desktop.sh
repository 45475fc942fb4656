# A private X desktop for the end-to-end tests and the measurements: Xvfb on a display number it
# picks itself, openbox on it (or xfwm4, or none), and a home of its own. Sourced; never touches the
# user's desktop.
#
#   desktop_start [WIDTHxHEIGHT] [openbox|xfwm4|none]   starts it; sets DESKTOP_DIR, DISPLAY, HOME,
#                                  XDG_CONFIG_HOME, DESKTOP_SERVER_PID (the X server's)
#   desktop_wait SECONDS CMD...    polls CMD every 0.1 s until it succeeds or the time is up
#   desktop_background CMD...      starts CMD in the background, ended by desktop_stop; sets LAST_PID
#   desktop_screenshot FILE.png    the whole screen
#   desktop_stop                   ends everything started here (also on exit)

DESKTOP_PIDS=()

desktop_wait() {
    local seconds=$1
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
    done
}

# xprop succeeds also when the property is missing; the window manager sets it once it runs.
desktop_has_window_manager() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
}

desktop_background() {
    "$@" &
    LAST_PID=$!
    DESKTOP_PIDS+=("$LAST_PID")
}

desktop_start() {
    local size=${1:-640x480} manager=${2:-openbox}
    DESKTOP_DIR=$(mktemp -d "${TMPDIR:-/tmp}/kirandel-desktop-XXXXXX")
    trap desktop_stop EXIT
    export HOME=$DESKTOP_DIR/home XDG_CONFIG_HOME=$DESKTOP_DIR/config XDG_RUNTIME_DIR=$DESKTOP_DIR/run
    mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # Nothing of the user's session: no Wayland, no session bus, no platform choice.
    unset WAYLAND_DISPLAY QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER

    # -displayfd: the server takes the first free display and writes its number once it listens.
    desktop_background Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset \
        3>"$DESKTOP_DIR/display" >"$DESKTOP_DIR/xvfb.log" 2>&1
    DESKTOP_SERVER_PID=$LAST_PID
    if ! desktop_wait 20 test -s "$DESKTOP_DIR/display"; then
        echo "FAIL: Xvfb did not start:" >&2
        cat "$DESKTOP_DIR/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=":$(head -n1 "$DESKTOP_DIR/display")"
    [[ $manager == none ]] && return 0

    if [[ $manager == xfwm4 ]]; then
        desktop_start_xfwm4 || return 1
    else
        desktop_background openbox --sm-disable >"$DESKTOP_DIR/openbox.log" 2>&1
    fi
    if ! desktop_wait 20 desktop_has_window_manager; then
        echo "FAIL: $manager did not start:" >&2
        cat "$DESKTOP_DIR/$manager.log" >&2
        return 1
    fi
    desktop_window_manager_ready
}

# xfwm4 reads its settings from xfconfd over a session bus: both private to this desktop and started
# here, so that they end with it (a bus launched on demand would outlive it).
desktop_start_xfwm4() {
    local xfconfd
    xfconfd=$(ls /usr/lib/*/xfce4/xfconf/xfconfd 2>/dev/null | head -n1)
    if [[ -z $xfconfd ]]; then
        echo "FAIL: no xfconfd for xfwm4's settings" >&2
        return 1
    fi
    desktop_background dbus-daemon --session --nofork --address="unix:path=$DESKTOP_DIR/wm-bus" \
        >"$DESKTOP_DIR/wm-bus.log" 2>&1
    desktop_wait 10 test -S "$DESKTOP_DIR/wm-bus" || { echo "FAIL: no session bus for xfwm4" >&2; return 1; }
    local bus="unix:path=$DESKTOP_DIR/wm-bus"
    DBUS_SESSION_BUS_ADDRESS=$bus desktop_background "$xfconfd" >"$DESKTOP_DIR/xfconfd.log" 2>&1
    desktop_wait 10 desktop_bus_has_name "$bus" org.xfce.Xfconf || { echo "FAIL: xfconfd did not start" >&2; return 1; }
    DBUS_SESSION_BUS_ADDRESS=$bus desktop_background xfwm4 --compositor=off --sm-client-disable \
        >"$DESKTOP_DIR/xfwm4.log" 2>&1
}

desktop_bus_has_name() {
    DBUS_SESSION_BUS_ADDRESS=$1 dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$2" | grep -q "boolean true"
}

# The check window is up before the window manager handles map requests, and a request that comes too
# early is lost for good: a probe window that it maps shows that it is ready. For scripts that start their
# own window manager too.
desktop_window_manager_ready() {
    local try probe
    for try in 1 2 3 4 5 6; do
        xmessage -name kirandel-desktop-probe probe >/dev/null 2>&1 &
        probe=$!
        if desktop_wait 3 xdotool search --onlyvisible --classname '^kirandel-desktop-probe$'; then
            kill "$probe" 2>/dev/null || true
            wait "$probe" 2>/dev/null || true
            desktop_wait 10 desktop_probe_gone || true
            return 0
        fi
        kill "$probe" 2>/dev/null || true
        wait "$probe" 2>/dev/null || true
    done
    echo "FAIL: the window manager maps no window" >&2
    return 1
}

desktop_probe_gone() {
    ! xdotool search --classname '^kirandel-desktop-probe$'
}

# Not xwd: where windows of another colormap than the root's overlap (a message box over the dialog
# that owns it), it puts the screen together window by window and leaves the upper one black.
desktop_screenshot() {
    mkdir -p "$(dirname "$1")"
    import -silent -window root "png:$1" || echo "note: no screenshot $1" >&2
}

desktop_stop() {
    local pid i
    # Newest first: the programs, then the window manager, then the server.
    for ((i = ${#DESKTOP_PIDS[@]} - 1; i >= 0; i--)); do
        pid=${DESKTOP_PIDS[i]}
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    DESKTOP_PIDS=()
    if [[ -n ${DESKTOP_DIR:-} ]]; then
        rm -rf "$DESKTOP_DIR"
        DESKTOP_DIR=
    fi
}
