// How our dialogs and message boxes sit on a real window manager: their frame known before they are
// mapped, so that they are placed frame included, and no minimised state (a window manager that
// minimises a dialog may take its owner, the clock, along).
#pragma once

class QWidget;

namespace kirandel::platform {

struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool operator==(const FrameExtents&) const = default;
};

// The frame the window manager puts around the top-level `window`: asked for before the window is
// mapped (_NET_REQUEST_FRAME_EXTENTS, answered within a few milliseconds), read after. Zero without
// X11 or with a window manager that does not tell.
FrameExtents WindowFrameExtents(QWidget& window);

// Dialogs and message boxes ask for no minimise button; where the window manager offers one anyway,
// a minimised `window` is shown again at once (and with it whatever the window manager hid along).
void RefuseMinimize(QWidget& window);

} // namespace kirandel::platform
