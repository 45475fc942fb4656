// The clock's tick: a timer that fires just after the system clock's whole seconds.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>

namespace kirandel::platform {

// How long after each whole second the tick fires, so that the second has surely turned.
inline constexpr int kTickLateMs = 5;

// Milliseconds from the wall-clock instant `nowMs` (since 1970) to the tick of a period: the
// period's count of whole-second boundaries ahead (one for 1000 ms, five for 5000 ms), plus
// kTickLateMs.
std::int64_t MillisecondsToTick(std::int64_t nowMs, int periodMs);

// Re-armed from the wall clock at every tick, so that the shown second changes on time, no second is
// skipped by drift, and the tick finds the second boundary again after a suspend or a clock change.
class SecondTick : public QObject {
    Q_OBJECT
public:
    explicit SecondTick(QObject* parent = nullptr);

    // Starts anew with this period (SetTimer after KillTimer).
    void Start(int periodMs);
    void Stop();
    bool IsActive() const { return timer_.isActive(); }
    int Period() const { return periodMs_; }

signals:
    void Tick();

private:
    void Arm();
    void Fire();

    QTimer timer_;
    int periodMs_ = 0;
};

} // namespace kirandel::platform
