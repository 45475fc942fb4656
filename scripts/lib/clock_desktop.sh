# What the end-to-end scripts do with the clock on the private desktop of test_desktop.sh (sourced
# here): the tools they need, the clock started at a faked instant, its window, its popup menu and the
# windows it opens. Sourced; the script defines `fail MESSAGE`, which these call when a step fails.
#
#   e2e_need TOOL...             exits 77 (skipped) when a tool is missing
#   e2e_need_faketime            sets faketime_lib (libfaketime's multi-threaded variant, as the
#                                clock's audio runs on threads of its own), else skips
#   desktop_background_at "YYYY-MM-DD hh:mm:ss" CMD...
#                                desktop_background under libfaketime, the clock running on from there
#   desktop_background_settable "YYYY-MM-DD hh:mm:ss" CMD...
#                                the same with a clock that faketime_set moves on while CMD runs
#   faketime_set "YYYY-MM-DD hh:mm:ss"
#                                that clock shows this instant at once, running on from there
#   clock_wait_window            waits for the clock's window; sets clock
#   window_geometry WINDOW       prints x y width height
#   window_named TITLE           the first visible window of that title; fails when there is none
#   window_gone TITLE            whether no window of that title shows
#   clock_others                 the visible windows of the clock's program besides the clock
#   clock_alone                  whether there are none
#   clock_open_menu              right click into the clock until its menu shows
#   clock_open_from_menu KEY TITLE   the menu's KEY, then waits for the window TITLE

source "$(dirname "${BASH_SOURCE[0]}")/test_desktop.sh"

e2e_need() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is not installed (scripts/test installs it)"
            exit 77
        fi
    done
}

e2e_need_faketime() {
    local candidate
    faketime_lib=
    for candidate in /usr/lib/*/faketime/libfaketimeMT.so.1 /usr/lib/faketime/libfaketimeMT.so.1; do
        [[ -f $candidate ]] && faketime_lib=$candidate && break
    done
    if [[ -z $faketime_lib ]]; then
        echo "skipped: libfaketime is not installed (scripts/test installs it)"
        exit 77
    fi
}

desktop_background_at() {
    local instant=$1
    shift
    desktop_background env LD_PRELOAD="$faketime_lib" FAKETIME="@$instant" FAKETIME_DONT_FAKE_MONOTONIC=1 "$@"
}

# The offset from the real clock is read from a file at every reading of the time (libfaketime's
# one-second cache missed a change now and then); the instants are local time of the script's TZ.
desktop_background_settable() {
    local instant=$1
    shift
    faketime_file=$DESKTOP_DIR/faketime
    faketime_set "$instant"
    desktop_background env LD_PRELOAD="$faketime_lib" FAKETIME_TIMESTAMP_FILE="$faketime_file" \
        FAKETIME_NO_CACHE=1 FAKETIME_DONT_FAKE_MONOTONIC=1 "$@"
}

faketime_set() {
    local offset
    offset=$(($(date -d "$1" +%s) - $(date +%s)))
    printf '%+d\n' "$offset" >"$faketime_file.new"
    mv "$faketime_file.new" "$faketime_file"
}

clock_wait_window() {
    desktop_wait 20 xdotool search --onlyvisible --name '^KIRANDEL$' || fail "the clock did not appear"
    clock=$(xdotool search --onlyvisible --name '^KIRANDEL$' | head -n1)
}

window_geometry() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '{v[$1]=$2} END {print v["X"], v["Y"], v["WIDTH"], v["HEIGHT"]}'
}

window_named() {
    xdotool search --onlyvisible --name "^$1\$" | head -n1 | grep .
}

window_gone() {
    ! xdotool search --onlyvisible --name "^$1\$"
}

clock_others() {
    xdotool search --onlyvisible --class '^KIRANDEL$' | grep -vx "$clock"
}

clock_alone() {
    ! clock_others
}

# A click that comes while the toolkit still lets go of the last menu's pointer grab opens nothing,
# so it is clicked again after a while.
clock_open_menu() {
    desktop_wait 10 clock_alone || fail "a window of the clock is still open"
    local x y try
    read -r x y _ _ < <(window_geometry "$clock")
    for try in 1 2 3 4 5; do
        xdotool mousemove $((x + 20)) $((y + 8)) click 3
        desktop_wait 2 clock_others && return 0
    done
    fail "no menu after the right click at $((x + 20)),$((y + 8))"
}

clock_open_from_menu() {
    clock_open_menu
    xdotool key "$1"
    desktop_wait 10 window_named "$2" || fail "\"$1\" did not open \"$2\""
}
