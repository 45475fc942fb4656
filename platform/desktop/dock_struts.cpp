// The docks' struts through xcb: the windows that may be docks, their struts, and the events that
// tell of a change.
#include "platform/desktop/dock_struts.h"

#include "platform/desktop/x11_connection.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

namespace kirandel::platform {

namespace {

const DockStruts* gCurrent = nullptr;

// No desktop has more windows than this in its client list.
constexpr std::uint32_t kMaxClients = 4096;
// _NET_WM_WINDOW_TYPE lists a few types, the preferred first.
constexpr std::uint32_t kMaxTypes = 16;

std::span<const std::uint32_t> Values(const xcb_get_property_reply_t* reply, std::uint32_t type) {
    if (reply == nullptr || reply->type != type || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    return {values, static_cast<std::size_t>(xcb_get_property_value_length(reply)) / 4};
}

// Whether a structure event the root hears of is about one of its children; their moves say nothing
// of the docks, their maps, unmaps, ends and new parents may.
template <typename Notify>
bool OfRootChild(const xcb_generic_event_t* event, std::uint32_t root) {
    const auto* notify = reinterpret_cast<const Notify*>(event);
    return notify->event == root && notify->window != root;
}

} // namespace

DockStruts::DockStruts(QObject* parent, std::function<void()> changed)
    : QObject(parent), changed_(std::move(changed)) {
    gCurrent = this;
    // Only where the toolkit itself is on X11.
    if (X11Connection() == nullptr) {
        return;
    }
    // A connection of our own: the root's news of its children and other programs' windows are ours
    // alone, never in the toolkit's events (which a ConfigureNotify of the root's makes read every
    // monitor again) or in its event masks and those of our other parts.
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_) != 0) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; it.rem > 0 && i < screenNumber; ++i) {
        xcb_screen_next(&it);
    }
    root_ = it.rem > 0 ? it.data->root : 0;
    if (root_ == 0) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return;
    }
    workAreaAtom_ = X11Atom(connection_, "_NET_WORKAREA");
    clientList_ = X11Atom(connection_, "_NET_CLIENT_LIST");
    strut_ = X11Atom(connection_, "_NET_WM_STRUT");
    strutPartial_ = X11Atom(connection_, "_NET_WM_STRUT_PARTIAL");
    windowType_ = X11Atom(connection_, "_NET_WM_WINDOW_TYPE");
    dockType_ = X11Atom(connection_, "_NET_WM_WINDOW_TYPE_DOCK");
    WatchRootChildren(false);
    notifier_ = new QSocketNotifier(xcb_get_file_descriptor(connection_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { TakeEvents(); });
    // A monitor more or less may call for the struts, or no longer.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()); app != nullptr) {
        connect(app, &QGuiApplication::screenAdded, this, [this] { Queue(); });
        connect(app, &QGuiApplication::screenRemoved, this, [this] { Queue(); });
    }
    // At once, and told of by nothing: the window is placed by them before it shows.
    Scan(false);
}

DockStruts::~DockStruts() {
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
    if (connection_ != nullptr) {
        xcb_disconnect(connection_); // our selections end with it
    }
}

const DockStruts* DockStruts::Current() {
    return gCurrent;
}

void DockStruts::TakeEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        Take(event);
        std::free(event);
    }
    if (xcb_connection_has_error(connection_) != 0) {
        notifier_->setEnabled(false); // the server went away: nothing more to hear
    }
}

void DockStruts::Take(const void* message) {
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == root_ ? notify->atom == workAreaAtom_ || notify->atom == clientList_
                                    : watched_.count(notify->window) != 0 &&
                                          (notify->atom == strutPartial_ || notify->atom == strut_ ||
                                           notify->atom == windowType_)) {
            Queue();
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY:
        if (reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window == root_) {
            Queue(); // the X screen took a new size
        }
        break;
    case XCB_MAP_NOTIFY:
        if (OfRootChild<xcb_map_notify_event_t>(event, root_)) {
            Queue();
        }
        break;
    case XCB_UNMAP_NOTIFY:
        if (OfRootChild<xcb_unmap_notify_event_t>(event, root_)) {
            Queue();
        }
        break;
    case XCB_REPARENT_NOTIFY:
        if (OfRootChild<xcb_reparent_notify_event_t>(event, root_)) {
            Queue();
        }
        break;
    case XCB_DESTROY_NOTIFY:
        if (OfRootChild<xcb_destroy_notify_event_t>(event, root_)) {
            watched_.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            Queue();
        }
        break;
    default:
        break;
    }
}

void DockStruts::Queue() {
    if (queued_) {
        return;
    }
    queued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Scan(true); }, Qt::QueuedConnection);
}

void DockStruts::WatchRootChildren(bool watch) {
    // The root's properties and size always; its children's maps and ends where the docks count.
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                               (watch ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : 0);
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    watchingRootChildren_ = watch;
}

void DockStruts::SelectEvents(std::uint32_t window, std::uint32_t mask) {
    // Checked and the answer dropped: a window that is gone already is no error worth a word.
    const xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_discard_reply(connection_, cookie.sequence);
}

