// The docks' struts through xcb: the windows that may be docks, their struts, and the events that
// tell of a change.
#include "dock_struts.h"

#include "x11_connection.h"

#include <QCoreApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <span>
#include <utility>

namespace kirandel::platform {

namespace {

// Not owned: the constructor puts the newest object here, and the destructor clears it only while
// it still points to that object.
const DockStruts* gCurrent = nullptr;

// No desktop has more windows than this in its client list.
constexpr std::uint32_t kMaxClients = 4096;
// _NET_WM_WINDOW_TYPE lists a few types, the preferred first.
constexpr std::uint32_t kMaxTypes = 16;

// A view into the reply's own memory, so the reply must outlive it. A missing reply, another type
// or another format gives an empty span, which callers read as "property not set". The length
// comes in bytes: 48 bytes are 12 values.
std::span<const std::uint32_t> Values(const xcb_get_property_reply_t* reply, std::uint32_t type) {
    if (reply == nullptr || reply->type != type || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    return {values, static_cast<std::size_t>(xcb_get_property_value_length(reply)) / 4};
}

} // namespace

// Without a connection or a root window the object stays inert: no event filter, no scan. A null
// connection_ is the mark of that state, and the destructor goes by it.
DockStruts::DockStruts(QObject* parent, std::function<void()> changed)
    : QObject(parent), changed_(std::move(changed)) {
    gCurrent = this;
    connection_ = X11Connection();
    if (connection_ == nullptr) {
        return;
    }
    root_ = X11RootWindow(connection_);
    if (root_ == 0) {
        connection_ = nullptr;
        return;
    }
    workArea_ = X11Atom(connection_, "_NET_WORKAREA");
    clientList_ = X11Atom(connection_, "_NET_CLIENT_LIST");
    strut_ = X11Atom(connection_, "_NET_WM_STRUT");
    strutPartial_ = X11Atom(connection_, "_NET_WM_STRUT_PARTIAL");
    windowType_ = X11Atom(connection_, "_NET_WM_WINDOW_TYPE");
    dockType_ = X11Atom(connection_, "_NET_WM_WINDOW_TYPE_DOCK");
    // The root's property changes: the toolkit asks for them too, but the mask is kept whole anyway.
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, root_), nullptr));
    if (attributes) {
        // Setting the event mask replaces the one this connection had on the root, and the toolkit
        // shares the connection. Hence the bit is added to your_event_mask; the bare bit would end
        // the toolkit's own root events.
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
    // At once, and told of by nothing: the window is placed by them before it shows.
    Scan(false);
}

DockStruts::~DockStruts() {
    if (gCurrent == this) {
        gCurrent = nullptr;
    }
    if (connection_ == nullptr) {
        return;
    }
    // The application object may be gone before this one.
    if (auto* app = QCoreApplication::instance(); app != nullptr) {
        app->removeNativeEventFilter(this);
    }
    WatchRootChildren(false);
    // These windows belong to other programs and live on, so our interest in them has to be
    // withdrawn one by one.
    for (const std::uint32_t window : watched_) {
        SelectForeignWindowEvents(connection_, window, this, XCB_EVENT_MASK_NO_EVENT);
    }
    // xcb only buffers requests; without the flush the withdrawals could wait until something else
    // is sent.
    xcb_flush(connection_);
}

const DockStruts* DockStruts::Current() {
    return gCurrent;
}

