// _NET_ACTIVE_WINDOW, the input focus and WM_CLASS through xcb.
#include "platform/desktop/active_window.h"

#include "platform/desktop/x11_connection.h"
#include "platform/text_codec.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <string_view>

namespace kirandel::platform {

namespace {

template <typename T>
using Reply = XcbReply<T>;

constexpr std::uint32_t kPointerRoot = 1;

// What was read is trusted this long even without news from the server, in case an event was missed.
constexpr std::int64_t kTrustMs = 60000;

// WM_CLASS is read whole up to this size, so that a long instance name never hides the class.
constexpr std::uint32_t kWmClassMaxBytes = 64 * 1024;

// What tells of a change on the watched window: its properties, its end, and (without a window
// manager) the focus leaving it.
constexpr std::uint32_t kWatchMask =
    XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE;

std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Class names are Latin-1 by the book and often UTF-8 in practice; characters CP932 lacks become "?".
std::string ClassNameBytes(std::string_view raw) {
    std::string bytes;
    if (std::all_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        bytes.assign(raw); // the usual case, and read every second: no conversion
    } else {
        const QByteArray data(raw.data(), static_cast<qsizetype>(raw.size()));
        QString text = QString::fromUtf8(data);
        if (text.contains(QChar::ReplacementCharacter)) {
            text = QString::fromLatin1(data);
        }
        bytes = Cp932Lossy(text);
    }
    return CutCp932Bytes(bytes, kClassNameMaxBytes);
}

QWindow* OwnWindow(WindowId window) {
    if (window == 0 || qGuiApp == nullptr) {
        return nullptr;
    }
    for (QWindow* own : QGuiApplication::topLevelWindows()) {
        if (own->handle() != nullptr && own->winId() == window) {
            return own;
        }
    }
    return nullptr;
}

} // namespace

ActiveWindowFinder::ActiveWindowFinder() : connection_(X11Connection()) {
    if (connection_ == nullptr) {
        return;
    }
    root_ = X11RootWindow(connection_);
    netActiveWindow_ = X11Atom(connection_, "_NET_ACTIVE_WINDOW");
    netSupported_ = X11Atom(connection_, "_NET_SUPPORTED");
    if (root_ == 0) {
        return;
    }
    // The root's property changes tell when the active window changes. Event masks are per client,
    // so ours is added to the toolkit's, not put in its place.
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, root_), nullptr));
    // Without a window manager the root tells when the focus comes from none or the pointer root.
    if (attributes) {
        const std::uint32_t mask =
            attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ActiveWindowFinder::~ActiveWindowFinder() {
    if (connection_ == nullptr) {
        return;
    }
    if (auto* app = QCoreApplication::instance(); app != nullptr) {
        app->removeNativeEventFilter(this);
    }
    Watch(0);
}

bool ActiveWindowFinder::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window == root_ && (notify->atom == netActiveWindow_ || notify->atom == netSupported_)) {
            Forget();
        } else if (notify->window == classWindow_ && notify->atom == XCB_ATOM_WM_CLASS) {
            classKnown_ = false;
            if (changed_) {
                changed_();
            }
        }
        break;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT:
        // Any focus change we see, on our own windows too: without a window manager it is the news.
        Forget();
        break;
    case XCB_DESTROY_NOTIFY:
        if (static_cast<const xcb_destroy_notify_event_t*>(message)->window == watched_) {
            watched_ = 0; // nothing left to unwatch
            Forget();
        }
        break;
    default:
        break;
    }
    return false; // the toolkit sees every event as well
}

void ActiveWindowFinder::Forget() {
    activeKnown_ = false;
    classKnown_ = false;
    if (changed_) {
        changed_();
    }
}

bool ActiveWindowFinder::Fresh(std::int64_t readAtMs) const {
    return NowMs() - readAtMs < kTrustMs;
}

WindowId ActiveWindowFinder::ActiveWindow() {
    if (connection_ == nullptr || root_ == 0) {
        return 0;
    }
    if (activeKnown_ && Fresh(activeReadAtMs_)) {
        return active_;
    }
    const WindowId previous = active_;
    active_ = ReadActiveWindow();
    // Watched before its class is read, so that no change slips in between.
    Watch(active_);
    activeReadAtMs_ = NowMs();
    activeKnown_ = true;
    if (active_ != previous) {
        classKnown_ = false;
    }
    return active_;
}

