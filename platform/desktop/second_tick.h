// The clock's tick: a timer that fires just after the system clock's whole seconds.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace kirandel::platform {

// How long after each whole second the tick fires, in microseconds: the timer runs on the wall
// clock itself, so the second has turned when it fires; this only keeps a reader of another clock
// from seeing the old second.
inline constexpr std::int64_t kTickLateUs = 250;

// Microseconds from the wall-clock instant `nowUs` (since 1970) to the tick of a period: the
// period's count of whole-second boundaries ahead (one for 1000 ms, five for 5000 ms), plus
// kTickLateUs.
std::int64_t MicrosecondsToTick(std::int64_t nowUs, int periodMs);

// The wall clock in microseconds since 1970.
std::int64_t WallClockUs();
// Arms a CLOCK_REALTIME timerfd for the wall-clock instant `atUs`, absolute, ended by a clock change.
void ArmWallClockTimer(int timerFd, std::int64_t atUs);

// Re-armed from the wall clock at every tick, so that the shown second changes on time, no second is
// skipped by drift, and the tick finds the second boundary again after a suspend or a clock change.
// On Linux a timer of the wall clock itself (timerfd, to the microsecond, told of clock changes);
// elsewhere a precise toolkit timer to the millisecond.
class SecondTick : public QObject {
    Q_OBJECT
public:
    explicit SecondTick(QObject* parent = nullptr);
    ~SecondTick() override;

    // Starts anew with this period (SetTimer after KillTimer).
    void Start(int periodMs);
    void Stop();
    // The next tick at the whole wall-clock second `second` (since 1970) rather than the next one:
    // the seconds between are shown without the tick. Every tick after it comes at its period again.
    void SkipTo(std::int64_t second);
    // The next tick at the period again, after a SkipTo.
    void Resume();
    bool IsActive() const { return active_; }
    int Period() const { return periodMs_; }

signals:
    void Tick();

private:
    void Arm();
    void ArmAt(std::int64_t atUs, std::int64_t nowUs);
    void Fire();
    void WallClockTimerFired();

    int timerFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer timer_; // without a wall-clock timer
    int periodMs_ = 0;
    bool active_ = false;
};

} // namespace kirandel::platform
