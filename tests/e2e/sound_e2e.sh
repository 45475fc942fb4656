#!/usr/bin/env bash
# One sound e2e case: the clock's sound device plays into a private sound server and the recording
# of its output is checked.
#
# Usage: sound_e2e.sh <sound_probe> <sounds folder> <case>
set -euo pipefail
probe=$1
sounds=$2
case=$3

here=$(dirname "${BASH_SOURCE[0]}")
source "$here/../../scripts/lib/clock_desktop.sh"
source "$here/../../scripts/lib/sound_server.sh"
e2e_need pulseaudio pactl parec
work=$(mktemp -d "${TMPDIR:-/tmp}/kirandel-sound-XXXXXX")
# A probe still running (a case that failed) ends with the test.
end_probe() {
    if [[ -n ${probe_pid:-} ]]; then
        kill "$probe_pid" 2>/dev/null || true
    fi
}
trap 'end_probe; kirandel_sound_server_stop; rm -rf "$work"' EXIT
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

# How long a step of `sound_probe script` took, from its log in $work/steps.log.
took() {
    sed -n "s/^$1 at [0-9]* ms took \([0-9]*\) ms$/\1/p" "$work/steps.log"
}

# step_within <step> <min ms> <max ms>: fails when the step took less or longer.
step_within() {
    local ms
    ms=$(took "$1")
    if [[ -z $ms ]] || ((ms < $2 || ms > $3)); then
        echo "FAIL: $1 took ${ms:-no} ms, expected $2 to $3"
        return 1
    fi
}

fail() {
    echo "FAIL: $*"
    [[ -f $work/steps.log ]] && cat "$work/steps.log"
    exit 1
}

step_done() {
    grep -q "^$1 at " "$work/steps.log"
}

a_sound_plays() {
    pactl list short sink-inputs | grep -q .
}

# The server goes away as in a crash, and the probe is told (its step until:$work/down). It stays away
# a few seconds, as a restart after an update takes, while the probe asks for sounds.
server_gone() {
    kill -KILL "$KIRANDEL_PULSE_PID"
    wait "$KIRANDEL_PULSE_PID" 2>/dev/null || true
    KIRANDEL_PULSE_PID=
    touch "$work/down"
}

# A new server on the same socket, recorded from its start; then the probe is told (until:$work/up).
server_back() {
    kirandel_sound_server_start "$work/server"
    kirandel_record_start "$work/recording.raw"
    touch "$work/up"
}

# restarted <wait before the kill> <probe steps...>: the probe's sounds with the server killed once the
# wait (a command) succeeds, and started again after the sounds asked meanwhile.
restarted() {
    local ready=$1
    shift
    kirandel_sound_server_start "$work/server"
    "$probe" script "$work/settings" "$@" >"$work/steps.log" &
    probe_pid=$!
    desktop_wait 20 $ready || fail "no sound before the server went away"
    sleep 1 # well into the sound, or the pause after it
    server_gone
    desktop_wait 20 step_done wave:tada.wav || fail "the sounds asked while the server was away did not return"
    sleep 4
    server_back
    timeout 30 tail --pid="$probe_pid" -f /dev/null || fail "the probe did not end"
    wait "$probe_pid" || fail "the probe failed"
    kirandel_record_stop
    cat "$work/steps.log"
    # While no server answers, a sound is given up within the melody's start limit, or returns at once.
    step_within melody:o5t24CC 0 3000
    step_within wave:tada.wav 0 200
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
lazy_first_sound)
    # The audio libraries are mapped from the first sound on, and that first sound is heard whole.
    kirandel_sound_server_start "$work/server"
    kirandel_record_start "$work/recording.raw"
    ms=$("$probe" lazy o5t24CCCCC)
    echo "blocked $ms ms"
    kirandel_record_stop
    "$probe" check-melody "$work/recording.raw" 5 523.25 72.9
    ;;
wave_one_at_a_time)
    # Ten long WAVE sounds started 0.1 s apart, then another: one plays at a time, the last one last.
    "$probe" write-tone "$work/settings/long.wav" 440 3000
    "$probe" write-tone "$work/settings/last.wav" 660 1500
    kirandel_sound_server_start "$work/server"
    kirandel_record_start "$work/recording.raw"
    steps=()
    for i in $(seq 10); do
        steps+=(wave:long.wav run:100)
    done
    "$probe" script "$work/settings" "${steps[@]}" wave:last.wav run:2200 >"$work/steps.log" &
    probe_pid=$!
    most=0
    while kill -0 "$probe_pid" 2>/dev/null; do
        playing=$(pactl list short sink-inputs | wc -l)
        ((playing > most)) && most=$playing
        sleep 0.05
    done
    wait "$probe_pid"
    kirandel_record_stop
    echo "at most $most sounds at once"
    if ((most != 1)); then
        echo "FAIL: expected one WAVE sound at a time"
        exit 1
    fi
    "$probe" check-last "$work/recording.raw" 660 440 1200
    ;;
wave_burst)
    # Eight WAVE sounds started at once, and the program ending then or up to a tenth of a second later,
    # fifty times: one sound's output is deleted while the next starts or the device closes, and
    # every run ends cleanly.
    kirandel_sound_server_start "$work/server"
    steps=()
    for i in $(seq 8); do
        steps+=(wave:tada.wav)
    done
    for ms in $(seq 0 2 98); do
        status=0
        "$probe" script "$work/settings" "${steps[@]}" "run:$ms" >/dev/null || status=$?
        if ((status != 0)); then
            echo "FAIL: the probe ended with status $status, run:$ms"
            exit 1
        fi
    done
    ;;
