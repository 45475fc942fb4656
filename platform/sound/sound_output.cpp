// The voice's queue, the WAVE search and the wait for a melody; the sounds themselves are made by the
// sound module, opened at the first sound so that a clock that never sounds never maps the audio
// libraries.
#include "platform/sound/sound_output.h"

#include "platform/sound/wave_path.h"
#include "platform/text_codec.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLibrary>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <utility>

namespace kirandel::platform {
namespace {

// A melody whose output has not started by then is given up: the sound server does not answer.
constexpr int kStartLimitMs = 2000;
// Beyond a melody's length: the module's own allowance for a stalled server, and a margin.
constexpr int kWaitGraceMs = 5000;

std::atomic<bool> moduleLoaded{false};

QString ProgramFolderPath(const char* relative) {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/" + QString::fromLatin1(relative));
}

} // namespace

std::filesystem::path ProgramSoundsFolder() {
    return QFile::encodeName(ProgramFolderPath("../share/kirandel/sounds")).toStdString();
}

std::filesystem::path ProgramSoundModule() {
    return QFile::encodeName(ProgramFolderPath("../lib/kirandel/kirandel-sound.so")).toStdString();
}

std::unique_ptr<SoundBackend> LoadSoundModule(const std::filesystem::path& module) {
    // Never unloaded: an audio thread left behind by a stalled server may still run its code.
    QLibrary library(QFile::decodeName(module.c_str()));
    const auto make = reinterpret_cast<MakeSoundBackendFunction>(library.resolve(kMakeSoundBackendName));
    if (make == nullptr) {
        std::fprintf(stderr, "kirandel: no sound: %s\n", library.errorString().toLocal8Bit().constData());
        return nullptr;
    }
    moduleLoaded.store(true);
    return std::unique_ptr<SoundBackend>(make());
}

// What the audio thread reports of the melody last started; the owner waits on it.
struct SoundOutput::Melody {
    std::mutex Mutex;
    bool Started = false;
    bool Done = false;
    QEventLoop* Waiting = nullptr; // the owner's loop while it waits

    void End() {
        const std::lock_guard lock(Mutex);
        Done = true;
        if (Waiting != nullptr) {
            QMetaObject::invokeMethod(Waiting, &QEventLoop::quit, Qt::QueuedConnection);
        }
    }
};

SoundOutput::SoundOutput(std::filesystem::path settingsFolder, std::filesystem::path soundsFolder,
                         BackendLoader loader)
    : settingsFolder_(std::move(settingsFolder)), soundsFolder_(std::move(soundsFolder)),
      loader_(std::move(loader)) {}

SoundOutput::~SoundOutput() {
    if (backend_) {
        // A thread held up by a stalled server is left running; the exit skips the audio teardown anyway.
        (void)backend_->Close();
    }
}

bool AudioTeardownUnsafe() {
    return moduleLoaded.load();
}

SoundBackend* SoundOutput::Backend() {
    if (!loaded_) {
        loaded_ = true;
        backend_ = loader_();
    }
    return backend_.get();
}

void SoundOutput::OpenSound() {
    queue_.clear();
}

void SoundOutput::SetVoiceNote(std::int16_t value, std::int16_t length) {
    queue_.push_back({value, length});
}

void SoundOutput::StartSound() {
    melody_.reset();
    double seconds = 0;
    for (const Tone tone : queue_) {
        if (IsPlayableTone(tone)) {
            seconds += ToneSeconds(tone.Length);
        }
    }
    SoundBackend* backend = seconds > 0 ? Backend() : nullptr;
    if (backend == nullptr) {
        return;
    }
    auto melody = std::make_shared<Melody>();
    melody_ = melody;
    waitLimitMs_ = static_cast<int>(seconds * 1000) + kWaitGraceMs;
    backend->PlayTones(
        queue_,
        [melody] {
            const std::lock_guard lock(melody->Mutex);
            melody->Started = true;
        },
        [melody] { melody->End(); });
}

void SoundOutput::WaitSoundState() {
    const std::shared_ptr<Melody> melody = melody_;
    if (!melody) {
        return;
    }
    QEventLoop loop;
    {
        const std::lock_guard lock(melody->Mutex);
        if (melody->Done) {
            return;
        }
        melody->Waiting = &loop;
    }
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(waitLimitMs_);
    QTimer startLimit;
    startLimit.setSingleShot(true);
    QObject::connect(&startLimit, &QTimer::timeout, &loop, [&] {
        const std::lock_guard lock(melody->Mutex);
        if (!melody->Started) {
            loop.quit();
        }
    });
    startLimit.start(kStartLimitMs);
    // The clock ticks and paints on; clicks and keys wait until the melody is over.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    const std::lock_guard lock(melody->Mutex);
    melody->Waiting = nullptr;
}

void SoundOutput::StopSound() {
    if (melody_ && backend_) {
        backend_->StopTones();
    }
    melody_.reset();
}

void SoundOutput::CloseSound() {
    queue_.clear();
}

void SoundOutput::PlayWave(const std::string& path) {
    const std::filesystem::path name = QFile::encodeName(FromCp932(path)).toStdString();
    std::filesystem::path file = FindWaveFile(name, settingsFolder_, soundsFolder_);
    std::filesystem::path fallback = FindWaveFile(kDefaultSoundName, {}, soundsFolder_);
    if (SoundBackend* backend = Backend()) {
        backend->PlayWave(std::move(file), std::move(fallback));
    }
}

} // namespace kirandel::platform
