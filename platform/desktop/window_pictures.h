// Pictures of a window kept in the X server, shown with a copy request instead of an upload.
#pragma once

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
class WindowPictures : private QAbstractNativeEventFilter {
public:
    static constexpr int kSlots = 2;

    // Off X11, or when the server's pixel format is not the one of a QImage::Format_RGB32,
    // Available() is false and the caller draws through the toolkit.
    WindowPictures(QWidget& window, std::function<void()> exposed);
    ~WindowPictures() override;
    WindowPictures(const WindowPictures&) = delete;
    WindowPictures& operator=(const WindowPictures&) = delete;

    bool Available() const { return gc_ != 0; }
    // The X window the pictures were made for; the toolkit may give the widget another one.
    std::uint32_t Window() const { return window_; }

    // Uploads a picture of the whole window (Format_RGB32, device pixels) into a slot.
    bool Store(int slot, const QImage& image);
    // Copies the area (device pixels) of a stored picture into the window.
    void Show(int slot, const QRect& area);
    // Sends the area (device pixels) of a picture of the whole window straight into the window, for a
    // picture that is shown once; false when it cannot be sent so.
    bool Put(const QImage& image, const QRect& area);

    // Pieces of pictures kept in the server, to be copied into the window where they belong: with
    // seconds shown a tick is one small copy. StorePiece uploads a whole picture (Format_RGB32,
    // device pixels) and returns its number, or -1 when it cannot be kept so.
    int StorePiece(const QImage& piece);
    // Copies a stored piece into the window with its top left corner at `at` (device pixels).
    bool ShowPiece(int piece, const QPoint& at);
    // Frees one piece; its number may be given to a later one.
    void DropPiece(int piece);
    // Frees every piece; the numbers given so far mean nothing any more.
    void DropPieces();

    // What a coming second copies: a stored slot's area (device pixels), or a piece at its place.
    struct PlannedCopy {
        int slot = -1;
        QRect area;
        int piece = -1;
        QPoint at;
    };
    // Second `first` + i (wall-clock seconds since 1970) is shown by seconds[i]'s copies, sent at its
    // tick from a thread of the pictures' own (SecondPainter); false when that cannot be. Replaces
    // any plan. Storing a picture, dropping the pieces and the end of the pictures end the plan.
    bool PlanSeconds(std::int64_t first, const std::vector<std::vector<PlannedCopy>>& seconds);
    // Ends the plan; returns how many of its seconds were shown.
    std::size_t EndPlan();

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
    std::vector<Picture> pieces_;
    std::function<void()> exposed_;
    std::unique_ptr<SecondPainter> painter_;
};

} // namespace kirandel::platform
