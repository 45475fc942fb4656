// The clock's alarms, chime and countdown: the event-check state with the sound device and the event
// messages they sound and say through, built by the program's entry and handed to the window.
#pragma once

#include "core/display_text.h"
#include "core/time_source.h"
#include "dialogs/dialog_context.h"
#include "events/event_check.h"
#include "events/event_message_box.h"
#include "settings/clock_settings.h"
#include "sound_device/sound_device.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

namespace kirandel {

// Event messages as message boxes with no owner, an OK button and the exclamation icon. The box runs
// its own loop, so the clock keeps ticking while it is open.
class DesktopEventMessageBox final : public EventMessageBox {
public:
    void ShowEventMessage(std::string text, std::string caption) override;
};

// Also the countdown a dialog's context hands the timer dialog.
class ClockEvents : public QObject, public Countdown {
    Q_OBJECT
public:
    ClockEvents(const TimeSource& clock, std::unique_ptr<SoundDevice> sound,
                std::unique_ptr<EventMessageBox> messages);
    ~ClockEvents() override;

    // CheckEvents with the clock's settings: after every paint. Virtual, for a test that counts them.
    virtual void Check(const ClockSettings& settings);
    // PassOverEvents: the clock is shown again after being hidden.
    void PassOver();
    // The countdown caption into `text` while the countdown runs; false otherwise. Virtual, for a test
    // that shows a caption of its own.
    virtual bool ComposeCaption(ClockTextBuffer& text);

    // The timer dialog's OK and its stop button. The next paint shows the change.
    bool CountdownRunning() const override;
    void StartCountdown(std::uint16_t minutes) override;
    void StopCountdown() override;

    EventState& State() { return state_; }
    SoundDevice& Sound() { return *sound_; }

signals:
    // The countdown started or stopped: its caption changes every second, or the clock text is back.
    void CountdownChanged();

private:
    const TimeSource& clock_;
    EventState state_;
    std::unique_ptr<SoundDevice> sound_;
    std::unique_ptr<EventMessageBox> messages_;
};

} // namespace kirandel
