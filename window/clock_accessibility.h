// What a screen reader reads of the clock window: the line it shows (the countdown's caption while
// that runs) as the window's name and text, told when it changes.
#pragma once

#include "core/time_source.h"
#include "window/clock_state.h"

#include <QAccessible>
#include <QString>

#include <string>

class QWidget;

namespace kirandel {

class ClockEvents;

// Follows whether an assistive technology listens, and gives the clock window its interface. While
// one listens, a paint composes the line and tells of a new one: once a minute, or every second
// that the window paints itself with seconds shown or the countdown running (a query between paints
// composes the line afresh). While none listens, a paint only tests a flag.
class ClockAccessibility final : public QAccessible::ActivationObserver {
public:
    // For the clock window, its state, clock and events; each outlives it.
    ClockAccessibility(QWidget& window, const ClockState& state, const TimeSource& clock,
                       ClockEvents& events);
    ~ClockAccessibility() override;
    ClockAccessibility(const ClockAccessibility&) = delete;
    ClockAccessibility& operator=(const ClockAccessibility&) = delete;

    void accessibilityActiveChanged(bool active) override;

    // After every paint of the window.
    void Painted() {
        if (active_) {
            Announce();
        }
    }

    // The line as a screen reader gets it, composed now: the countdown's caption while the countdown
    // runs, else the clock text with its colon, the text the clipboard gets.
    QString Line() const;

    // The line last told, and how many new lines were told.
    const QString& Announced() const { return announced_; }
    int Announcements() const { return announcements_; }

private:
    void Announce();

    QWidget& window_;
    const ClockState& state_;
    const TimeSource& clock_;
    ClockEvents& events_;
    bool active_ = false;
    std::string announcedBytes_; // CP932, compared before anything is converted
    QString announced_;
    int announcements_ = 0;
};

} // namespace kirandel