void DockStruts::Scan(bool tell) {
    queued_ = false;
    const auto workCookie = xcb_get_property(connection_, 0, root_, workAreaAtom_, XCB_ATOM_CARDINAL, 0, 4);
    const auto geometryCookie = xcb_get_geometry(connection_, root_);
    const XcbReply<xcb_get_property_reply_t> work(xcb_get_property_reply(connection_, workCookie, nullptr));
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, geometryCookie, nullptr));
    std::optional<ScreenRect> workArea;
    if (const std::span<const std::uint32_t> values = Values(work.get(), XCB_ATOM_CARDINAL);
        values.size() >= 4) {
        const auto at = [&values](std::size_t i) {
            return static_cast<int>(std::min<std::uint32_t>(values[i], 0xFFFF));
        };
        workArea = ScreenRect{at(0), at(1), at(2), at(3)};
    }
    // Reading through every window is for where the work area does not tell: none, or several monitors.
    const bool active = !workArea || QGuiApplication::screens().size() > 1;
    std::vector<Strut> struts;
    std::set<std::uint32_t> watched;
    // Before the windows are read: a window mapped meanwhile is told of.
    if (active != watchingRootChildren_) {
        WatchRootChildren(active);
    }
    if (active) {
        const auto listCookie =
            xcb_get_property(connection_, 0, root_, clientList_, XCB_ATOM_WINDOW, 0, kMaxClients);
        const auto treeCookie = xcb_query_tree(connection_, root_);
        const XcbReply<xcb_get_property_reply_t> list(
            xcb_get_property_reply(connection_, listCookie, nullptr));
        const XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection_, treeCookie, nullptr));
        const std::span<const std::uint32_t> clients = Values(list.get(), XCB_ATOM_WINDOW);
        std::vector<std::uint32_t> windows(clients.begin(), clients.end());
        std::vector<std::uint32_t> children;
        if (tree) {
            const xcb_window_t* first = xcb_query_tree_children(tree.get());
            children.assign(first, first + xcb_query_tree_children_length(tree.get()));
        }
        windows.insert(windows.end(), children.begin(), children.end());
        // The windows inside the root's children: a frame holds the window it frames.
        std::vector<xcb_query_tree_cookie_t> frames;
        frames.reserve(children.size());
        for (const std::uint32_t child : children) {
            frames.push_back(xcb_query_tree(connection_, child));
        }
        for (const xcb_query_tree_cookie_t cookie : frames) {
            const XcbReply<xcb_query_tree_reply_t> inner(xcb_query_tree_reply(connection_, cookie, nullptr));
            if (inner) {
                const xcb_window_t* first = xcb_query_tree_children(inner.get());
                windows.insert(windows.end(), first, first + xcb_query_tree_children_length(inner.get()));
            }
        }
        std::sort(windows.begin(), windows.end());
        windows.erase(std::unique(windows.begin(), windows.end()), windows.end());

        struct Asked {
            xcb_get_window_attributes_cookie_t attributes;
            xcb_get_property_cookie_t partial;
            xcb_get_property_cookie_t strut;
            xcb_get_property_cookie_t type;
        };
        std::vector<Asked> asked;
        asked.reserve(windows.size());
        for (const std::uint32_t window : windows) {
            asked.push_back(
                {xcb_get_window_attributes(connection_, window),
                 xcb_get_property(connection_, 0, window, strutPartial_, XCB_ATOM_CARDINAL, 0, 12),
                 xcb_get_property(connection_, 0, window, strut_, XCB_ATOM_CARDINAL, 0, 4),
                 xcb_get_property(connection_, 0, window, windowType_, XCB_ATOM_ATOM, 0, kMaxTypes)});
        }
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const XcbReply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(connection_, asked[i].attributes, nullptr));
            const XcbReply<xcb_get_property_reply_t> partial(
                xcb_get_property_reply(connection_, asked[i].partial, nullptr));
            const XcbReply<xcb_get_property_reply_t> whole(
                xcb_get_property_reply(connection_, asked[i].strut, nullptr));
            const XcbReply<xcb_get_property_reply_t> type(
                xcb_get_property_reply(connection_, asked[i].type, nullptr));
            std::optional<Strut> strut = StrutFromValues(Values(partial.get(), XCB_ATOM_CARDINAL));
            if (!strut) {
                strut = StrutFromValues(Values(whole.get(), XCB_ATOM_CARDINAL));
            }
            const std::span<const std::uint32_t> types = Values(type.get(), XCB_ATOM_ATOM);
            const bool dock = std::find(types.begin(), types.end(), dockType_) != types.end();
            if (!attributes) {
                continue; // gone meanwhile
            }
            // A dock may reserve its edges only once it is shown.
            if (dock || strut) {
                watched.insert(windows[i]);
            }
            if (strut && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
                struts.push_back(*strut);
            }
        }
    }
    bool newlyWatched = false;
    for (const std::uint32_t window : watched_) {
        if (watched.count(window) == 0) {
            SelectEvents(window, XCB_EVENT_MASK_NO_EVENT);
        }
    }
    for (const std::uint32_t window : watched) {
        if (watched_.count(window) == 0) {
            SelectEvents(window, XCB_EVENT_MASK_PROPERTY_CHANGE);
            newlyWatched = true;
        }
    }
    xcb_flush(connection_);
    watched_ = std::move(watched);
    const int rootWidth = geometry ? geometry->width : rootWidth_;
    const int rootHeight = geometry ? geometry->height : rootHeight_;
    const bool changed = active != active_ || struts != struts_ || workArea != workArea_ ||
                         rootWidth != rootWidth_ || rootHeight != rootHeight_;
    active_ = active;
    struts_ = std::move(struts);
    workArea_ = workArea;
    rootWidth_ = rootWidth;
    rootHeight_ = rootHeight;
    // A strut set between our read and our watch would go unheard: once more, now that it is heard.
    if (newlyWatched) {
        Queue();
    }
    // Events read meanwhile wait in the connection's queue, where the notifier does not see them.
    TakeEvents();
    if (changed && tell && changed_) {
        changed_();
    }
}

} // namespace kirandel::platform
