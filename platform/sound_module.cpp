// The sound module: every call into the audio system runs on an audio thread of its own. A thread
// that the sound server holds up (a stalled server leaves the toolkit waiting for good) is left
// behind, and the next sound starts on a fresh one, so a stall costs one sound and nothing else.
#include "platform/sound_backend.h"
#include "platform/sound_playbacks.h"
#include "platform/wave_file.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <QtGlobal>

#include <pulse/context.h>
#include <pulse/mainloop.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace kirandel::platform {
namespace {

constexpr qint64 kSinkBufferUs = 500'000; // what the sound server holds ahead
constexpr qint64 kTailUs = 40'000;        // silence after a sound, so that stopping cuts nothing heard
constexpr qint64 kDrainGraceMs = kSinkBufferUs / 1000 + 500; // all handed over: heard by then at the latest
constexpr qint64 kStallGraceMs = 3000; // beyond a sound's length, before giving up on a stalled device
constexpr int kPollMs = 10;
// One call into the audio system taking this long: the server does not answer, and the thread
// making it is left behind. A working server answers within milliseconds, a first connection too.
constexpr qint64 kStuckMs = 1500;
// How long a first connection to the sound server may take before the sound is given up.
constexpr int kServerCheckMs = 1000;
// At the end, how long a thread may take to stop its sounds.
constexpr int kStopWaitMs = 300;

qint64 NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Since when the audio thread has been inside a call into the audio system; read by the owner.
class CallWatch {
public:
    class Scope {
    public:
        explicit Scope(CallWatch& watch) : watch_(watch) {
            if (watch_.depth_++ == 0) {
                watch_.since_.store(NowMs());
            }
        }
        ~Scope() {
            if (--watch_.depth_ == 0) {
                watch_.since_.store(0);
            }
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CallWatch& watch_;
    };

    bool StuckFor(qint64 ms) const {
        const qint64 since = since_.load();
        return since != 0 && NowMs() - since > ms;
    }

private:
    std::atomic<qint64> since_{0};
    int depth_ = 0; // audio thread only
};

// Mono 16-bit samples in whatever format the device takes; empty for one we cannot write.
QByteArray Encode(const std::vector<std::int16_t>& samples, const QAudioFormat& format) {
    const int channels = format.channelCount();
    const int bytes = format.bytesPerSample();
    if (channels <= 0 || bytes <= 0) {
        return {};
    }
    QByteArray pcm(static_cast<qsizetype>(samples.size()) * channels * bytes, Qt::Uninitialized);
    char* out = pcm.data();
    for (const std::int16_t sample : samples) {
        for (int c = 0; c < channels; ++c) {
            switch (format.sampleFormat()) {
            case QAudioFormat::UInt8: {
                const auto value = static_cast<quint8>((sample >> 8) + 128);
                std::memcpy(out, &value, 1);
                break;
            }
            case QAudioFormat::Int16:
                std::memcpy(out, &sample, 2);
                break;
            case QAudioFormat::Int32: {
                const auto value = static_cast<qint32>(sample) * 65536;
                std::memcpy(out, &value, 4);
                break;
            }
            case QAudioFormat::Float: {
                const float value = static_cast<float>(sample) / 32768.0f;
                std::memcpy(out, &value, 4);
                break;
            }
            default:
                return {};
            }
            out += bytes;
        }
    }
    return pcm;
}

QAudioFormat FormatOf(const WaveSound& sound) {
    QAudioFormat format;
    format.setSampleRate(sound.SampleRate);
    format.setChannelCount(sound.Channels);
    switch (sound.Encoding) {
    case SampleEncoding::UInt8:
        format.setSampleFormat(QAudioFormat::UInt8);
        break;
    case SampleEncoding::Int16:
        format.setSampleFormat(QAudioFormat::Int16);
        break;
    case SampleEncoding::Int32:
        format.setSampleFormat(QAudioFormat::Int32);
        break;
    case SampleEncoding::Float32:
        format.setSampleFormat(QAudioFormat::Float);
        break;
    }
    return format;
}

// Silence in that format: zero, except for unsigned 8-bit samples.
void AppendSilence(QByteArray& pcm, const QAudioFormat& format, qint64 microseconds) {
    const qint32 bytes = format.bytesForDuration(microseconds);
    pcm.append(bytes, format.sampleFormat() == QAudioFormat::UInt8 ? '\x80' : '\0');
}

// Whether the sound server completes a connection within `limitMs`, on a connection of our own.
bool SoundServerAnswers(int limitMs) {
    pa_mainloop* loop = pa_mainloop_new();
    if (loop == nullptr) {
        return false;
    }
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "kirandel");
    bool answered = false;
    if (context != nullptr && pa_context_connect(context, nullptr, PA_CONTEXT_NOFLAGS, nullptr) >= 0) {
        const qint64 deadline = NowMs() + limitMs;
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            answered = state == PA_CONTEXT_READY;
            const qint64 left = deadline - NowMs();
            if (answered || !PA_CONTEXT_IS_GOOD(state) || left <= 0 ||
                pa_mainloop_prepare(loop, static_cast<int>(left * 1000)) < 0 || pa_mainloop_poll(loop) < 0 ||
                pa_mainloop_dispatch(loop) < 0) {
                break;
            }
        }
    }
    if (context != nullptr) {
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
    pa_mainloop_free(loop);
    return answered;
}

// The toolkit's audio, once started, stays connected to the server; but its first connection, when
// made to a server that does not answer, fails for the rest of the run. So it is started only once
// the server has answered us; until then each sound asks the server afresh.
std::atomic<bool> toolkitAudioStarted{false};

QAudioDevice DefaultOutput() {
    if (!toolkitAudioStarted.load()) {
        if (!SoundServerAnswers(kServerCheckMs)) {
            return {};
        }
        toolkitAudioStarted.store(true);
    }
    return QMediaDevices::defaultAudioOutput();
}

// One sound on the audio thread: a sink fed from memory. It tells when its samples have been heard,
// and later, when the sink has surely played out, that it may be stopped; never cut short before.
class Playback {
public:
    Playback(CallWatch& watch, const QAudioDevice& device, const QAudioFormat& format, QByteArray pcm,
             qint64 soundUs, std::function<void()> heard, std::function<void()> finished)
        : watch_(watch), soundUs_(soundUs), limitMs_(soundUs / 1000 + kStallGraceMs),
          heard_(std::move(heard)), finished_(std::move(finished)), sink_(device, format) {
        buffer_.setData(std::move(pcm));
        buffer_.open(QIODevice::ReadOnly);
        sink_.setBufferSize(format.bytesForDuration(kSinkBufferUs));
        QObject::connect(&sink_, &QAudioSink::stateChanged, &sink_, [this](QAudio::State state) {
            // Idle with data left is an underrun, not the end.
            if (state == QAudio::IdleState && buffer_.atEnd() && !drained_) {
                drained_ = true;
                sinceDrained_.start();
            }
        });
        QObject::connect(&poll_, &QTimer::timeout, &sink_, [this] {
            const CallWatch::Scope scope(watch_);
            Poll();
        });
        sinceStart_.start();
        sink_.start(&buffer_);
        poll_.start(kPollMs);
    }