// Sees the X events before the toolkit does. True swallows an event, false passes it on. Nothing
// is read from the server here: a change that matters only queues a scan.
bool DockStruts::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // What the root tells of its children comes only because we asked for it: the toolkit does not
    // expect it (a ConfigureNotify with the root as its event makes it read every monitor again).
    const auto rootChild = [this](std::uint32_t to, std::uint32_t window) {
        return to == root_ && window != root_;
    };
    // The top bit only marks an event sent by another client with SendEvent; the type is in the
    // lower seven.
    switch (event->response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        // On the root, the work area and the client list count; on another window, only the strut
        // and type properties, and only if the last scan chose to watch it. The event goes on to
        // the toolkit either way.
        if (notify->window == root_ ? notify->atom == workArea_ || notify->atom == clientList_
                                    : watched_.count(notify->window) != 0 &&
                                          (notify->atom == strutPartial_ || notify->atom == strut_ ||
                                           notify->atom == windowType_)) {
            Queue();
        }
        return false;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* notify = static_cast<const xcb_configure_notify_event_t*>(message);
        if (notify->window == root_) {
            Queue(); // the X screen took a new size; the toolkit follows it too
            return false;
        }
        // A child moved or resized has changed no strut property, so this is swallowed without a
        // scan.
        return rootChild(notify->event, notify->window);
    }
    case XCB_MAP_NOTIFY: {
        const auto* notify = static_cast<const xcb_map_notify_event_t*>(message);
        if (!rootChild(notify->event, notify->window)) {
            return false;
        }
        Queue();
        return true;
    }
    case XCB_UNMAP_NOTIFY: {
        const auto* notify = static_cast<const xcb_unmap_notify_event_t*>(message);
        if (!rootChild(notify->event, notify->window)) {
            return false;
        }
        Queue();
        return true;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* notify = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (!rootChild(notify->event, notify->window)) {
            return false;
        }
        // The window is dropped from watched_ at once, so that the next scan does not try to
        // deselect events on a window that no longer exists, and a new window given the same id
        // counts as newly watched.
        ForgetForeignWindow(notify->window);
        watched_.erase(notify->window);
        Queue();
        return true;
    }
    case XCB_REPARENT_NOTIFY: {
        const auto* notify = static_cast<const xcb_reparent_notify_event_t*>(message);
        if (!rootChild(notify->event, notify->window)) {
            return false;
        }
        // Reparenting moves a window to another depth of the tree, as when a window manager frames
        // it, so the windows are gathered anew.
        Queue();
        return true;
    }
    case XCB_CREATE_NOTIFY: {
        const auto* notify = static_cast<const xcb_create_notify_event_t*>(message);
        // A new window is not mapped yet; its MapNotify will queue the scan.
        return rootChild(notify->parent, notify->window);
    }
    case XCB_GRAVITY_NOTIFY: {
        const auto* notify = static_cast<const xcb_gravity_notify_event_t*>(message);
        return rootChild(notify->event, notify->window);
    }
    case XCB_CIRCULATE_NOTIFY: {
        const auto* notify = static_cast<const xcb_circulate_notify_event_t*>(message);
        return rootChild(notify->event, notify->window);
    }
    default:
        return false;
    }
}

// Joins a burst of events into one scan: ten changes before the event loop gets to the queued call
// cost a single Scan. With `this` as context, a call still pending when the object is destroyed is
// dropped.
void DockStruts::Queue() {
    if (queued_) {
        return;
    }
    queued_ = true;
    QMetaObject::invokeMethod(
        this, [this] { Scan(true); }, Qt::QueuedConnection);
}

// Does nothing when the state is already right, which spares a round trip per scan. If the
// attributes cannot be read, watchingRootChildren_ keeps its old value and the next scan tries
// again.
void DockStruts::WatchRootChildren(bool watch) {
    if (watch == watchingRootChildren_) {
        return;
    }
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, root_), nullptr));
    if (!attributes) {
        return;
    }
    // Only we ask for the root's children's events: the bit is ours to take away again.
    const std::uint32_t mask =
        watch ? attributes->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY
              : attributes->your_event_mask & ~std::uint32_t{XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY};
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    watchingRootChildren_ = watch;
}

