// The sound module: every sound is a stream of our own on the sound server (PulseAudio, or PipeWire
// serving the same protocol), made and fed by an audio thread with a libpulse loop of its own. The
// thread's connection to the server is made at the first sound and again at the next sound after it
// has failed, so a server that went away and came back is found again by itself. A call into libpulse
// that holds its thread up (none should: its sockets never block) leaves the thread behind, and the
// next sound starts on a fresh one, so a stall costs one sound and nothing else.
#include "platform/sound/sound_backend.h"
#include "platform/sound/sound_playbacks.h"
#include "platform/sound/wave_file.h"

#include <pulse/channelmap.h>
#include <pulse/context.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/sample.h>
#include <pulse/stream.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kirandel::platform {
namespace {

constexpr std::int64_t kStreamBufferUs = 250'000; // what the server holds ahead of what it plays
constexpr std::int64_t kTailUs = 40'000; // silence after a sound, so that stopping cuts nothing heard
// How long the server may take to answer a sound, the connection and the stream's creation together,
// before the sound is given up. A working server answers within milliseconds, a first connection too,
// but one on a busy machine may take a second or more: as long as a playing sound may stall.
constexpr std::int64_t kAnswerMs = 3000;
constexpr std::int64_t kStallGraceMs = 3000; // beyond a sound's length, before giving up on a stalled server
constexpr int kPollUs = 10'000;              // how often a playing sound is looked at
// One call into libpulse taking this long: the thread making it is left behind.
constexpr std::int64_t kStuckMs = 1500;
// At the end, how long a thread may take to stop its sounds.
constexpr int kStopWaitMs = 300;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Since when the audio thread has been inside a call into libpulse or our work; read by the owner. The
// thread's scopes follow one another, none inside another.
class CallWatch {
public:
    class Scope {
    public:
        explicit Scope(CallWatch& watch) : watch_(watch) { watch_.since_.store(NowMs()); }
        ~Scope() { watch_.since_.store(0); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CallWatch& watch_;
    };

    bool StuckFor(std::int64_t ms) const {
        const std::int64_t since = since_.load();
        return since != 0 && NowMs() - since > ms;
    }

private:
    std::atomic<std::int64_t> since_{0};
};

// A sound as the server takes it: interleaved samples with a silent tail, and how long they sound.
struct Sound {
    pa_sample_spec Format{};
    pa_channel_map Map{};
    std::string Pcm;
    std::int64_t SoundUs = 0; // the tail left out
};

// Silence in that format: zero, except for unsigned 8-bit samples.
void AppendSilence(Sound& sound) {
    const std::size_t bytes = pa_usec_to_bytes(static_cast<pa_usec_t>(kTailUs), &sound.Format);
    sound.Pcm.append(bytes, sound.Format.format == PA_SAMPLE_U8 ? '\x80' : '\0');
}

std::optional<Sound> ToneSound(const std::vector<Tone>& tones) {
    const RenderedTones rendered = RenderTones(tones, kToneSampleRate);
    if (rendered.Samples.empty()) {
        return std::nullopt;
    }
    Sound sound;
    sound.Format = {PA_SAMPLE_S16NE, static_cast<std::uint32_t>(kToneSampleRate), 1};
    pa_channel_map_init_mono(&sound.Map);
    sound.Pcm.resize(rendered.Samples.size() * sizeof(std::int16_t));
    std::memcpy(sound.Pcm.data(), rendered.Samples.data(), sound.Pcm.size());
    sound.SoundUs = static_cast<std::int64_t>(pa_bytes_to_usec(sound.Pcm.size(), &sound.Format));
    AppendSilence(sound);
    return sound;
}

// Empty for a format or layout the server cannot take.
std::optional<Sound> WaveFileSound(WaveSound wave) {
    Sound sound;
    switch (wave.Encoding) {
    case SampleEncoding::UInt8:
        sound.Format.format = PA_SAMPLE_U8;
        break;
    case SampleEncoding::Int16:
        sound.Format.format = PA_SAMPLE_S16LE;
        break;
    case SampleEncoding::Int32:
        sound.Format.format = PA_SAMPLE_S32LE;
        break;
    case SampleEncoding::Float32:
        sound.Format.format = PA_SAMPLE_FLOAT32LE;
        break;
    }
    sound.Format.rate = static_cast<std::uint32_t>(wave.SampleRate);
    sound.Format.channels = static_cast<std::uint8_t>(std::clamp(wave.Channels, 0, 255));
    if (wave.Channels > static_cast<int>(PA_CHANNELS_MAX) || !pa_sample_spec_valid(&sound.Format) ||
        pa_channel_map_init_auto(&sound.Map, sound.Format.channels, PA_CHANNEL_MAP_WAVEEX) == nullptr) {
        return std::nullopt;
    }
    sound.Pcm = std::move(wave.Bytes);
    sound.Pcm.resize(sound.Pcm.size() - sound.Pcm.size() % pa_frame_size(&sound.Format));
    sound.SoundUs = static_cast<std::int64_t>(pa_bytes_to_usec(sound.Pcm.size(), &sound.Format));
    AppendSilence(sound);
    return sound;
}

// One sound on the audio thread: a stream fed from memory. The stream's callbacks only note what
// happened; the thread's turn after them decides, so nothing is ended from inside libpulse.
class Playback {
public:
    // How a turn left it.
    enum class Outcome {
        Going,        // waiting for the server, or playing
        Done,         // heard, or failed: nothing more to play
        ServerSilent, // the server did not answer in time, or stopped taking samples
    };