    // Stopped by the set before it is deleted; deleting the sink then runs the thread's events.
    ~Playback() { Stop(); }

    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // Ends the sound at once; Poll runs no more.
    void Stop() {
        poll_.stop();
        const CallWatch::Scope scope(watch_);
        sink_.stop();
    }

    bool Heard() const { return !heard_; }

private:
    void Poll() {
        // A sink that could not start or failed plays nothing more: heard at once, no time taken.
        const bool failed = sink_.state() == QAudio::StoppedState;
        const bool drainedLongAgo = drained_ && sinceDrained_.elapsed() > kDrainGraceMs;
        const bool stalled = sinceStart_.elapsed() > limitMs_;
        // The sink's clock counts what the server has played, its latency taken off.
        if (heard_ && (failed || drainedLongAgo || stalled || sink_.processedUSecs() >= soundUs_)) {
            std::exchange(heard_, nullptr)();
        }
        if (failed || drainedLongAgo || stalled) {
            poll_.stop();
            finished_(); // last: the owner stops this playback and deletes it later
        }
    }

    CallWatch& watch_;
    const qint64 soundUs_;
    const qint64 limitMs_;
    std::function<void()> heard_;
    std::function<void()> finished_;
    QBuffer buffer_;
    QAudioSink sink_;
    QTimer poll_;
    bool drained_ = false;
    QElapsedTimer sinceDrained_;
    QElapsedTimer sinceStart_;
};

// The default output and the format the tones are rendered in there.
struct ToneOutput {
    QAudioDevice Device;
    QAudioFormat Format;
};

ToneOutput FindToneOutput() {
    ToneOutput output{DefaultOutput(), {}};
    output.Format.setSampleRate(kToneSampleRate);
    output.Format.setChannelCount(1);
    output.Format.setSampleFormat(QAudioFormat::Int16);
    if (!output.Device.isNull() && !output.Device.isFormatSupported(output.Format)) {
        output.Format = output.Device.preferredFormat();
    }
    return output;
}

// One audio thread and the playbacks on it. The public functions are called from the owner's
// thread and only post work; a thread left behind does none of what is still queued for it.
class AudioThread {
public:
    AudioThread() : context_(new QObject) {
        context_->moveToThread(&thread_);
        QObject::connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
        thread_.start();
    }

