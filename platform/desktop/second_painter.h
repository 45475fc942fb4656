// Copies into a window at coming whole seconds, sent from a thread of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

struct xcb_connection_t;

namespace kirandel::platform {

// One CopyArea from a pixmap of ours into the window, in device pixels.
struct PixmapCopy {
    std::uint32_t pixmap = 0;
    std::int16_t sourceX = 0;
    std::int16_t sourceY = 0;
    std::int16_t x = 0;
    std::int16_t y = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};

// A clock knows most of its coming seconds ahead: a second whose copies are planned is sent at its
// tick (kTickLateUs after the wall clock's whole second) by this thread, so it wakes neither the
// toolkit's loop nor the rest of the program. The thread shares the toolkit's connection: its
// requests and the window's own keep their order.
class SecondPainter {
public:
    SecondPainter(xcb_connection_t* connection, std::uint32_t window, std::uint32_t gc);
    ~SecondPainter();
    SecondPainter(const SecondPainter&) = delete;
    SecondPainter& operator=(const SecondPainter&) = delete;

    // Second `first` + i (wall-clock seconds since 1970) shows seconds[i]; replaces any plan. A second
    // found late (after a suspend) is sent with all before it, in order: a later copy may lie over an
    // earlier one. A change of the system clock ends the plan.
    bool Plan(std::int64_t first, std::vector<std::vector<PixmapCopy>> seconds);
    // Ends the plan; once it returns no copy of it is sent any more. Returns how many of its seconds
    // were sent.
    std::size_t End();

private:
    void Run();
    void Wake() const;

    xcb_connection_t* connection_;
    std::uint32_t window_;
    std::uint32_t gc_;
    int timerFd_ = -1;
    int wakeFd_ = -1;

    std::mutex mutex_;
    bool stop_ = false;
    bool planned_ = false;
    std::uint64_t generation_ = 0;
    std::int64_t first_ = 0;
    std::vector<std::vector<PixmapCopy>> seconds_;
    std::size_t sent_ = 0;
    std::thread thread_; // started with the first plan
};

} // namespace kirandel::platform
