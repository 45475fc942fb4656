// How our dialogs and message boxes sit on a real window manager: their frame known before they are
// mapped, so that they are placed frame included, no minimised state (a window manager that
// minimises a dialog may take its owner, the clock, along), and the keyboard back with the window
// they came from when they end.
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

// Dialogs and message boxes of a fixed size ask, as they are shown, for the frame of a modal dialog:
// moved and closed, neither resized, minimised nor maximised (the Motif hints). openbox reads no hint
// for its minimise and maximise buttons (only a menu's or a toolbar's type loses them, and such a
// window is no longer focused by a click), so there a fixed size only disables maximising; where the
// window manager minimises `window` anyway, it is shown again at once (and with it whatever the
// window manager hid along).
void RefuseMinimize(QWidget& window);

// The window of ours that takes the keyboard back when a modal window opened now on `owner` ends:
// the owner's window, else the window of ours active now; null when that is none or one that never
// takes the focus (the clock).
QWidget* FocusReturnsTo(QWidget* owner);

// Called as the modal window `ending` ends, before it is hidden: `to` (from FocusReturnsTo; null does
// nothing) gets the keyboard straight away while `ending` has it, and is drawn again whole. Left to
// the window manager, the focus may go elsewhere once `ending` is unmapped (xfwm4 passes it to the
// topmost window of the closed one's band, which may be another program's), leaving the dialog
// without the keyboard; with it, the control the dialog had or has been given meanwhile has it.
void ReturnFocus(QWidget& ending, QWidget* to);

} // namespace kirandel::platform
