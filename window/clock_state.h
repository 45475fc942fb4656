// The clock's state, which the window owns and painting, placement and the commands take, and the
// few requests they make of the window.
#pragma once

#include "core/display_text.h"
#include "platform/desktop/active_window.h"
#include "platform/desktop/fonts.h"
#include "settings/clock_settings.h"

#include <QFont>

#include <cstdint>

namespace kirandel {

// What painting keeps between paints.
struct PaintState {
    bool ColonVisible = true;
    std::int16_t LastTextLength = 0; // 0 forces a new measurement
    std::int16_t WindowWidth = 0;
    std::int16_t WindowHeight = 0;
};

// Everything the clock holds while it runs; kirandel.ini keeps `settings` alone.
struct ClockState {
    ClockSettings settings;
    PaintState paint;
    // The text of the last composition: the clock text, or the countdown's caption.
    ClockTextBuffer text;
    // The current clock font (ClockFont).
    QFont clockFont;
    // The installed face names, collected once at the start and freed at the close.
    platform::FontFamilyList fontFamilies;
    bool ClockHidden = false;
    // The window the user worked in before the clock's menu or dialogs took the focus.
    platform::WindowId PreviousFocus = 0;
};

// What painting and placement ask of the clock window.
class WindowRequests {
public:
    // SetWindowPos by the clock itself, placed as given; `toFront` raises it within its band. A size
    // of 0 keeps the size.
    virtual void PlaceWindow(int x, int y, int width, int height, bool toFront) = 0;
    // Into the top-most band, or out of it.
    virtual void SetTopMost(bool topMost) = 0;
    // WM_ERASEBKGND: the whole window is drawn anew, its background first.
    virtual void EraseBackground() = 0;
    // InvalidateRect: one paint from the event loop, however often this was asked for before.
    virtual void Invalidate() = 0;

protected:
    ~WindowRequests() = default;
};

} // namespace kirandel
