#!/usr/bin/env bash
# The programs as a distribution installs them: `cmake --install` into a prefix of its own, then the
# installed files checked and the installed clock started, which must find its help and sounds;
# and the Debian package that cpack makes.
#
# Usage: install_e2e.sh <case> <build folder> <prefix> <sound_probe> <artefact folder> <hardening>
#   install   cmake --install into the prefix (the other cases need it)
#   files     what is installed, valid desktop entries, metainfo and man pages, --help and --version,
#             the programs' and the module's hardening
#   help      the installed clock's version box opens the installed help
#   sounds    the installed clock rings an alarm with the installed tada.wav (through the installed
#             sound module)
#   deb       cpack -G DEB: the package's dependencies and contents, lintian's verdict, its programs'
#             hardening, its programs run
#   remove    takes the prefix away again
# <hardening> is what the build's flags give: full, nofortify (an unoptimised or sanitizer build) or
# off (KIRANDEL_HARDENING=OFF). lintian and hardening-check (devscripts) are used when installed.
set -euo pipefail
case=$1
build=$2
prefix=$3
probe=$4
artefacts=$5
hardening=${6:-full}
here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../../scripts/lib/clock_desktop.sh"

fail() {
    echo "FAIL: $*"
    exit 1
}
installed() {
    [[ -x $prefix/bin/kirandel ]] || fail "nothing installed in $prefix"
}

# cmake --install and cpack both write the build's install_manifest.txt, the user's list of what
# their own install wrote: the tests put back what was there, one at a time.
keeping_manifest() {
    local manifest=$build/install_manifest.txt status=0
    exec 9>"$build/install-e2e.lock"
    flock 9
    [[ -f $manifest ]] && cp -p "$manifest" "$manifest.install-e2e"
    "$@" || status=$?
    if [[ -f $manifest.install-e2e ]]; then
        mv -f "$manifest.install-e2e" "$manifest"
    else
        rm -f "$manifest"
    fi
    exec 9>&-
    return $status
}

# Every file a user needs, relative to the prefix.
expected_files() {
    local size
    echo bin/kirandel
    echo bin/kl_spot
    echo lib/kirandel/kirandel-sound.so
    echo share/kirandel/sounds/tada.wav
    echo share/kirandel/sounds/default.wav
    echo share/kirandel/help/kirandel.html
    for context in 103 104 105 106 107 108 110 111; do
        echo "share/kirandel/help/kirandel-$context.html"
    done
    for size in 16 22 24 32 48 64 128 256; do
        echo "share/icons/hicolor/${size}x${size}/apps/kirandel.png"
        echo "share/icons/hicolor/${size}x${size}/apps/kl_spot.png"
    done
    echo share/icons/hicolor/scalable/apps/kirandel.svg
    echo share/icons/hicolor/scalable/apps/kl_spot.svg
    echo share/applications/kirandel.desktop
    echo share/applications/kl_spot.desktop
    echo share/metainfo/io.github.kirandel.kirandel.metainfo.xml
    echo share/man/man1/kirandel.1.gz
    echo share/man/man1/kl_spot.1.gz
    echo share/doc/kirandel/LICENSE
    echo share/doc/kirandel/README.md
    echo share/doc/kirandel/copyright
    echo share/doc/kirandel/changelog.gz
}

# --help and --version answer without a display and exit 0.
check_program_info() { # <program> <name>
    local out version
    version=$(grep -o 'project(kirandel VERSION [0-9.]*' "$here/../../CMakeLists.txt" | awk '{print $3}')
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" --version) || fail "$2 --version failed"
    [[ $out == "$2 $version" ]] || fail "$2 --version says '$out', not '$2 $version'"
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" --help) || fail "$2 --help failed"
    grep -q "^Usage: $2 " <<<"$out" || fail "$2 --help gives no usage: $out"
    # Without a display, any other argument is ignored: the program names itself and stops.
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$1" --no-such-option 2>&1) && fail "$2 ran without a display"
    [[ $out == "$2: "* ]] || fail "$2's message without a display: $out"
}

check_man_page() { # <file>
    local warnings
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$1" 2>&1 >/dev/null)
    [[ -z $warnings ]] || fail "warnings in $1: $warnings"
    LC_ALL=C.UTF-8 man -E UTF-8 -l "$1" 2>/dev/null | grep -q "^NAME" || fail "$1 renders no NAME section"
}

