// Server-side pixmaps of a window through xcb.
#include "platform/desktop/window_pictures.h"

#include "platform/desktop/popup_window.h"
#include "platform/desktop/second_painter.h"
#include "platform/desktop/x11_connection.h"

#include <QCoreApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>

namespace kirandel::platform {

namespace {

// Whether the window's pixels are 32-bit 0x00RRGGBB words in the client's byte order, as in a
// QImage::Format_RGB32 on this little-endian machine.
bool SameAsRgb32(xcb_connection_t* connection, std::uint32_t window, std::uint8_t& depth) {
    // The setup block arrived when the connection was opened, so the byte order test costs no trip
    // to the server and comes first.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST ||
        QSysInfo::ByteOrder != QSysInfo::LittleEndian) {
        return false;
    }
    // Each of these two queries waits for its reply. A null reply, as for a window that no longer
    // exists, counts as an unsuitable format. A window of depth 32 is refused too, since only
    // depth 24 is accepted.
    XcbReply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!geometry || !attributes || geometry->depth != 24) {
        return false;
    }
    depth = geometry->depth;
    bool format = false;
    // The depth does not say how pixels lie in memory: a server may pack depth 24 into three
    // bytes. With 32 bits per pixel and rows padded to 32 bits, a row of 3 pixels takes 12 bytes,
    // just as in the QImage.
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem > 0; xcb_format_next(&it)) {
        format = format ||
                 (it.data->depth == depth && it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32);
    }
    if (!format) {
        return false;
    }
    // A visual is listed under its screen and depth, so all of them are searched for the window's
    // own. Its masks settle the channel order: with red and blue exchanged, the pictures would
    // show wrong colours.
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem > 0; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem > 0;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0;
                 xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t* v = visuals.data;
                if (v->visual_id == attributes->visual) {
                    return v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 && v->blue_mask == 0xFF;
                }
            }
        }
    }
    // With the visual not found the channel order is unknown, which counts as a mismatch.
    return false;
}

} // namespace

// A gc_ other than 0 is the sign that everything here succeeded. After an early return it stays 0,
// and the methods that store, show or plan pictures then refuse or do nothing.
WindowPictures::WindowPictures(QWidget& window, std::function<void()> exposed)
    : connection_(X11Connection()), window_(NativeWindowOf(window)), exposed_(std::move(exposed)) {
    if (connection_ == nullptr || window_ == 0 || !SameAsRgb32(connection_, window_, depth_)) {
        return;
    }
    // xcb gives the limit in units of four bytes: 65535 units are 262140 bytes.
    maxRequestBytes_ = xcb_get_maximum_request_length(connection_) * 4;
    // X allows a graphics context only with drawables of the same root and depth. Pixmaps are
    // therefore created against window_ with depth_, so that this one context serves both uploads
    // and copies.
    gc_ = xcb_generate_id(connection_);
    // No GraphicsExpose or NoExpose event for every copy: each would wake the program again.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

// Gives back what the constructor and the stores made; with gc_ at 0 there is nothing, not even an
// event filter. The application object may already be gone, hence the test before the filter is
// removed.
WindowPictures::~WindowPictures() {
    painter_.reset(); // no copy of a plan outlives the pixmaps
    if (gc_ == 0) {
        return;
    }
    if (auto* app = QCoreApplication::instance(); app != nullptr) {
        app->removeNativeEventFilter(this);
    }
    for (const Picture& picture : pictures_) {
        if (picture.pixmap != 0) {
            xcb_free_pixmap(connection_, picture.pixmap);
        }
    }
    for (const Picture& strip : strips_) {
        if (strip.pixmap != 0) {
            xcb_free_pixmap(connection_, strip.pixmap);
        }
    }
    xcb_free_gc(connection_, gc_);
    // Requests wait in xcb's buffer until a flush, so without this one the server could hold the
    // pixmaps for some time longer.
    xcb_flush(connection_);
}

// The 64 spare bytes leave room for the request's header. A 100 by 50 picture needs 20000 + 64
// bytes. The limit must be kept, because xcb closes the connection on a request that is too long,
// and the toolkit uses the same connection. The row test refuses an image whose rows are longer
// than its pixels, since the data is sent as one block.
bool WindowPictures::FitsOneRequest(const QImage& image) const {
    // One PutImage request, with rows as the server lays them out (no padding).
    const auto bytes = static_cast<std::uint32_t>(image.sizeInBytes());
    return bytes + 64 <= maxRequestBytes_ && image.bytesPerLine() == image.width() * 4;
}

// Expects an image that passed FitsOneRequest and has the format Format_RGB32. It only queues the
// request; flushing is left to the caller.
void WindowPictures::PutImage(std::uint32_t drawable, const QImage& image, QPoint at) const {
    xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, gc_,
                  static_cast<std::uint16_t>(image.width()), static_cast<std::uint16_t>(image.height()),
                  static_cast<std::int16_t>(at.x()), static_cast<std::int16_t>(at.y()), 0, depth_,
                  static_cast<std::uint32_t>(image.sizeInBytes()), image.constBits());
}

