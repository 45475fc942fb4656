# Sourced by the e2e tests: a private PulseAudio server with one null sink, whose monitor can be recorded.
# Nothing of the user's own sound setup is used or touched: the server, its socket and its state live
# in the folder given, and PULSE_SERVER points the programs started afterwards at it.

# kirandel_sound_server_start <folder>: starts the server; fails when it does not answer in 10 s.
kirandel_sound_server_start() {
    local folder=$1
    mkdir -p "$folder/runtime" "$folder/home" "$folder/state"
    chmod 700 "$folder/runtime"
    export XDG_RUNTIME_DIR="$folder/runtime" HOME="$folder/home"
    export PULSE_RUNTIME_PATH="$folder/runtime/pulse" PULSE_STATE_PATH="$folder/state"
    export PULSE_SERVER="unix:$folder/pulse.sock"
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    KIRANDEL_SINK=kirandel_test
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
        -L "module-null-sink sink_name=$KIRANDEL_SINK rate=48000 channels=1 norewinds=1" \
        -L "module-native-protocol-unix socket=$folder/pulse.sock auth-anonymous=1" \
        >"$folder/pulseaudio.log" 2>&1 &
    KIRANDEL_PULSE_PID=$!
    local tries
    for tries in $(seq 100); do
        if pactl info >/dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "the sound server did not start:" >&2
    cat "$folder/pulseaudio.log" >&2
    return 1
}

# kirandel_pipewire_server_start <folder>: the same on PipeWire, with its session manager and its
# PulseAudio server on a private session bus, and a null sink made the default (for measuring; the tests
# use PulseAudio itself).
kirandel_pipewire_server_start() {
    local folder=$1
    mkdir -p "$folder/runtime" "$folder/home" "$folder/state"
    chmod 700 "$folder/runtime"
    export XDG_RUNTIME_DIR="$folder/runtime" HOME="$folder/home" XDG_CONFIG_HOME="$folder/home/.config"
    export XDG_STATE_HOME="$folder/state" PIPEWIRE_RUNTIME_DIR="$folder/runtime"
    export PULSE_RUNTIME_PATH="$folder/runtime/pulse" PULSE_SERVER="unix:$folder/runtime/pulse/native"
    KIRANDEL_SINK=kirandel_test
    KIRANDEL_SERVER_PIDS=()
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$folder/bus" >/dev/null 2>&1 &
    KIRANDEL_SERVER_PIDS+=($!)
    local tries
    for tries in $(seq 50); do
        [[ -s $folder/bus ]] && break
        sleep 0.1
    done
    export DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$folder/bus")
    pipewire >"$folder/pipewire.log" 2>&1 &
    KIRANDEL_SERVER_PIDS+=($!)
    wireplumber >"$folder/wireplumber.log" 2>&1 &
    KIRANDEL_SERVER_PIDS+=($!)
    pipewire-pulse >"$folder/pipewire-pulse.log" 2>&1 &
    KIRANDEL_PULSE_PID=$!
    for tries in $(seq 100); do
        if pactl info >/dev/null 2>&1; then
            pactl load-module module-null-sink sink_name=$KIRANDEL_SINK rate=48000 channels=1 >/dev/null &&
                pactl set-default-sink $KIRANDEL_SINK && return 0
            break
        fi
        sleep 0.1
    done
    echo "the PipeWire sound server did not start:" >&2
    cat "$folder"/*.log >&2
    return 1
}

kirandel_sound_server_stop() {
    kirandel_record_stop
    if [[ -n ${KIRANDEL_PULSE_PID:-} ]]; then
        kill "$KIRANDEL_PULSE_PID" 2>/dev/null || true
        wait "$KIRANDEL_PULSE_PID" 2>/dev/null || true
        KIRANDEL_PULSE_PID=
    fi
    local pid
    for pid in ${KIRANDEL_SERVER_PIDS[@]+"${KIRANDEL_SERVER_PIDS[@]}"}; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    KIRANDEL_SERVER_PIDS=()
}

# kirandel_record_start <file>: records what the sink plays, raw 16-bit little-endian mono at 48 kHz.
kirandel_record_start() {
    parec -d "$KIRANDEL_SINK.monitor" --format=s16le --rate=48000 --channels=1 --latency-msec=20 >"$1" &
    KIRANDEL_RECORD_PID=$!
    sleep 0.5 # the recording stream is connected and running
}

kirandel_record_stop() {
    if [[ -n ${KIRANDEL_RECORD_PID:-} ]]; then
        sleep 0.3 # the tail reaches the monitor
        kill -INT "$KIRANDEL_RECORD_PID" 2>/dev/null || true
        wait "$KIRANDEL_RECORD_PID" 2>/dev/null || true
        KIRANDEL_RECORD_PID=
    fi
}
