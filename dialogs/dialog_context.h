// What a configuration dialog reaches of the clock: handed to it by the window, so that no dialog
// depends on the window itself.
#pragma once

#include "core/time_source.h"
#include "platform/desktop/fonts.h"
#include "settings/clock_settings.h"
#include "sound_device/sound_device.h"

#include <cstdint>
#include <filesystem>

class QFont;
class QWidget;

namespace kirandel {

// The countdown as the timer dialog starts and stops it; the next paint shows the change.
class Countdown {
public:
    virtual ~Countdown() = default;
    virtual bool CountdownRunning() const = 0;
    virtual void StartCountdown(std::uint16_t minutes) = 0;
    virtual void StopCountdown() = 0;
};

// Everything refers to what the window holds, for as long as the dialog runs.
struct DialogContext {
    ClockSettings& settings;
    const TimeSource& clock;
    SoundDevice& sound;
    Countdown& countdown;
    // The installed face names (CP932) the font list offers.
    const platform::FontFamilyList& fontNames;
    // The font the clock text is drawn with now.
    const QFont& clockFont;
    // The clock window: the owner of the dialog, of its message boxes and of its help.
    QWidget* owner = nullptr;
    // Where the clock looks for a WAVE file given by a bare name: the settings folder, then the
    // program's sounds.
    std::filesystem::path settingsFolder;
    std::filesystem::path soundsFolder;
};

} // namespace kirandel
