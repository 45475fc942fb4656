// Screen sizes and the caption-button height the clock is sized by, in logical pixels.
#pragma once

#include <vector>

namespace kirandel::platform {

// A screen's place on the desktop.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

// A monitor: all of it, and the part the window manager leaves free of panels and docks (its work
// area on this monitor; all of it when no window manager says otherwise).
struct ScreenArea {
    ScreenRect whole;
    ScreenRect usable;

    bool operator==(const ScreenArea&) const = default;
};

// SM_CYSIZE: the height of a caption button. The clock is one pixel higher and its characters take
// nine tenths of it; the toolkit scales logical pixels on high-DPI screens.
inline constexpr int kCaptionButtonHeight = 18;

// The usable area of the screen that holds the point (a window's centre); of the primary screen
// when none does.
ScreenRect ScreenAt(int x, int y);

// Every monitor, the primary one first.
std::vector<ScreenArea> Screens();

} // namespace kirandel::platform
