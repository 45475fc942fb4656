// The edges dock windows reserve, followed where the work area does not say what each monitor keeps.
#pragma once

#include "platform/desktop/screen_metrics.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

class QSocketNotifier;
struct xcb_connection_t;

namespace kirandel::platform {

// Where the window manager publishes no work area (_NET_WORKAREA: i3 and other tiling window managers,
// or no window manager at all), the usable part of a monitor is what the dock windows leave of it: the
// edges they reserve (_NET_WM_STRUT_PARTIAL, else _NET_WM_STRUT). So it is on more than one monitor:
// the work area is one rectangle for all of them (the toolkit then takes none), and the struts it is
// made of say what each monitor keeps. While a DockStruts lives, Screens and ScreenAt take them in.
//
// It follows them as they change: a dock's struts (its PropertyNotify), windows mapped and unmapped (the
// root's _NET_CLIENT_LIST, the root's children, and their children, since a window manager may frame
// its docks, as i3 does), the X screen's size, monitors and a work area that come or go. `changed` runs from
// the event loop after a change (not for what it finds as it is made). It listens on an X connection of its
// own. Off X11 it does nothing. One lives at a time.
class DockStruts : public QObject {
public:
    DockStruts(QObject* parent, std::function<void()> changed);
    ~DockStruts() override;
    DockStruts(const DockStruts&) = delete;
    DockStruts& operator=(const DockStruts&) = delete;

    // The struts were read: there is no work area, or more than one monitor.
    bool Active() const { return active_; }
    // The struts of the docks shown, in the X screen's pixels, and that screen's size.
    const std::vector<Strut>& Struts() const { return struts_; }
    // The window manager's work area (its first), in the X screen's pixels.
    const std::optional<ScreenRect>& WorkArea() const { return workArea_; }
    int RootWidth() const { return rootWidth_; }
    int RootHeight() const { return rootHeight_; }

    // The one that lives, or null.
    static const DockStruts* Current();

private:
    // The events the server sent, and what each tells of.
    void TakeEvents();
    void Take(const void* event); // an xcb_generic_event_t
    // Reads everything again from the event loop, once for the events that came together.
    void Queue();
    // `tell`: a change runs `changed`.
    void Scan(bool tell);
    // The root's events, with or without its children's maps and ends.
    void WatchRootChildren(bool watch);
    void SelectEvents(std::uint32_t window, std::uint32_t mask);

    std::function<void()> changed_;
    xcb_connection_t* connection_ = nullptr;
    QSocketNotifier* notifier_ = nullptr;
    std::uint32_t root_ = 0;
    std::uint32_t workAreaAtom_ = 0;
    std::uint32_t clientList_ = 0;
    std::uint32_t strut_ = 0;
    std::uint32_t strutPartial_ = 0;
    std::uint32_t windowType_ = 0;
    std::uint32_t dockType_ = 0;
    bool queued_ = false;
    bool watchingRootChildren_ = false;
    bool active_ = false;
    std::vector<Strut> struts_;
    std::optional<ScreenRect> workArea_;
    int rootWidth_ = 0;
    int rootHeight_ = 0;
    // The docks and windows with struts whose property changes we hear of.
    std::set<std::uint32_t> watched_;
};

} // namespace kirandel::platform
