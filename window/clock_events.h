// The clock's alarms, chime and countdown: the event-check state, the sound device and the event
// messages, kept beside the clock window and plugged into its hooks.
#pragma once

#include "core/display_text.h"
#include "dialogs/dialog_context.h"
#include "events/event_check.h"
#include "events/event_message_box.h"
#include "sound_device/sound_device.h"
#include "window/clock_hooks.h"

#include <QObject>

#include <cstdint>
#include <memory>
#include <string>

namespace kirandel {

class ClockWindow;

// Event messages as message boxes with no owner, an OK button and the exclamation icon. The box runs
// its own loop, so the clock keeps ticking while it is open.
class DesktopEventMessageBox final : public EventMessageBox {
public:
    void ShowEventMessage(std::string text, std::string caption) override;
};

// A child of the clock window, so it lives exactly as long as the window does.
class ClockEvents final : public QObject, public Countdown {
    Q_OBJECT
public:
    ClockEvents(ClockWindow& window, std::unique_ptr<SoundDevice> sound,
                std::unique_ptr<EventMessageBox> messages);
    ~ClockEvents() override;

    // CheckEvents with the window's settings and clock: after every paint.
    void Check();
    // PassOverEvents: the clock is shown again after being hidden.
    void PassOver();
    // The countdown caption into `text` while the countdown runs; false otherwise.
    bool ComposeCaption(ClockTextBuffer& text);

    // The timer dialog's OK and its stop button. The next paint shows the change.
    bool CountdownRunning() const override;
    void StartCountdown(std::uint16_t minutes) override;
    void StopCountdown() override;

    EventState& State() { return state_; }
    SoundDevice& Sound() { return *sound_; }

private:
    ClockWindow& window_;
    EventState state_;
    std::unique_ptr<SoundDevice> sound_;
    std::unique_ptr<EventMessageBox> messages_;
};

// The window's events; made at the first use with the desktop's sound output (WAVE names looked for
// beside the settings file first) and message boxes, unless a ClockEvents was made for it before.
ClockEvents& EventsOf(ClockWindow& window);

// Fills the CheckEvents, PassOverEvents and ComposeCountdownCaption hooks; the other hooks stay as they are.
void AddEventHooks(ClockHooks& hooks);

} // namespace kirandel
