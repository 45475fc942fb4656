// The planned seconds' thread: a wall-clock timerfd, and an eventfd that tells it of a new plan.
#include "platform/desktop/second_painter.h"

#include "platform/desktop/second_tick.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace kirandel::platform {

namespace {

// Plan and End swap the plan under the mutex and raise the generation; Run sleeps in poll without
// the lock, then sends the seconds that are due. The plan may therefore change during the sleep,
// and a generation that differs afterwards tells Run to start over. sent_ is both the index of the
// next second to send and the count End returns.
constexpr std::int64_t kMicrosecondsPerSecond = 1'000'000;

// Rounds down also before 1970: -1 us gives (-1 - 1000000 + 1) / 1000000 = -1, where plain
// division would give 0.
std::int64_t WallClockSecond() {
    const std::int64_t us = WallClockUs();
    return us >= 0 ? us / kMicrosecondsPerSecond : (us - kMicrosecondsPerSecond + 1) / kMicrosecondsPerSecond;
}

} // namespace

SecondPainter::SecondPainter(xcb_connection_t* connection, std::uint32_t window, std::uint32_t gc)
    : connection_(connection), window_(window), gc_(gc) {
    timerFd_ = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
    wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

SecondPainter::~SecondPainter() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // The poll in Run has no timeout, so without this write the join could wait forever. The
    // descriptors are closed only after the join, since Run uses them until then.
    Wake();
    if (thread_.joinable()) {
        thread_.join();
    }
    for (const int fd : {timerFd_, wakeFd_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void SecondPainter::Wake() const {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(wakeFd_, &one, sizeof one);
}

bool SecondPainter::Plan(std::int64_t first, std::vector<std::vector<PixmapCopy>> seconds) {
    if (connection_ == nullptr || timerFd_ < 0 || wakeFd_ < 0 || seconds.empty()) {
        return false;
    }
    {
        const std::lock_guard lock(mutex_);
        ++generation_;
        first_ = first;
        seconds_ = std::move(seconds);
        sent_ = 0;
        planned_ = true;
    }
    if (!thread_.joinable()) {
        thread_ = std::thread([this] { Run(); });
    } else {
        Wake();
    }
    return true;
}

std::size_t SecondPainter::End() {
    // Run holds the mutex while it sends, so taking it here waits for a batch under way to finish.
    const std::lock_guard lock(mutex_);
    // After a clock change planned_ is false but seconds_ is still filled, so the count is still
    // returned.
    if (!planned_ && seconds_.empty()) {
        return 0;
    }
    ++generation_;
    planned_ = false;
    seconds_.clear();
    Wake(); // back to waiting for a plan, not for the second it was armed for
    return sent_;
}

void SecondPainter::Run() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
        const bool waiting = planned_ && sent_ < seconds_.size();
        const std::uint64_t generation = generation_;
        if (waiting) {
            // With first_ 100 and sent_ 2 this is 102000250 us. An instant already past makes the
            // absolute timer fire at once.
            const std::int64_t dueUs =
                (first_ + static_cast<std::int64_t>(sent_)) * kMicrosecondsPerSecond + kTickLateUs;
            ArmWallClockTimer(timerFd_, dueUs);
        }
        lock.unlock();
        pollfd fds[2] = {{wakeFd_, POLLIN, 0}, {timerFd_, POLLIN, 0}};
        const int ready = poll(fds, waiting ? 2 : 1, -1);
        std::uint64_t count = 0;
        if (ready > 0 && (fds[0].revents & POLLIN) != 0) {
            [[maybe_unused]] const ssize_t got = read(wakeFd_, &count, sizeof count);
        }
        bool fired = false;
        bool clockSet = false;
        if (waiting && ready > 0 && (fds[1].revents & POLLIN) != 0) {
            const ssize_t got = read(timerFd_, &count, sizeof count);
            fired = got == static_cast<ssize_t>(sizeof count);
            clockSet = got < 0 && errno == ECANCELED;
        }
        lock.lock();
        if (stop_ || generation != generation_ || !planned_) {
            continue;
        }
        if (clockSet) {
            // The seconds ahead are another time's now: the window's own tick, told as well, takes over.
            planned_ = false;
            continue;
        }
        if (!fired) {
            continue;
        }
        const std::int64_t now = WallClockSecond();
        bool any = false;
        // With first_ 100, sent_ 1 and now 103, seconds 101 to 103 go out in one batch, as far as
        // they are planned.
        while (sent_ < seconds_.size() && first_ + static_cast<std::int64_t>(sent_) <= now) {
            for (const PixmapCopy& copy : seconds_[sent_]) {
                xcb_copy_area(connection_, copy.pixmap, window_, gc_, copy.sourceX, copy.sourceY, copy.x,
                              copy.y, copy.width, copy.height);
                any = true;
            }
            ++sent_;
        }
        // xcb buffers requests, so without the flush the copies could stay unsent past their
        // second.
        if (any) {
            xcb_flush(connection_);
        }
    }
}

} // namespace kirandel::platform
