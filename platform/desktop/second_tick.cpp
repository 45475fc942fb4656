// The second-aligned timer: timerfd on CLOCK_REALTIME, armed for an absolute instant.
#include "platform/desktop/second_tick.h"

#include <QSocketNotifier>

#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

namespace kirandel::platform {

namespace {

constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;

} // namespace

std::int64_t WallClockUs() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void ArmWallClockTimer(int timerFd, std::int64_t atUs) {
    itimerspec when{};
    when.it_value.tv_sec = static_cast<std::time_t>(atUs / kMicrosecondsPerSecond);
    when.it_value.tv_nsec = static_cast<long>((atUs % kMicrosecondsPerSecond) * 1000);
    // Absolute on the wall clock; a change of the clock ends the wait.
    timerfd_settime(timerFd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when, nullptr);
}

std::int64_t MicrosecondsToTick(std::int64_t nowUs, int periodMs) {
    const std::int64_t seconds = std::max<std::int64_t>(1, (periodMs + 999) / 1000);
    // Floor division: the second that holds `nowUs`, also before 1970.
    std::int64_t second = nowUs / kMicrosecondsPerSecond;
    if (nowUs % kMicrosecondsPerSecond < 0) {
        --second;
    }
    return (second + seconds) * kMicrosecondsPerSecond + kTickLateUs - nowUs;
}

SecondTick::SecondTick(QObject* parent) : QObject(parent) {
    timerFd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    if (timerFd_ >= 0) {
        notifier_ = std::make_unique<QSocketNotifier>(timerFd_, QSocketNotifier::Read);
        connect(notifier_.get(), &QSocketNotifier::activated, this, &SecondTick::WallClockTimerFired);
        return;
    }
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &SecondTick::Fire);
}

SecondTick::~SecondTick() {
    notifier_.reset();
    if (timerFd_ >= 0) {
        close(timerFd_);
    }
}

void SecondTick::Start(int periodMs) {
    periodMs_ = periodMs;
    active_ = true;
    Arm();
}

void SecondTick::Stop() {
    active_ = false;
    periodMs_ = 0;
    if (timerFd_ >= 0) {
        const itimerspec off{};
        timerfd_settime(timerFd_, 0, &off, nullptr);
    } else {
        timer_.stop();
    }
}

void SecondTick::Arm() {
    const std::int64_t nowUs = WallClockUs();
    ArmAt(nowUs + MicrosecondsToTick(nowUs, periodMs_), nowUs);
}

void SecondTick::SkipTo(std::int64_t second) {
    if (!active_) {
        return;
    }
    const std::int64_t nowUs = WallClockUs();
    const std::int64_t atUs = second * kMicrosecondsPerSecond + kTickLateUs;
    ArmAt(std::max(atUs, nowUs + MicrosecondsToTick(nowUs, periodMs_)), nowUs);
}

void SecondTick::Resume() {
    if (active_) {
        Arm();
    }
}

void SecondTick::ArmAt(std::int64_t atUs, std::int64_t nowUs) {
    if (timerFd_ < 0) {
        // Rounded up: a toolkit timer never fires early, so neither does the tick.
        timer_.start(static_cast<int>((atUs - nowUs + 999) / 1000));
        return;
    }
    // A change of the clock ends the wait, and the tick is armed anew.
    ArmWallClockTimer(timerFd_, atUs);
}

void SecondTick::WallClockTimerFired() {
    std::uint64_t expirations = 0;
    const ssize_t got = read(timerFd_, &expirations, sizeof expirations);
    if (!active_) {
        return;
    }
    if (got < 0 && errno == ECANCELED) {
        Arm(); // the clock was set: the next whole second of the new time
        return;
    }
    if (got != static_cast<ssize_t>(sizeof expirations)) {
        return; // nothing due (a stale wake-up)
    }
    Fire();
}

void SecondTick::Fire() {
    // Armed before the handlers run: a handler may open a modal loop, and the clock ticks on in it.
    Arm();
    emit Tick();
}

} // namespace kirandel::platform