// Reads the whole state afresh, then compares it with the stored one. Requests go out in batches
// before their replies are awaited, so that a batch costs about one round trip to the server, not
// one per window.
void DockStruts::Scan(bool tell) {
    // Cleared first, since the Queue() near the end would otherwise do nothing.
    queued_ = false;
    const auto workCookie = xcb_get_property(connection_, 0, root_, workArea_, XCB_ATOM_CARDINAL, 0, 4);
    const auto geometryCookie = xcb_get_geometry(connection_, root_);
    const XcbReply<xcb_get_property_reply_t> work(xcb_get_property_reply(connection_, workCookie, nullptr));
    const XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection_, geometryCookie, nullptr));
    // A work area is four numbers per desktop. With fewer than four there is none to use, and the
    // struts are gathered here instead; a failed read counts the same. When inactive, both sets
    // below stay empty, so the loops further down also stop watching the windows watched so far.
    const bool active = Values(work.get(), XCB_ATOM_CARDINAL).size() < 4;
    std::vector<Strut> struts;
    std::set<std::uint32_t> watched;
    // Before the windows are read: a window mapped meanwhile is told of.
    WatchRootChildren(active);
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
        // A window manager's frames are the root's children, so a dock that was framed is found
        // one level further down.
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
        // A client window can come from the list and from the tree, and its strut must count once.
        // The order matters too: the tree comes in stacking order, so without sorting by id a mere
        // restacking would make the strut vectors differ and be told as a change.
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
            // The lengths are in 32-bit units: a partial strut has 12 values, the four widths and
            // then a start and an end for each edge; the older strut has the four widths alone.
            asked.push_back(
                {xcb_get_window_attributes(connection_, window),
                 xcb_get_property(connection_, 0, window, strutPartial_, XCB_ATOM_CARDINAL, 0, 12),
                 xcb_get_property(connection_, 0, window, strut_, XCB_ATOM_CARDINAL, 0, 4),
                 xcb_get_property(connection_, 0, window, windowType_, XCB_ATOM_ATOM, 0, kMaxTypes)});
        }
        for (std::size_t i = 0; i < windows.size(); ++i) {
            // The four replies are taken before anything can skip the window: one never fetched
            // would stay in xcb's memory.
            const XcbReply<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(connection_, asked[i].attributes, nullptr));
            const XcbReply<xcb_get_property_reply_t> partial(
                xcb_get_property_reply(connection_, asked[i].partial, nullptr));
            const XcbReply<xcb_get_property_reply_t> whole(
                xcb_get_property_reply(connection_, asked[i].strut, nullptr));
            const XcbReply<xcb_get_property_reply_t> type(
                xcb_get_property_reply(connection_, asked[i].type, nullptr));
            // The partial strut goes first, as it also says which stretch of the edge is taken;
            // the older property serves only when that gives no strut.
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
            // Viewable means mapped with its ancestors mapped too. A hidden dock stays watched but
            // takes no room.
            if (strut && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
                struts.push_back(*strut);
            }
        }
    }
    // Only the differences between the old and the new set are sent, so a window watched before
    // and after keeps its selection without a gap.
    bool newlyWatched = false;
    for (const std::uint32_t window : watched_) {
        if (watched.count(window) == 0) {
            SelectForeignWindowEvents(connection_, window, this, XCB_EVENT_MASK_NO_EVENT);
        }
    }
    for (const std::uint32_t window : watched) {
        if (watched_.count(window) == 0) {
            SelectForeignWindowEvents(connection_, window, this, XCB_EVENT_MASK_PROPERTY_CHANGE);
            newlyWatched = true;
        }
    }
    xcb_flush(connection_);
    watched_ = std::move(watched);
    // A failed geometry read keeps the last size, so it does not pass for a change of screen.
    const int rootWidth = geometry ? geometry->width : rootWidth_;
    const int rootHeight = geometry ? geometry->height : rootHeight_;
    const bool changed =
        active != active_ || struts != struts_ || rootWidth != rootWidth_ || rootHeight != rootHeight_;
    active_ = active;
    struts_ = std::move(struts);
    rootWidth_ = rootWidth;
    rootHeight_ = rootHeight;
    // A strut set between our read and our watch would go unheard: once more, now that it is heard.
    if (newlyWatched) {
        // This ends by itself: the next scan finds these windows in watched_ already and queues
        // another only if new ones have come.
        Queue();
    }
    // Last, after the new state is stored, so that a callback asking this object gets the new
    // values. The constructor's scan passes false and stays silent.
    if (changed && tell && changed_) {
        changed_();
    }
}

} // namespace kirandel::platform
