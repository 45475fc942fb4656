// Screen sizes and the caption-button height the clock is sized by, in logical pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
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
// area on this monitor; where it gives none, or on more than one monitor, what the docks' struts leave
// while a DockStruts follows them; else all of it).
struct ScreenArea {
    ScreenRect whole;
    ScreenRect usable;

    bool operator==(const ScreenArea&) const = default;
};

// The edges a dock window reserves (_NET_WM_STRUT_PARTIAL), in the X screen's pixels: how far in from
// each edge of the whole X screen, and the stretch along that edge, first and last pixel.
struct Strut {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int leftStartY = 0;
    int leftEndY = 0;
    int rightStartY = 0;
    int rightEndY = 0;
    int topStartX = 0;
    int topEndX = 0;
    int bottomStartX = 0;
    int bottomEndX = 0;

    bool operator==(const Strut&) const = default;
};

// A strut from its property: the twelve values of _NET_WM_STRUT_PARTIAL, or the four of _NET_WM_STRUT,
// which reserve along the whole edge. Nothing for any other count.
std::optional<Strut> StrutFromValues(std::span<const std::uint32_t> values);

// What the struts leave of `monitor` on an X screen of rootWidth x rootHeight, all in the X screen's
// pixels: each edge of the monitor moves in past the reserved strips that overlap it. A strip that would
// take the monitor's whole width or height belongs to a monitor beyond it and is passed over.
ScreenRect UsableWithStruts(const ScreenRect& monitor, std::span<const Strut> struts, int rootWidth,
                            int rootHeight);

// SM_CYSIZE: the height of a caption button. The clock is one pixel higher and its characters take
// nine tenths of it; the toolkit scales logical pixels on high-DPI screens.
inline constexpr int kCaptionButtonHeight = 18;

// The usable area of the screen that holds the point (a window's centre); of the primary screen
// when none does.
ScreenRect ScreenAt(int x, int y);

// Every monitor, the primary one first.
std::vector<ScreenArea> Screens();

} // namespace kirandel::platform
