// Screen sizes and the caption-button height the clock is sized by, in logical pixels.
#pragma once

namespace kirandel::platform {

// A screen's place on the desktop.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const ScreenRect&) const = default;
};

// SM_CYSIZE: the height of a caption button. The clock is one pixel higher and its characters take
// nine tenths of it; the toolkit scales logical pixels on high-DPI screens.
inline constexpr int kCaptionButtonHeight = 18;

// The screen that holds the point (a window's centre); the primary screen when none does.
ScreenRect ScreenAt(int x, int y);

} // namespace kirandel::platform
