// The second-aligned single-shot timer.
#include "second_tick.h"

#include <QDateTime>

#include <algorithm>

namespace kirandel::platform {

std::int64_t MillisecondsToTick(std::int64_t nowMs, int periodMs) {
    const std::int64_t seconds = std::max<std::int64_t>(1, (periodMs + 999) / 1000);
    // Floor division: the second that holds `nowMs`, also before 1970.
    std::int64_t second = nowMs / 1000;
    if (nowMs % 1000 < 0) {
        --second;
    }
    return (second + seconds) * 1000 + kTickLateMs - nowMs;
}

SecondTick::SecondTick(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SecondTick::Fire);
}

void SecondTick::Start(int periodMs) {
    periodMs_ = periodMs;
    Arm();
}

void SecondTick::Stop() {
    timer_.stop();
    periodMs_ = 0;
}

void SecondTick::Arm() {
    const std::int64_t delay = MillisecondsToTick(QDateTime::currentMSecsSinceEpoch(), periodMs_);
    timer_.start(static_cast<int>(delay));
}

void SecondTick::Fire() {
    // Armed before the handlers run: a handler may open a modal loop, and the clock ticks on in it.
    Arm();
    emit Tick();
}

} // namespace kirandel::platform