// Replaces a slot's picture, keeping the pixmap when the size is the same. Nothing is flushed
// here: the server handles a connection's requests in order, so a later Show copies the new
// picture and its flush sends both.
bool WindowPictures::Store(int slot, const QImage& image) {
    if (gc_ == 0 || slot < 0 || slot >= kSlots || image.format() != QImage::Format_RGB32) {
        return false;
    }
    if (!FitsOneRequest(image)) {
        return false;
    }
    EndPlan(); // the slot may be one a planned second copies
    Picture& picture = pictures_[static_cast<std::size_t>(slot)];
    // A pixmap cannot be resized, so another size needs a new one.
    if (picture.pixmap != 0 && picture.size != image.size()) {
        xcb_free_pixmap(connection_, picture.pixmap);
        picture.pixmap = 0;
    }
    if (picture.pixmap == 0) {
        picture.pixmap = xcb_generate_id(connection_);
        picture.size = image.size();
        xcb_create_pixmap(connection_, depth_, picture.pixmap, window_,
                          static_cast<std::uint16_t>(image.width()),
                          static_cast<std::uint16_t>(image.height()));
    }
    PutImage(picture.pixmap, image, QPoint(0, 0));
    return true;
}

// The area has the same coordinates in picture and window. It is cut to the picture, since pixels
// beyond the pixmap do not exist: with a 200 by 80 picture, an area at (150, 60) of 100 by 50
// becomes 50 by 20.
void WindowPictures::Show(int slot, const QRect& area) {
    if (gc_ == 0 || slot < 0 || slot >= kSlots) {
        return;
    }
    const Picture& picture = pictures_[static_cast<std::size_t>(slot)];
    const QRect clipped = area.intersected(QRect(QPoint(0, 0), picture.size));
    if (picture.pixmap == 0 || clipped.isEmpty()) {
        return;
    }
    const auto x = static_cast<std::int16_t>(clipped.x());
    const auto y = static_cast<std::int16_t>(clipped.y());
    xcb_copy_area(connection_, picture.pixmap, window_, gc_, x, y, x, y,
                  static_cast<std::uint16_t>(clipped.width()), static_cast<std::uint16_t>(clipped.height()));
    xcb_flush(connection_);
}

// Uploads straight to the window, leaving the slots alone. An empty area counts as success, as
// nothing needs drawing; false tells the caller to draw some other way.
bool WindowPictures::Put(const QImage& image, const QRect& area) {
    if (gc_ == 0 || image.format() != QImage::Format_RGB32) {
        return false;
    }
    const QRect clipped = area.intersected(image.rect());
    if (clipped.isEmpty()) {
        return true;
    }
    // The copy has rows of its own without the rest of the image, so a small area of an image too
    // large for one request can still be sent.
    const QImage part = image.copy(clipped);
    if (!FitsOneRequest(part)) {
        return false;
    }
    PutImage(window_, part, clipped.topLeft());
    xcb_flush(connection_);
    return true;
}

// Returns the strip's index in strips_, which the other strip methods take as its handle, or -1
// when nothing was stored.
int WindowPictures::StoreStrip(const QImage& strip) {
    if (gc_ == 0 || strip.format() != QImage::Format_RGB32 || strip.isNull()) {
        return -1;
    }
    if (!FitsOneRequest(strip)) {
        return -1;
    }
    Picture stored;
    stored.pixmap = xcb_generate_id(connection_);
    stored.size = strip.size();
    xcb_create_pixmap(connection_, depth_, stored.pixmap, window_, static_cast<std::uint16_t>(strip.width()),
                      static_cast<std::uint16_t>(strip.height()));
    PutImage(stored.pixmap, strip, QPoint(0, 0));
    // A dropped strip's place is used again before the list grows: after strips 0, 1 and 2 and
    // DropStrip(1), the next one stored becomes 1.
    const auto freed =
        std::find_if(strips_.begin(), strips_.end(), [](const Picture& p) { return p.pixmap == 0; });
    if (freed != strips_.end()) {
        *freed = stored;
        return static_cast<int>(freed - strips_.begin());
    }
    strips_.push_back(stored);
    return static_cast<int>(strips_.size()) - 1;
}

