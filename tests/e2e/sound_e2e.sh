#!/usr/bin/env bash
# One sound e2e case: the clock's sound device plays into a private sound server and the recording
# of its output is checked.
#
# Usage: sound_e2e.sh <sound_probe> <sounds folder> <case>
set -euo pipefail
probe=$1
sounds=$2
case=$3

for tool in pulseaudio pactl parec; do
    if ! command -v "$tool" >/dev/null; then
        echo "skipped: $tool is not installed (scripts/test installs it)"
        exit 77
    fi
done

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/sound_server.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/kirandel-sound-XXXXXX")
trap 'kirandel_sound_server_stop; rm -rf "$work"' EXIT
mkdir -p "$work/settings"

# Runs the probe, which prints how long the play call blocked; fails when that is outside [min, max] ms.
blocked_within() {
    local min=$1 max=$2 ms
    shift 2
    ms=$("$probe" "$@")
    echo "blocked $ms ms"
    if ((ms < min || ms > max)); then
        echo "FAIL: expected $min to $max ms"
        return 1
    fi
}

# Plays a WAVE name with the settings folder of this test and checks it sounded like `reference`.
wave_sounds_like() {
    local name=$1 reference=$2
    kirandel_sound_server_start "$work/server"
    kirandel_record_start "$work/recording.raw"
    # Asynchronous: back before even the shortest of our sounds (0.7 s) has played, on a busy machine too.
    blocked_within 0 600 wave "$name" "$work/settings" 2000
    kirandel_record_stop
    "$probe" check-wave "$work/recording.raw" "$reference"
}

case $case in
melody)
    # The default melody: five C5 of length 24, each 83.3 ms with the first 72.9 ms sounding. The
    # call returns once they have been heard.
    kirandel_sound_server_start "$work/server"
    kirandel_record_start "$work/recording.raw"
    blocked_within 415 1500 melody o5t24CCCCC
    kirandel_record_stop
    "$probe" check-melody "$work/recording.raw" 5 523.25 72.9
    ;;
no_device)
    # No sound server at all: a six-second melody returns at once, silently.
    export PULSE_SERVER="unix:$work/no-server.sock" XDG_RUNTIME_DIR="$work" HOME="$work"
    blocked_within 0 1000 melody t1CCC
    ;;
wave_shipped)
    wave_sounds_like tada.wav "$sounds/tada.wav"
    ;;
wave_user_folder)
    # A file of the same name in the settings folder comes first.
    cp "$sounds/default.wav" "$work/settings/tada.wav"
    wave_sounds_like tada.wav "$sounds/default.wav"
    if "$probe" check-wave "$work/recording.raw" "$sounds/tada.wav" >/dev/null; then
        echo "FAIL: the shipped tada.wav played instead of the settings folder's"
        exit 1
    fi
    ;;
wave_missing)
    wave_sounds_like no-such-sound.wav "$sounds/default.wav"
    ;;
wave_broken)
    printf 'RIFF\x10\x00\x00\x00WAVEjunkjunkjunk' >"$work/settings/broken.wav"
    wave_sounds_like broken.wav "$sounds/default.wav"
    ;;
*)
    echo "unknown case $case" >&2
    exit 2
    ;;
esac
echo "PASS: $case"