WindowId ActiveWindowFinder::ReadActiveWindow() const {
    const auto cookie = xcb_get_property(connection_, 0, root_, netActiveWindow_, XCB_ATOM_WINDOW, 0, 1);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, nullptr));
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->format == 32 &&
        xcb_get_property_value_length(reply.get()) >= 4) {
        // A window manager keeps the property; None there means no window is active.
        return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    }
    // No window manager keeps it (or it has not set it yet): the window holding the focus.
    return FocusTopLevel();
}

WindowId ActiveWindowFinder::FocusTopLevel() const {
    Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    if (!focus || focus->focus == XCB_NONE || focus->focus == kPointerRoot || focus->focus == root_) {
        return 0;
    }
    // The focus may sit on a child; the class is on the top-level client window.
    WindowId window = focus->focus;
    while (window != 0 && window != root_) {
        if (HasClass(window)) {
            return window;
        }
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
        if (!tree) {
            return 0;
        }
        window = tree->parent;
    }
    return 0;
}

bool ActiveWindowFinder::HasClass(WindowId window) const {
    const auto cookie = xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 0);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, nullptr));
    return reply && reply->type == XCB_ATOM_STRING;
}

std::string ActiveWindowFinder::ClassName(WindowId window) {
    if (connection_ == nullptr || window == 0) {
        return {};
    }
    // The kept class first: only another program's window is kept (no id of ours is ever another's),
    // and looking through our own windows every tick costs more than the rest of the answer.
    if (window == classWindow_ && classKnown_ && Fresh(classReadAtMs_)) {
        return className_;
    }
    if (const QWindow* own = OwnWindow(window); own != nullptr) {
        return own->type() == Qt::Dialog ? std::string(kDialogClassName) : ReadClassName(window);
    }
    Watch(window); // before reading, so that no change slips in between
    classWindow_ = window;
    className_ = ReadClassName(window);
    classReadAtMs_ = NowMs();
    classKnown_ = true;
    return className_;
}

void ActiveWindowFinder::Watch(WindowId window) {
    if (window == watched_) {
        return;
    }
    if (watched_ != 0) {
        SelectEvents(watched_, XCB_EVENT_MASK_NO_EVENT);
    }
    // Our own windows' events are the toolkit's mask, which is not ours to replace; we see them anyway.
    watched_ = window != 0 && OwnWindow(window) == nullptr ? window : 0;
    if (watched_ != 0) {
        SelectEvents(watched_, kWatchMask);
    }
    xcb_flush(connection_);
}

void ActiveWindowFinder::SelectEvents(WindowId window, std::uint32_t mask) const {
    // Checked and the answer dropped: a window that is gone already is no error worth a word.
    const xcb_void_cookie_t cookie =
        xcb_change_window_attributes_checked(connection_, window, XCB_CW_EVENT_MASK, &mask);
    xcb_discard_reply(connection_, cookie.sequence);
}

std::string ActiveWindowFinder::ReadClassName(WindowId window) const {
    // "instance\0class\0", read whole up to the cap: the class comes after any instance name.
    const auto cookie =
        xcb_get_property(connection_, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, kWmClassMaxBytes / 4);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, nullptr));
    if (!reply || reply->type != XCB_ATOM_STRING || reply->format != 8) {
        return {};
    }
    const auto* value = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const auto length = static_cast<std::size_t>(xcb_get_property_value_length(reply.get()));
    const std::string_view both(value, length);
    const std::size_t instanceEnd = both.find('\0');
    if (instanceEnd == std::string_view::npos) {
        return {};
    }
    std::string_view cls = both.substr(instanceEnd + 1);
    cls = cls.substr(0, cls.find('\0'));
    return ClassNameBytes(cls);
}

bool ActiveWindowFinder::WindowExists(WindowId window) const {
    if (connection_ == nullptr || window == 0) {
        return false;
    }
    Reply<xcb_get_window_attributes_reply_t> reply(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return reply != nullptr;
}

bool ActiveWindowFinder::IsOwnWindow(WindowId window) {
    return OwnWindow(window) != nullptr;
}

void ActiveWindowFinder::Activate(WindowId window) const {
    if (connection_ == nullptr || window == 0) {
        return;
    }
    const auto cookie = xcb_get_property(connection_, 0, root_, netActiveWindow_, XCB_ATOM_WINDOW, 0, 0);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection_, cookie, nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW) {
        // No window manager to ask: set the focus ourselves.
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        xcb_flush(connection_);
        return;
    }
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = netActiveWindow_;
    event.data.data32[0] = 2; // source: a pager, acting for the user
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(connection_);
}

} // namespace kirandel::platform