# hardening-check on the programs and the sound module under <root>. It is not asked for control-flow
# protection, which no program on Debian 12 can show (its C start files lack the marking, so the
# linker drops it), nor for fortified calls in the module, whose only candidates are the C++ library's
# copies into buffers of a size known only at run time, which the fortified forms cannot check.
check_hardening() { # <root>
    local options=(--nocfprotection)
    case $hardening in
    off)
        echo "note: built with KIRANDEL_HARDENING=OFF, so the hardening is not checked"
        return 0
        ;;
    nofortify) options+=(--nofortify) ;;
    esac
    if ! command -v hardening-check >/dev/null; then
        echo "note: hardening-check (devscripts) is not installed, so the hardening is not checked"
        return 0
    fi
    hardening-check "${options[@]}" "$1/bin/kirandel" "$1/bin/kl_spot" || fail "the programs lack hardening"
    hardening-check "${options[@]}" --nofortify "$1/lib/kirandel/kirandel-sound.so" ||
        fail "the sound module lacks hardening"
}

# lintian on the package: no error and no warning, but for the package's contact, which has no mail
# address yet (the Maintainer field, and the changelog's signature made from it).
check_lintian() { # <deb> <log>
    if ! command -v lintian >/dev/null; then
        echo "note: lintian is not installed, so the package is not checked by it"
        return 0
    fi
    lintian --fail-on error,warning --display-info \
        --suppress-tags malformed-contact,bogus-mail-host-in-debian-changelog "$1" >"$2" 2>&1 || {
        cat "$2"
        fail "lintian found errors or warnings in the package"
    }
    echo "lintian: no errors or warnings, $(grep -c '^I: ' "$2" || true) notes (in $2)"
}

case $case in
install)
    e2e_need cmake flock
    rm -rf "$prefix"
    keeping_manifest cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install failed"
    installed
    ;;