// The entry stays in the list as an empty one, because erasing it would shift the handles of the
// strips after it. The pixmap test makes a second drop of the same strip do nothing.
void WindowPictures::DropStrip(int strip) {
    if (strip < 0 || static_cast<std::size_t>(strip) >= strips_.size() ||
        strips_[static_cast<std::size_t>(strip)].pixmap == 0) {
        return;
    }
    // A planned copy names the pixmap by its id, so the plan ends before the pixmap is freed.
    EndPlan();
    Picture& dropped = strips_[static_cast<std::size_t>(strip)];
    xcb_free_pixmap(connection_, dropped.pixmap);
    dropped = {};
}

// The whole strip is copied without clipping; the server itself cuts off what falls outside the
// window.
bool WindowPictures::ShowStrip(int strip, const QPoint& at) {
    if (gc_ == 0 || strip < 0 || static_cast<std::size_t>(strip) >= strips_.size()) {
        return false;
    }
    const Picture& stored = strips_[static_cast<std::size_t>(strip)];
    if (stored.pixmap == 0) {
        return false;
    }
    xcb_copy_area(connection_, stored.pixmap, window_, gc_, 0, 0, static_cast<std::int16_t>(at.x()),
                  static_cast<std::int16_t>(at.y()), static_cast<std::uint16_t>(stored.size.width()),
                  static_cast<std::uint16_t>(stored.size.height()));
    xcb_flush(connection_);
    return true;
}

// Clearing the list makes every earlier handle void, and numbering starts again at 0.
void WindowPictures::DropStrips() {
    if (strips_.empty()) {
        return;
    }
    EndPlan();
    for (const Picture& strip : strips_) {
        if (strip.pixmap != 0) {
            xcb_free_pixmap(connection_, strip.pixmap);
        }
    }
    strips_.clear();
}

// Turns slots and strips into pixmap ids and rectangles, so that the painter needs none of the
// lists here. It is all or nothing: one copy that cannot be made refuses the whole plan before the
// painter hears of it.
bool WindowPictures::PlanSeconds(std::int64_t first, const std::vector<std::vector<PlannedCopy>>& seconds) {
    if (gc_ == 0 || seconds.empty()) {
        return false;
    }
    std::vector<std::vector<PixmapCopy>> copies;
    copies.reserve(seconds.size());
    for (const std::vector<PlannedCopy>& second : seconds) {
        std::vector<PixmapCopy>& out = copies.emplace_back();
        for (const PlannedCopy& copy : second) {
            PixmapCopy c;
            QRect from;
            QPoint to;
            // A valid slot takes precedence over a strip. With neither valid, `from` stays empty
            // and the test below refuses the plan.
            if (copy.slot >= 0 && copy.slot < kSlots) {
                const Picture& picture = pictures_[static_cast<std::size_t>(copy.slot)];
                c.pixmap = picture.pixmap;
                from = copy.area.intersected(QRect(QPoint(0, 0), picture.size));
                to = from.topLeft();
            } else if (copy.strip >= 0 && static_cast<std::size_t>(copy.strip) < strips_.size()) {
                const Picture& strip = strips_[static_cast<std::size_t>(copy.strip)];
                c.pixmap = strip.pixmap;
                from = QRect(QPoint(0, 0), strip.size);
                to = copy.at;
            }
            if (c.pixmap == 0 || from.isEmpty()) {
                return false; // nothing of ours to copy: the window's own tick shows that second
            }
            c.sourceX = static_cast<std::int16_t>(from.x());
            c.sourceY = static_cast<std::int16_t>(from.y());
            c.x = static_cast<std::int16_t>(to.x());
            c.y = static_cast<std::int16_t>(to.y());
            c.width = static_cast<std::uint16_t>(from.width());
            c.height = static_cast<std::uint16_t>(from.height());
            out.push_back(c);
        }
    }
    // Made on the first plan and kept for later ones, so a window that never plans has no painter.
    if (painter_ == nullptr) {
        painter_ = std::make_unique<SecondPainter>(connection_, window_, gc_);
    }
    return painter_->Plan(first, std::move(copies));
}

std::size_t WindowPictures::EndPlan() {
    return painter_ != nullptr ? painter_->End() : 0;
}

bool WindowPictures::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit of the type marks an event sent by another client; masking it off treats such an
    // Expose like the server's own.
    if ((event->response_type & 0x7F) == XCB_EXPOSE &&
        static_cast<const xcb_expose_event_t*>(message)->window == window_ && exposed_) {
        exposed_();
    }
    return false; // the toolkit handles the Expose as well, now with the widget marked for repainting
}

} // namespace kirandel::platform
