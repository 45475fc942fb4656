// How our dialogs and message boxes sit on a real window manager: their frame known before they are
// mapped, so that they are placed frame included, no minimised state (a window manager that
// minimises a dialog may take its owner, the clock, along), and the keyboard back with the window
// they came from when they end.
#pragma once

#include <functional>
#include <optional>

class QRect;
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
// mapped (_NET_REQUEST_FRAME_EXTENTS, answered within a few milliseconds), read after. Asked once: until
// the window is shown every call gives that first answer, so that what is read and what is moved before
// the map agree on the frame, however late the window manager answers. Where it gives no answer in
// time, the frame last told for a dialog or message box of ours (KWin answers no such question); zero
// without X11 or before any.
FrameExtents WindowFrameExtents(QWidget& window);

// `window` has just been placed, before its map, for the frame WindowFrameExtents gave. When the window
// manager tells another one, an answer that came late or the frame it sets once it has framed the
// window, `place` is called with the frame it was placed for and the real one to place it again, before
// the map where it can. Not once the window has left the place it was given (the user moved it), nor
// after it is hidden. Where the frame was known ahead, nothing moves.
void PlaceAgainWhenFramed(QWidget& window,
                          std::function<void(const FrameExtents& was, const FrameExtents& now)> place);

// The client rectangle for `client` whose frame turns out `now` instead of `was`: same size, the frame's
// middle where it was (an odd half going up and left, as centring truncates it).
QRect KeepFrameMiddle(const QRect& client, const FrameExtents& was, const FrameExtents& now);

// What the window manager tells of a window's frame: X11's (_NET_FRAME_EXTENTS,
// _NET_REQUEST_FRAME_EXTENTS), or a stand-in put in its place by a test.
class FrameTeller {
public:
    virtual ~FrameTeller() = default;
    // The frame the window manager has set on `window`; none while it has set none.
    virtual std::optional<FrameExtents> Told(QWidget& window) = 0;
    // `window` not mapped yet: the frame it will get, asked of the window manager with a short wait for
    // the answer; none where it does not answer in time.
    virtual std::optional<FrameExtents> Ask(QWidget& window) = 0;
};

// `teller` tells the frames from now on, null puts X11's back; either way no frame told before is
// remembered.
void UseFrameTeller(FrameTeller* teller);

// A stand-in's window manager has set the frame of `window`: handled at once, as X11's
// _NET_FRAME_EXTENTS are once the event loop has them.
void FrameExtentsSet(QWidget& window);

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
