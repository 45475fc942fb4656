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

kirandel_sound_server_stop() {
    kirandel_record_stop
    if [[ -n ${KIRANDEL_PULSE_PID:-} ]]; then
        kill "$KIRANDEL_PULSE_PID" 2>/dev/null || true
        wait "$KIRANDEL_PULSE_PID" 2>/dev/null || true
        KIRANDEL_PULSE_PID=
    fi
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