    ~AudioThread() = default; // only once the thread has finished

    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    // Held up inside the audio system: the server does not answer.
    bool Stuck() const { return watch_.StuckFor(kStuckMs); }
    bool Finished() const { return thread_.isFinished(); }

    // Stops the sounds and the thread; true when it has ended within `waitMs`. Every sink is deleted
    // on this thread, before it ends and before the toolkit's audio could be torn down.
    bool Stop(int waitMs) {
        leftBehind_.store(true);
        QMetaObject::invokeMethod(
            context_,
            [this] {
                playbacks_.RetireAll();
                playbacks_.Reap();
                thread_.quit();
            },
            Qt::QueuedConnection);
        return thread_.wait(QDeadlineTimer(waitMs));
    }

    void PlayTones(std::vector<Tone> tones, std::function<void()> started, std::function<void()> done) {
        Post(
            [this, tones = std::move(tones), started = std::move(started), done = std::move(done)]() mutable {
                const ToneOutput output = FindToneOutput();
                RenderedTones rendered;
                if (!output.Device.isNull()) {
                    rendered = RenderTones(tones, output.Format.sampleRate());
                }
                QByteArray pcm = Encode(rendered.Samples, output.Format);
                if (pcm.isEmpty()) {
                    started();
                    done();
                    return;
                }
                const qint64 soundUs =
                    output.Format.durationForFrames(static_cast<qint32>(rendered.Samples.size()));
                AppendSilence(pcm, output.Format, kTailUs);
                melodyId_ = Add(output.Device, output.Format, std::move(pcm), soundUs, std::move(done));
                started();
            });
    }

    // A melody that has been heard plays out its silent tail; one that has not is cut off.
    void StopTones() {
        Post([this] {
            const Playback* melody = playbacks_.Find(melodyId_);
            if (melody != nullptr && !melody->Heard()) {
                Retire(melodyId_);
            }
        });
    }

    void PlayWave(std::filesystem::path file, std::filesystem::path fallback) {
        Post([this, file = std::move(file), fallback = std::move(fallback)] {
            // One WAVE sound at a time: the one still playing ends, and its samples go, first.
            Retire(waveId_);
            std::optional<WaveSound> sound = file.empty() ? std::nullopt : ReadWaveFile(file);
            if (!sound && !fallback.empty()) {
                sound = ReadWaveFile(fallback);
            }
            if (!sound) {
                return;
            }
            const QAudioDevice device = DefaultOutput();
            if (device.isNull()) {
                return;
            }
            const QAudioFormat format = FormatOf(*sound);
            const qint64 soundUs = format.durationForFrames(static_cast<qint32>(sound->FrameCount()));
            QByteArray pcm = QByteArray::fromStdString(std::exchange(sound->Bytes, {}));
            AppendSilence(pcm, format, kTailUs);
            waveId_ = Add(device, format, std::move(pcm), soundUs, [] {});
        });
    }

private:
    // Work on the audio thread, watched while it runs; none once the thread has been left behind.
    void Post(std::function<void()> work) {
        QMetaObject::invokeMethod(
            context_,
            [this, work = std::move(work)] {
                if (leftBehind_.load()) {
                    return;
                }
                const CallWatch::Scope scope(watch_);
                work();
            },
            Qt::QueuedConnection);
    }

    // On the audio thread: starts a playback, retired once it has finished.
    int Add(const QAudioDevice& device, const QAudioFormat& format, QByteArray pcm, qint64 soundUs,
            std::function<void()> heard) {
        return playbacks_.Add([&](int id) {
            return std::make_unique<Playback>(watch_, device, format, std::move(pcm), soundUs,
                                              std::move(heard), [this, id] { Retire(id); });
        });
    }

    // On the audio thread: the playback stops now and is deleted from the loop, where none of our
    // work is half done.
    void Retire(int id) {
        if (playbacks_.Retire(id)) {
            QMetaObject::invokeMethod(
                context_, [this] { playbacks_.Reap(); }, Qt::QueuedConnection);
        }
    }

    QThread thread_;
    QObject* context_; // lives on thread_ and is deleted there
    CallWatch watch_;
    std::atomic<bool> leftBehind_{false};

    // Audio thread only.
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

    // A thread still held up by the server is not waited for, and what it uses is never freed.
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
    // The thread for the next sound: a fresh one when the last is held up.
    AudioThread& Current() {
        std::erase_if(leftBehind_,
                      [](const std::unique_ptr<AudioThread>& thread) { return thread->Finished(); });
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

extern "C" Q_DECL_EXPORT kirandel::platform::SoundBackend* kirandel_make_sound_backend() {
    return new kirandel::platform::ModuleBackend;
}