    Playback(Sound sound, std::function<void()> started, std::function<void()> heard)
        : sound_(std::move(sound)), started_(std::move(started)), heard_(std::move(heard)),
          requestedMs_(NowMs()) {}

    ~Playback() { Stop(); }

    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // The connection it waits for: a sound is bound to the attempt it first saw, and gives up with it.
    int Attempt() const { return attempt_; }
    void Bind(int attempt) { attempt_ = attempt; }

    bool Heard() const { return !heard_; }

    // One turn of the thread: the stream made on a ready connection (null while there is none yet),
    // fed, and looked at.
    Outcome Turn(pa_context* ready, std::int64_t now) {
        if (stream_ == nullptr) {
            if (ready == nullptr) {
                return now - requestedMs_ > kAnswerMs ? Outcome::ServerSilent : Outcome::Going;
            }
            if (!Connect(ready)) {
                return Outcome::Done;
            }
        }
        const pa_stream_state_t state = pa_stream_get_state(stream_);
        if (!PA_STREAM_IS_GOOD(state)) {
            return Outcome::Done;
        }
        if (state != PA_STREAM_READY) {
            return now - requestedMs_ > kAnswerMs ? Outcome::ServerSilent : Outcome::Going;
        }
        if (readyMs_ == 0) {
            readyMs_ = now;
            std::exchange(started_, nullptr)();
        }
        Feed();
        if (written_ == sound_.Pcm.size() && drain_ == nullptr) {
            // A sound shorter than the server's start level starts all the same.
            if (pa_operation* trigger = pa_stream_trigger(stream_, nullptr, nullptr)) {
                pa_operation_unref(trigger);
            }
            drain_ = pa_stream_drain(stream_, &Playback::OnDrained, this);
        }
        // The stream's clock counts what the server has played, its latency taken off; some servers'
        // clocks run a little ahead of the device, so it is to pass half the silent tail too. And no sound
        // has been heard before its length has passed since its stream was ready.
        pa_usec_t played = 0;
        const bool playedOut =
            drained_ || (pa_stream_get_time(stream_, &played) == 0 &&
                         static_cast<std::int64_t>(played) >= sound_.SoundUs + kTailUs / 2);
        if (heard_ && playedOut && (now - readyMs_) * 1000 >= sound_.SoundUs) {
            std::exchange(heard_, nullptr)();
        }
        if (drained_) {
            return Outcome::Done;
        }
        return now - readyMs_ > sound_.SoundUs / 1000 + kStallGraceMs ? Outcome::ServerSilent
                                                                      : Outcome::Going;
    }

    // Given up: what its owner still waits for comes now, `started` first.
    void GiveUp() {
        if (started_) {
            std::exchange(started_, nullptr)();
        }
        if (heard_) {
            std::exchange(heard_, nullptr)();
        }
    }

