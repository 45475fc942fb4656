// Sounds play on a thread of their own: the audio sink needs a running event loop to be fed, and the
// caller of a melody blocks until it has been heard.
#include "sound_output.h"

#include "platform/text_codec.h"
#include "platform/wave_file.h"
#include "platform/wave_path.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace kirandel::platform {
namespace {

constexpr qint64 kSinkBufferUs = 500'000; // what the sound server holds ahead
constexpr qint64 kTailUs = 40'000;        // silence after a sound, so that stopping cuts nothing heard
constexpr qint64 kDrainGraceMs = kSinkBufferUs / 1000 + 500; // all handed over: heard by then at the latest
constexpr qint64 kStallGraceMs = 3000; // beyond a sound's length, before giving up on a stalled device
constexpr int kPollMs = 10;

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

// One sound on the audio thread: a sink fed from memory. It tells when its samples have been heard,
// and later, when the sink has surely played out, that it may be deleted; never cut short before.
class Playback {
public:
    Playback(const QAudioDevice& device, const QAudioFormat& format, QByteArray pcm, qint64 soundUs,
             std::function<void()> heard, std::function<void()> finished)
        : soundUs_(soundUs), limitMs_(soundUs / 1000 + kStallGraceMs), heard_(std::move(heard)),
          finished_(std::move(finished)), sink_(device, format) {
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
        QObject::connect(&poll_, &QTimer::timeout, &sink_, [this] { Poll(); });
        sinceStart_.start();
        sink_.start(&buffer_);
        poll_.start(kPollMs);
    }

    ~Playback() { sink_.stop(); }

    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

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
            finished_(); // last: the owner deletes this playback from here on
        }
    }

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
} // namespace

std::filesystem::path ProgramSoundsFolder() {
    const QString folder =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/kirandel/sounds");
    return QFile::encodeName(folder).toStdString();
}

// The thread and the playbacks on it. The public functions are called from the owner's thread.
class SoundOutput::AudioThread {
public:
    AudioThread() : context_(new QObject) {
        context_->moveToThread(&thread_);
        QObject::connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
        thread_.start();
    }

    ~AudioThread() {
        Run([this] { playing_.clear(); });
        thread_.quit();
        thread_.wait();
    }

    AudioThread(const AudioThread&) = delete;
    AudioThread& operator=(const AudioThread&) = delete;

    void StartMelody(QAudioDevice device, QAudioFormat format, QByteArray pcm, qint64 soundUs) {
        {
            const std::lock_guard lock(mutex_);
            melodyPlaying_ = true;
        }
        waitLimit_ = std::chrono::milliseconds(soundUs / 1000 + kStallGraceMs + kDrainGraceMs);
        Post([this, device = std::move(device), format, pcm = std::move(pcm), soundUs]() mutable {
            melodyId_ = Add(device, format, std::move(pcm), soundUs, [this] { MelodyEnded(); });
        });
    }

    void WaitMelody() {
        std::unique_lock lock(mutex_);
        melodyEnded_.wait_for(lock, waitLimit_, [this] { return !melodyPlaying_; });
    }

    // A melody that has been heard plays out its silent tail; one that has not is cut off.
    void StopMelody() {
        Run([this] {
            const auto it = playing_.find(melodyId_);
            if (it != playing_.end() && !it->second->Heard()) {
                playing_.erase(it);
            }
        });
        MelodyEnded();
    }

    // Plays the first of the files that decodes; nothing when none does.
    void PlayWave(QAudioDevice device, std::filesystem::path file, std::filesystem::path fallback) {
        Post([this, device = std::move(device), file = std::move(file), fallback = std::move(fallback)] {
            std::optional<WaveSound> sound = file.empty() ? std::nullopt : ReadWaveFile(file);
            if (!sound && !fallback.empty()) {
                sound = ReadWaveFile(fallback);
            }
            if (!sound) {
                return;
            }
            const QAudioFormat format = FormatOf(*sound);
            const qint64 soundUs = format.durationForFrames(static_cast<qint32>(sound->FrameCount()));
            QByteArray pcm = QByteArray::fromStdString(sound->Bytes);
            AppendSilence(pcm, format, kTailUs);
            Add(device, format, std::move(pcm), soundUs, [] {});
        });
    }

private:
    void Post(std::function<void()> work) {
        QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
    }

    void Run(std::function<void()> work) {
        QMetaObject::invokeMethod(context_, std::move(work), Qt::BlockingQueuedConnection);
    }

    // On the audio thread: starts a playback, deleted once it has finished.
    int Add(const QAudioDevice& device, const QAudioFormat& format, QByteArray pcm, qint64 soundUs,
            std::function<void()> heard) {
        const int id = ++lastId_;
        playing_[id] = std::make_unique<Playback>(device, format, std::move(pcm), soundUs, std::move(heard),
                                                  [this, id] { Post([this, id] { playing_.erase(id); }); });
        return id;
    }

    void MelodyEnded() {
        {
            const std::lock_guard lock(mutex_);
            melodyPlaying_ = false;
        }
        melodyEnded_.notify_all();
    }

    QThread thread_;
    QObject* context_; // lives on thread_ and is deleted there

    std::mutex mutex_;
    std::condition_variable melodyEnded_;
    bool melodyPlaying_ = false;
    std::chrono::milliseconds waitLimit_{0}; // owner's thread only

    // Audio thread only.
    int lastId_ = 0;
    int melodyId_ = 0;
    std::map<int, std::unique_ptr<Playback>> playing_;
};

SoundOutput::SoundOutput(std::filesystem::path settingsFolder, std::filesystem::path soundsFolder)
    : settingsFolder_(std::move(settingsFolder)), soundsFolder_(std::move(soundsFolder)) {}

SoundOutput::~SoundOutput() = default;

SoundOutput::AudioThread& SoundOutput::Audio() {
    if (!audio_) {
        audio_ = std::make_unique<AudioThread>();
    }
    return *audio_;
}

void SoundOutput::OpenSound() {
    queue_.clear();
}

void SoundOutput::SetVoiceNote(std::int16_t value, std::int16_t length) {
    queue_.push_back({value, length});
}

void SoundOutput::StartSound() {
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return;
    }
    QAudioFormat format;
    format.setSampleRate(kToneSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        format = device.preferredFormat();
    }
    RenderedTones tones = RenderTones(queue_, format.sampleRate());
    if (tones.Samples.empty()) {
        return;
    }
    const qint64 soundUs = format.durationForFrames(static_cast<qint32>(tones.Samples.size()));
    QByteArray pcm = Encode(tones.Samples, format);
    if (pcm.isEmpty()) {
        return;
    }
    AppendSilence(pcm, format, kTailUs);
    Audio().StartMelody(device, format, std::move(pcm), soundUs);
}

void SoundOutput::WaitSoundState() {
    if (audio_) {
        audio_->WaitMelody();
    }
}

void SoundOutput::StopSound() {
    if (audio_) {
        audio_->StopMelody();
    }
}

void SoundOutput::CloseSound() {
    queue_.clear();
}

void SoundOutput::PlayWave(const std::string& path) {
    const std::filesystem::path name = QFile::encodeName(FromCp932(path)).toStdString();
    std::filesystem::path file = FindWaveFile(name, settingsFolder_, soundsFolder_);
    std::filesystem::path fallback = FindWaveFile(kDefaultSoundName, {}, soundsFolder_);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        return;
    }
    Audio().PlayWave(device, std::move(file), std::move(fallback));
}

} // namespace kirandel::platform
