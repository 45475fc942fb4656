// Pictures of a window kept in the X server, shown with a copy request instead of an upload.
#pragma once

#include "platform/desktop/server_pictures.h"

#include <QAbstractNativeEventFilter>
#include <QImage>
#include <QRect>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

struct xcb_connection_t;

namespace kirandel::platform {

class SecondPainter;

// A clock shows one of two pictures most of the time (the blinking colon): uploaded once each, a
// tick costs one small request, as little as a clock drawn by the X server itself.
//
// The toolkit's own copy of the window is then out of date, so an Expose of the window calls
// `exposed`, which must have the widget repainted rather than the toolkit's copy shown.
class WindowPictures final : public ServerPictures, private QAbstractNativeEventFilter {
public:
    // Off X11, or when the server's pixel format is not the one of a QImage::Format_RGB32,
    // Available() is false and the caller draws through the toolkit.
    WindowPictures(QWidget& window, std::function<void()> exposed);
    ~WindowPictures() override;
    WindowPictures(const WindowPictures&) = delete;
    WindowPictures& operator=(const WindowPictures&) = delete;

    bool Available() const { return gc_ != 0; }
    // The X window the pictures were made for; the toolkit may give the widget another one.
    std::uint32_t Window() const { return window_; }

    bool Store(int slot, const QImage& image) override;
    void Show(int slot, const QRect& area) override;
    bool Put(const QImage& image, const QRect& area) override;
    int StoreStrip(const QImage& strip) override;
    bool ShowStrip(int strip, const QPoint& at) override;
    void DropStrip(int strip) override;
    void DropStrips() override;
    // The copies are sent by a thread of the pictures' own (SecondPainter).
    bool PlanSeconds(std::int64_t first, const std::vector<std::vector<PlannedCopy>>& seconds) override;
    std::size_t EndPlan() override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Whether a picture (Format_RGB32) goes to the server in one request.
    bool FitsOneRequest(const QImage& image) const;
    // The picture into a window or pixmap of ours, its top left corner at `at` (device pixels).
    void PutImage(std::uint32_t drawable, const QImage& image, QPoint at) const;

    xcb_connection_t* connection_ = nullptr;
    std::uint32_t window_ = 0;
    std::uint8_t depth_ = 0;
    std::uint32_t gc_ = 0;
    std::uint32_t maxRequestBytes_ = 0;
    struct Picture {
        std::uint32_t pixmap = 0;
        QSize size;
    };
    std::array<Picture, kSlots> pictures_{};
    std::vector<Picture> strips_;
    std::function<void()> exposed_;
    std::unique_ptr<SecondPainter> painter_;
};

} // namespace kirandel::platform