    // Ends the sound at once, the samples still held by the server with it; no callback comes after it.
    void Stop() {
        if (drain_ != nullptr) {
            pa_operation_cancel(drain_);
            pa_operation_unref(drain_);
            drain_ = nullptr;
        }
        if (stream_ != nullptr) {
            pa_stream_set_write_callback(stream_, nullptr, nullptr);
            pa_stream_disconnect(stream_);
            pa_stream_unref(stream_);
            stream_ = nullptr;
        }
    }

private:
    bool Connect(pa_context* context) {
        stream_ = pa_stream_new(context, "kirandel", &sound_.Format, &sound_.Map);
        if (stream_ == nullptr) {
            return false;
        }
        pa_stream_set_write_callback(stream_, &Playback::OnWrite, this);
        pa_buffer_attr buffer{};
        buffer.maxlength = static_cast<std::uint32_t>(-1);
        buffer.tlength = static_cast<std::uint32_t>(pa_usec_to_bytes(kStreamBufferUs, &sound_.Format));
        buffer.prebuf = static_cast<std::uint32_t>(-1);
        buffer.minreq = static_cast<std::uint32_t>(-1);
        buffer.fragsize = static_cast<std::uint32_t>(-1);
        const auto flags = static_cast<pa_stream_flags_t>(
            PA_STREAM_INTERPOLATE_TIMING | PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_ADJUST_LATENCY);
        return pa_stream_connect_playback(stream_, nullptr, &buffer, flags, nullptr, nullptr) == 0;
    }

    // As much as the server asks for: the first samples go as soon as the stream is ready.
    void Feed() {
        if (stream_ == nullptr || pa_stream_get_state(stream_) != PA_STREAM_READY) {
            return;
        }
        const std::size_t wanted = pa_stream_writable_size(stream_);
        if (wanted == static_cast<std::size_t>(-1)) {
            return;
        }
        const std::size_t count = std::min(wanted, sound_.Pcm.size() - written_);
        if (count > 0 && pa_stream_write(stream_, sound_.Pcm.data() + written_, count, nullptr, 0,
                                         PA_SEEK_RELATIVE) == 0) {
            written_ += count;
        }
    }

    static void OnWrite(pa_stream* /*stream*/, std::size_t /*bytes*/, void* self) {
        static_cast<Playback*>(self)->Feed();
    }

    static void OnDrained(pa_stream* /*stream*/, int success, void* self) {
        auto* playback = static_cast<Playback*>(self);
        playback->drained_ = success != 0;
    }

    Sound sound_;
    std::function<void()> started_;
    std::function<void()> heard_;
    const std::int64_t requestedMs_;
    std::int64_t readyMs_ = 0;
    int attempt_ = 0;
    pa_stream* stream_ = nullptr;
    pa_operation* drain_ = nullptr;
    std::size_t written_ = 0;
    bool drained_ = false;
};

// One audio thread: its libpulse loop, its connection to the server and the playbacks on it. The public
// functions are called from the owner's thread and only post work; a thread left behind does none of
// what is still queued for it.
class AudioThread {
public:
    AudioThread() : loop_(pa_mainloop_new()) {
        if (loop_ != nullptr) {
            thread_ = std::thread([this] { Run(); });
        }
    }

    // Only once the thread has finished.
    ~AudioThread() {
        if (thread_.joinable()) {
            thread_.join();
        }
        if (loop_ != nullptr) {
            pa_mainloop_free(loop_);
        }
    }

    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    // Held up inside a call: the thread is of no more use.
    bool Stuck() const { return loop_ == nullptr || watch_.StuckFor(kStuckMs); }

    bool Finished() const {
        const std::lock_guard lock(mutex_);
        return finished_ || loop_ == nullptr;
    }

    // Stops the sounds and the thread; true when it has ended within `waitMs`.
    bool Stop(int waitMs) {
        if (loop_ == nullptr) {
            return true;
        }
        std::unique_lock lock(mutex_);
        quit_ = true;
        work_.clear();
        lock.unlock();
        pa_mainloop_wakeup(loop_);
        lock.lock();
        return ended_.wait_for(lock, std::chrono::milliseconds(waitMs), [this] { return finished_; });
    }

