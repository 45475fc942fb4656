// The clock's alarms, chime and countdown on the sound device and message boxes they were given.
#include "window/clock_events.h"

#include "platform/dialogs/message_box.h"

#include <utility>

namespace kirandel {

// Passes one shared event state, with the clock, sound device and message boxes, to the free
// functions that check events, so alarms, chime and countdown all work on the same state.
void DesktopEventMessageBox::ShowEventMessage(std::string text, std::string caption) {
    platform::MessageBox(nullptr, text, caption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

// The clock is held by reference and must outlive this object; Check dereferences both pointers
// untested, so neither may be null.
ClockEvents::ClockEvents(const TimeSource& clock, std::unique_ptr<SoundDevice> sound,
                         std::unique_ptr<EventMessageBox> messages)
    : clock_(clock), sound_(std::move(sound)), messages_(std::move(messages)) {}

ClockEvents::~ClockEvents() = default;

void ClockEvents::Check(const ClockSettings& settings) {
    CheckEvents(state_, settings, clock_, *sound_, *messages_);
}

void ClockEvents::PassOver() {
    PassOverEvents(state_, clock_);
}

bool ClockEvents::ComposeCaption(ClockTextBuffer& text) {
    // With no countdown running, `text` is left untouched.
    if (!state_.Countdown.Running) {
        return false;
    }
    ComposeTimerCaption(state_.Countdown.Deadline, clock_, text);
    return true;
}

bool ClockEvents::CountdownRunning() const {
    return state_.Countdown.Running;
}

void ClockEvents::StartCountdown(std::uint16_t minutes) {
    // Qualified, since the member of the same name hides the namespace's function.
    kirandel::StartCountdown(state_, minutes, clock_);
    emit CountdownChanged();
}

void ClockEvents::StopCountdown() {
    // Deadline keeps its old value; ComposeCaption reads it only while Running is set.
    state_.Countdown.Running = false;
    emit CountdownChanged();
}

} // namespace kirandel
