// Recording stand-ins for the sound device and the event message box, writing one shared log.
#pragma once

#include "events/event_message_box.h"
#include "sound_device/sound_device.h"

#include <functional>
#include <string>
#include <vector>

namespace kirandel::testing {

// What the sound device and the message box were asked, in order: "open", "note 61/24", "start",
// "wait", "stop", "close", "wave tada.wav", "message caption|text".
using CallLog = std::vector<std::string>;

class RecordingSoundDevice final : public SoundDevice {
public:
    explicit RecordingSoundDevice(CallLog& log) : log_(log) {}

    void OpenSound() override { log_.push_back("open"); }
    void SetVoiceNote(std::int16_t value, std::int16_t length) override {
        log_.push_back("note " + std::to_string(value) + "/" + std::to_string(length));
    }
    void StartSound() override { log_.push_back("start"); }
    void WaitSoundState() override { log_.push_back("wait"); }
    void StopSound() override { log_.push_back("stop"); }
    void CloseSound() override { log_.push_back("close"); }
    void PlayWave(const std::string& path) override { log_.push_back("wave " + path); }

private:
    CallLog& log_;
};

class RecordingMessageBox final : public EventMessageBox {
public:
    explicit RecordingMessageBox(CallLog& log) : log_(log) {}

    // Runs while a box is "open", as the clock's ticks run inside a real one.
    std::function<void()> WhileOpen;

    void ShowEventMessage(std::string text, std::string caption) override {
        log_.push_back("message " + caption + "|" + text);
        if (WhileOpen) {
            WhileOpen();
        }
    }

private:
    CallLog& log_;
};

} // namespace kirandel::testing