    void PlayTones(std::vector<Tone> tones, std::function<void()> started, std::function<void()> done) {
        Post(
            [this, tones = std::move(tones), started = std::move(started), done = std::move(done)]() mutable {
                std::optional<Sound> sound = ToneSound(tones);
                if (!sound) {
                    started();
                    done();
                    return;
                }
                melodyId_ = Add(std::move(*sound), std::move(started), std::move(done));
            });
    }

    // A melody that has been heard plays out its silent tail; one that has not is cut off.
    void StopTones() {
        Post([this] {
            const Playback* melody = playbacks_.Find(melodyId_);
            if (melody != nullptr && !melody->Heard()) {
                playbacks_.Retire(melodyId_);
            }
        });
    }

    void PlayWave(std::filesystem::path file, std::filesystem::path fallback) {
        Post([this, file = std::move(file), fallback = std::move(fallback)] {
            // One WAVE sound at a time: the one still playing ends, and its samples go, first.
            playbacks_.Retire(waveId_);
            std::optional<WaveSound> wave = file.empty() ? std::nullopt : ReadWaveFile(file);
            if (!wave && !fallback.empty()) {
                wave = ReadWaveFile(fallback);
            }
            std::optional<Sound> sound = wave ? WaveFileSound(std::move(*wave)) : std::nullopt;
            if (sound) {
                waveId_ = Add(
                    std::move(*sound), [] {}, [] {});
            }
        });
    }

private:
    void Post(std::function<void()> work) {
        if (loop_ == nullptr) {
            return;
        }
        {
            const std::lock_guard lock(mutex_);
            work_.push_back(std::move(work));
        }
        pa_mainloop_wakeup(loop_);
    }

    // The thread: the owner's work, then a turn over the connection and the playbacks, then libpulse's
    // events; it sleeps in between, waking every few milliseconds only while something plays.
    void Run() {
        for (;;) {
            std::vector<std::function<void()>> work;
            bool quit = false;
            {
                const std::lock_guard lock(mutex_);
                work.swap(work_);
                quit = quit_;
            }
            if (quit) {
                break;
            }
            {
                const CallWatch::Scope scope(watch_);
                for (std::function<void()>& item : work) {
                    if (Quitting()) {
                        break;
                    }
                    item();
                }
                Turn();
            }
            if (pa_mainloop_prepare(loop_, playbacks_.Empty() ? -1 : kPollUs) < 0 ||
                pa_mainloop_poll(loop_) < 0) {
                break;
            }
            const CallWatch::Scope scope(watch_);
            if (pa_mainloop_dispatch(loop_) < 0) {
                break;
            }
        }
        {
            const CallWatch::Scope scope(watch_);
            playbacks_.RetireAll();
            playbacks_.Reap();
            Disconnect();
        }
        const std::lock_guard lock(mutex_);
        finished_ = true;
        ended_.notify_all();
    }

    bool Quitting() const {
        const std::lock_guard lock(mutex_);
        return quit_;
    }

    int Add(Sound sound, std::function<void()> started, std::function<void()> heard) {
        return playbacks_.Add([&](int /*id*/) {
            return std::make_unique<Playback>(std::move(sound), std::move(started), std::move(heard));
        });
    }

    // The connection and the playbacks after whatever happened. A connection that has failed takes the
    // sounds that waited on it along; the next sound connects afresh, so a server that went away and
    // came back is found again. One that has not answered is kept only while a sound waits for it.
    void Turn() {
        playbacks_.Reap();
        if (context_ != nullptr && !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) {
            GiveUpAttempt();
        }
        const std::vector<int> ids = playbacks_.Ids();
        for (const int id : ids) {
            Playback* playback = playbacks_.Find(id);
            if (playback->Attempt() == 0) {
                if (context_ == nullptr) {
                    Connect();
                }
                playback->Bind(attempt_);
            }
        }
        pa_context* ready =
            context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY ? context_ : nullptr;
        bool silent = false;
        const std::int64_t now = NowMs();
        for (const int id : ids) {
            Playback* playback = playbacks_.Find(id);
            if (playback == nullptr) {
                continue;
            }
            const Playback::Outcome outcome = playback->Attempt() == attempt_ && context_ != nullptr
                                                  ? playback->Turn(ready, now)
                                                  : Playback::Outcome::Done;
            if (outcome != Playback::Outcome::Going) {
                playback->GiveUp();
                playbacks_.Retire(id);
                silent = silent || outcome == Playback::Outcome::ServerSilent;
            }
        }
        if (silent || (ready == nullptr && playbacks_.Ids().empty())) {
            GiveUpAttempt();
        }
    }