stalled_server)
    # The sound server stops answering (SIGSTOP) after a first sound and stays stopped 40 s. The
    # sounds meanwhile give up within the melody's start limit or return at once; after the resume
    # the next melody is heard, and the program ends at once, a thread held up inside the audio
    # libraries and all.
    kirandel_sound_server_start "$work/server"
    "$probe" script "$work/settings" melody:o5t24C run:1500 melody:o5t24CC wave:tada.wav run:41000 \
        melody:o5t24CCCCC >"$work/steps.log" &
    probe_pid=$!
    sleep 1
    kill -STOP "$KIRANDEL_PULSE_PID"
    sleep 40
    kill -CONT "$KIRANDEL_PULSE_PID"
    kirandel_record_start "$work/recording.raw"
    timeout 20 tail --pid="$probe_pid" -f /dev/null || { echo "FAIL: the probe did not end"; exit 1; }
    wait "$probe_pid"
    kirandel_record_stop
    cat "$work/steps.log"
    # Stalled: given up within the melody's start limit, or back at once.
    step_within melody:o5t24CC 0 3000
    step_within wave:tada.wav 0 200
    step_within melody:o5t24CCCCC 415 1500
    "$probe" check-melody "$work/recording.raw" 5 523.25 72.9
    ;;
stalled_before_first_sound)
    # The server stops answering before the first sound: looking up the default output waits through
    # the toolkit's connection attempts (30 s each), on the audio thread only. After the resume the
    # next melody is heard.
    kirandel_sound_server_start "$work/server"
    kill -STOP "$KIRANDEL_PULSE_PID"
    "$probe" script "$work/settings" melody:o5t24CC wave:tada.wav run:3000 melody:o5t24C run:42000 \
        melody:o5t24CCCCC >"$work/steps.log" &
    probe_pid=$!
    sleep 40
    kill -CONT "$KIRANDEL_PULSE_PID"
    kirandel_record_start "$work/recording.raw"
    timeout 30 tail --pid="$probe_pid" -f /dev/null || { echo "FAIL: the probe did not end"; exit 1; }
    wait "$probe_pid"
    kirandel_record_stop
    cat "$work/steps.log"
    step_within melody:o5t24CC 0 3000
    step_within wave:tada.wav 0 200
    step_within melody:o5t24C 0 3000
    step_within melody:o5t24CCCCC 415 1500
    "$probe" check-melody "$work/recording.raw" 5 523.25 72.9
    ;;
slow_first_answer)
    # The server answers the first sound 1.5 s late, as one on a busy machine may: the sound waits for
    # it and is heard whole. The server, stopped to be late, may leave a gap in it when it catches up
    # with its sink's time: all of the file is heard, and no shorter.
    kirandel_sound_server_start "$work/server"
    kirandel_record_start "$work/recording.raw"
    kill -STOP "$KIRANDEL_PULSE_PID"
    "$probe" script "$work/settings" wave:tada.wav run:5000 >"$work/steps.log" &
    probe_pid=$!
    desktop_wait 20 step_done wave:tada.wav || { kill -CONT "$KIRANDEL_PULSE_PID"; fail "the sound was not asked"; }
    sleep 1.5
    kill -CONT "$KIRANDEL_PULSE_PID"
    timeout 20 tail --pid="$probe_pid" -f /dev/null || fail "the probe did not end"
    wait "$probe_pid" || fail "the probe failed"
    kirandel_record_stop
    heard=$("$probe" check-wave "$work/recording.raw" "$sounds/tada.wav" || true)
    echo "$heard"
    awk '{ gsub(",", ""); exit !($2 >= $5 * 0.9 && $8 >= 0.95) }' <<<"$heard" || fail "not heard whole"
    ;;
restarted_between_sounds)
    # The server goes away between two sounds and comes back: the next sound is heard.
    restarted "step_done melody:o5t24C" melody:o5t24C until:"$work/down" melody:o5t24CC wave:tada.wav \
        until:"$work/up" melody:o5t24CCCCC
    step_within melody:o5t24CCCCC 415 1500
    "$probe" check-melody "$work/recording.raw" 5 523.25 72.9
    ;;
restarted_during_wave)
    # The server goes away while a WAVE sound plays (as an alarm's) and comes back: the next one is heard.
    "$probe" write-tone "$work/settings/long.wav" 440 4000
    cp "$sounds/tada.wav" "$work/settings/next.wav"
    restarted a_sound_plays wave:long.wav until:"$work/down" melody:o5t24CC wave:tada.wav until:"$work/up" \
        wave:next.wav run:2500
    "$probe" check-wave "$work/recording.raw" "$sounds/tada.wav"
    ;;
restarted_during_melody)
    # The server goes away while a melody of four seconds plays and comes back: the next one is heard.
    restarted a_sound_plays melody:t2CCCC until:"$work/down" melody:o5t24CC wave:tada.wav until:"$work/up" \
        melody:o5t24CCCCC
    step_within melody:o5t24CCCCC 415 1500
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
