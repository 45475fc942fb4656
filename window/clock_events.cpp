// The clock's alarms, chime and countdown wired to the window, the sound output and message boxes.
#include "clock_events.h"

#include "platform/dialogs/message_box.h"
#include "platform/sound/sound_output.h"
#include "window/clock_window.h"

#include <utility>

namespace kirandel {

void DesktopEventMessageBox::ShowEventMessage(std::string text, std::string caption) {
    platform::MessageBox(nullptr, text, caption, platform::MB_OK | platform::MB_ICONEXCLAMATION);
}

ClockEvents::ClockEvents(ClockWindow& window, std::unique_ptr<SoundDevice> sound,
                         std::unique_ptr<EventMessageBox> messages)
    : QObject(&window), window_(window), sound_(std::move(sound)), messages_(std::move(messages)) {}

ClockEvents::~ClockEvents() = default;

void ClockEvents::Check() {
    CheckEvents(state_, window_.Settings(), window_.Clock(), *sound_, *messages_);
}

void ClockEvents::PassOver() {
    PassOverEvents(state_, window_.Clock());
}

bool ClockEvents::ComposeCaption(ClockTextBuffer& text) {
    if (!state_.Countdown.Running) {
        return false;
    }
    ComposeTimerCaption(state_.Countdown.Deadline, window_.Clock(), text);
    return true;
}

bool ClockEvents::CountdownRunning() const {
    return state_.Countdown.Running;
}

void ClockEvents::StartCountdown(std::uint16_t minutes) {
    kirandel::StartCountdown(state_, minutes, window_.Clock());
    window_.TickEachSecond(); // its caption changes every second
}

void ClockEvents::StopCountdown() {
    state_.Countdown.Running = false;
    window_.TickEachSecond();
}

ClockEvents& EventsOf(ClockWindow& window) {
    if (auto* events = window.findChild<ClockEvents*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *events;
    }
    return *new ClockEvents(window,
                            std::make_unique<platform::SoundOutput>(window.SettingsFile().parent_path()),
                            std::make_unique<DesktopEventMessageBox>());
}

void AddEventHooks(ClockHooks& hooks) {
    hooks.CheckEvents = [](ClockWindow& window) { EventsOf(window).Check(); };
    hooks.PassOverEvents = [](ClockWindow& window) { EventsOf(window).PassOver(); };
    hooks.ComposeCountdownCaption = [](ClockWindow& window, ClockTextBuffer& text) {
        return EventsOf(window).ComposeCaption(text);
    };
}

} // namespace kirandel