    void Connect() {
        ++attempt_;
        context_ = pa_context_new(pa_mainloop_get_api(loop_), "kirandel");
        if (context_ != nullptr && pa_context_connect(context_, nullptr, PA_CONTEXT_NOFLAGS, nullptr) < 0) {
            pa_context_unref(context_);
            context_ = nullptr;
        }
    }

    // The sounds on this connection end now, then the connection.
    void GiveUpAttempt() {
        for (const int id : playbacks_.Ids()) {
            Playback* playback = playbacks_.Find(id);
            if (playback->Attempt() == attempt_) {
                playback->GiveUp();
                playbacks_.Retire(id);
            }
        }
        Disconnect();
    }

    void Disconnect() {
        if (context_ != nullptr) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
            context_ = nullptr;
        }
    }

    pa_mainloop* const loop_;
    std::thread thread_;
    CallWatch watch_;

    mutable std::mutex mutex_;
    std::condition_variable ended_;
    std::vector<std::function<void()>> work_;
    bool quit_ = false;
    bool finished_ = false;

    // Audio thread only.
    pa_context* context_ = nullptr;
    int attempt_ = 0; // of the connection in context_
    int melodyId_ = 0;
    int waveId_ = 0;
    PlaybackSet<Playback> playbacks_; // empty once the thread has finished
};

class ModuleBackend final : public SoundBackend {
public:
    ModuleBackend() = default;

    ~ModuleBackend() override { Close(); }

    ModuleBackend(const ModuleBackend&) = delete;
    ModuleBackend& operator=(const ModuleBackend&) = delete;

    void PlayTones(std::vector<Tone> tones, std::function<void()> started,
                   std::function<void()> done) override {
        Current().PlayTones(std::move(tones), std::move(started), std::move(done));
    }

    void StopTones() override {
        if (current_) {
            current_->StopTones();
        }
    }

    void PlayWave(std::filesystem::path file, std::filesystem::path fallback) override {
        Current().PlayWave(std::move(file), std::move(fallback));
    }

    // A thread still held up is not waited for, and what it uses is never freed.
    bool Close() override {
        if (current_ && !current_->Stop(kStopWaitMs)) {
            leftBehind_.push_back(std::move(current_));
        }
        current_.reset();
        bool allEnded = true;
        for (std::unique_ptr<AudioThread>& thread : leftBehind_) {
            if (!thread->Finished()) {
                (void)thread.release();
                allEnded = false;
            }
        }
        leftBehind_.clear();
        return allEnded;
    }

private:
    // The thread for the next sound: a fresh one when the last is held up or has ended.
    AudioThread& Current() {
        std::erase_if(leftBehind_,
                      [](const std::unique_ptr<AudioThread>& thread) { return thread->Finished(); });
        if (current_ && current_->Finished()) {
            current_.reset();
        }
        if (current_ && current_->Stuck()) {
            current_->Stop(0);
            leftBehind_.push_back(std::move(current_));
        }
        if (!current_) {
            current_ = std::make_unique<AudioThread>();
        }
        return *current_;
    }

    std::unique_ptr<AudioThread> current_;
    std::vector<std::unique_ptr<AudioThread>> leftBehind_; // deleted once their threads have ended
};

} // namespace
} // namespace kirandel::platform

extern "C" __attribute__((visibility("default"))) kirandel::platform::SoundBackend*
kirandel_make_sound_backend() {
    return new kirandel::platform::ModuleBackend;
}