files)
    e2e_need desktop-file-validate appstreamcli man
    installed
    missing=$(expected_files | while read -r file; do [[ -s $prefix/$file ]] || echo "$file"; done)
    [[ -z $missing ]] || fail "not installed: $missing"
    # The install's own list of what it wrote, for the uninstall: every file, itself included.
    listed=$(sort "$prefix/share/kirandel/install_manifest.txt")
    present=$(find "$prefix" -type f | sort)
    [[ $listed == "$present" ]] || fail "the install's list differs from what it wrote: $(diff <(echo "$listed") <(echo "$present"))"
    for entry in "$prefix"/share/applications/*.desktop; do
        desktop-file-validate "$entry" || fail "$entry is not a valid desktop entry"
        program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
        [[ -x $prefix/bin/$program ]] || fail "$entry starts $program, which is not installed"
    done
    appstreamcli validate --no-net --pedantic "$prefix"/share/metainfo/*.xml || fail "the metainfo is not valid"
    check_man_page "$prefix/share/man/man1/kirandel.1.gz"
    check_man_page "$prefix/share/man/man1/kl_spot.1.gz"
    check_program_info "$prefix/bin/kirandel" kirandel
    check_program_info "$prefix/bin/kl_spot" kl_spot
    check_hardening "$prefix"
    ;;
help)
    e2e_need Xvfb openbox xdotool xprop xmessage xwd convert
    installed
    desktop_start 640x480
    # The desktop's URL opener, as the clock finds it on the PATH: it only notes what it was asked,
    # and ends as the file "status" says (xdg-open's 3: nothing on this desktop opens the page).
    mkdir -p "$DESKTOP_DIR/bin"
    printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\nexit $(cat "%s" 2>/dev/null || echo 0)\n' \
        "$DESKTOP_DIR/opened" "$DESKTOP_DIR/status" >"$DESKTOP_DIR/bin/xdg-open"
    chmod +x "$DESKTOP_DIR/bin/xdg-open"
    export PATH=$DESKTOP_DIR/bin:$PATH
    desktop_background "$prefix/bin/kirandel" >"$DESKTOP_DIR/clock.log" 2>&1
    desktop_wait 20 xdotool search --onlyvisible --classname '^kirandel$' || fail "the installed clock did not appear"
    clock=$(xdotool search --onlyvisible --classname '^kirandel$' | head -n1)
    box_open() { xdotool search --onlyvisible --name '^バージョン情報$' | head -n1 | grep .; }
    open_version_box() {
        for try in 1 2 3 4 5; do
            eval "$(xdotool getwindowgeometry --shell "$clock")"
            xdotool mousemove $((X + 20)) $((Y + 8)) click 3
            sleep 0.3
            xdotool key a
            desktop_wait 3 box_open && break
        done
        box_open >/dev/null || fail "the version box did not open"
    }
    open_version_box
    sleep 0.3 # its first paint, for the picture only
    desktop_screenshot "$artefacts/install_version_box.png"
    xdotool key alt+h
    desktop_wait 10 test -s "$DESKTOP_DIR/opened" || fail "the help button opened nothing"
    page="file://$prefix/share/kirandel/help/kirandel.html"
    grep -qxF "$page" "$DESKTOP_DIR/opened" || fail "the help opened $(cat "$DESKTOP_DIR/opened"), not $page"

    # An opener that finds nothing for the page: a box says so and names the file.
    echo 3 >"$DESKTOP_DIR/status"
    open_version_box
    window_gone キランデル >/dev/null || fail "a message box came after the help was opened"
    xdotool key alt+h
    desktop_wait 10 window_named キランデル >/dev/null || fail "no message box for help that could not be shown"
    [[ $(grep -c . "$DESKTOP_DIR/opened") == 2 ]] || fail "the opener was not run again"
    sleep 0.3 # its first paint, for the picture only
    desktop_screenshot "$artefacts/install_help_not_shown.png"
    xdotool key Return
    desktop_wait 10 window_gone キランデル >/dev/null || fail "the message box did not close"
    ;;
sounds)
    installed
    # The alarm test, on the installed clock and the installed sounds: a tada.wav named without a
    # folder is found only in the program's own sounds folder.
    "$here/alarm_e2e.sh" wave "$prefix/bin/kirandel" "$probe" "$prefix/share/kirandel/sounds" "$artefacts/installed"
    ;;
deb)
    e2e_need cpack dpkg-deb dpkg-shlibdeps file flock
    work=$(mktemp -d "${TMPDIR:-/tmp}/kirandel-deb-XXXXXX")
    trap 'rm -rf "$work"' EXIT
    (cd "$work" && keeping_manifest cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1) ||
        { cat "$work/cpack.log"; fail "cpack -G DEB failed"; }
    deb=$(find "$work/out" -maxdepth 1 -name 'kirandel_*.deb' | head -n1)
    [[ -n $deb ]] || fail "no package in $work/out"
    echo "package: $(basename "$deb")"
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for library in libqt6widgets6 libpulse0 libqt6dbus6 libxcb1 libc6; do
        grep -q "\b$library\b" <<<"$depends" || fail "the package does not depend on $library"
    done
    recommends=$(dpkg-deb -f "$deb" Recommends)
    echo "Recommends: $recommends"
    grep -q '\bxdg-utils\b' <<<"$recommends" || fail "the package does not recommend xdg-utils (the help's opener)"
    dpkg-deb -x "$deb" "$work/root"
    missing=$(expected_files | while read -r file; do [[ -s $work/root/usr/$file ]] || echo "$file"; done)
    [[ -z $missing ]] || fail "not in the package: $missing"
    [[ -z $(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -E '/(pre|post)(inst|rm)$') ]] ||
        fail "the package has maintainer scripts: $(dpkg-deb --ctrl-tarfile "$deb" | tar -t | tr '\n' ' ')"
    mkdir -p "$artefacts"
    check_lintian "$deb" "$artefacts/lintian.txt"
    check_hardening "$work/root/usr"
    check_program_info "$work/root/usr/bin/kirandel" kirandel
    check_program_info "$work/root/usr/bin/kl_spot" kl_spot
    cp "$deb" "$artefacts/"
    ;;
remove)
    # The README's uninstall, on this prefix: no file left, and none of the clock's folders.
    if [[ -x $prefix/bin/kirandel ]]; then
        uninstall=$(sed -n '/^sudo xargs .*install_manifest.txt$/,/^sudo rmdir /p' "$here/../../README.md")
        [[ $(grep -c . <<<"$uninstall") == 2 ]] || fail "the README gives no uninstall: $uninstall"
        uninstall=${uninstall//sudo /}
        (cd "$build" && bash -e -c "${uninstall//\/usr\/local/$prefix}" >/dev/null) ||
            fail "the README's uninstall failed"
        left=$(find "$prefix" -type f)
        [[ -z $left ]] || fail "the uninstall left: $left"
        for folder in share/kirandel lib/kirandel share/doc/kirandel; do
            [[ ! -e $prefix/$folder ]] || fail "the uninstall left $folder"
        done
    fi
    rm -rf "$prefix"
    ;;
*)
    echo "unknown case $case"
    exit 2
    ;;
esac
echo "PASS: $case"
