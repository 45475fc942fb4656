// The clock as the program runs it, its face read back from the X server a few times a second and
// compared, pixel by pixel, with the whole clock drawn anew for the second read: whether the face was
// sent by the tick or by the seconds planned ahead, it must be that picture. Prints what it compared
// and how often the window's own tick came in the last seconds of comparing.
//
// A second the window drew late (its tick more than a second behind, under load) keeps no piece of
// its own, and the window ticks once at that second of the next minute to draw it. So, given a most
// number of ticks, comparing goes on past its seconds until their last span holds no more ticks than
// that, for at most a minute more: the pieces of a minute drawn late are all drawn by then.
//
// Usage: face_probe <seconds before comparing> <seconds of comparing> <artefact folder> [most ticks]
#include "core/display_text.h"
#include "core/time_source.h"
#include "platform/desktop/popup_window.h"
#include "platform/desktop/x11_connection.h"
#include "platform/text_codec.h"
#include "settings/settings_store.h"
#include "window/clock_drawing.h"
#include "window/clock_window.h"
#include "window/program_entry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>

namespace {

class AtSecond final : public kirandel::TimeSource {
public:
    explicit AtSecond(kirandel::TimeValue at) : at_(at) {}
    kirandel::TimeValue Now() const override { return at_; }

private:
    kirandel::TimeValue at_;
};

std::int64_t WallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The window's pixels as the server has them, or a null picture.
QImage ReadFace(std::uint32_t window, QSize size) {
    xcb_connection_t* connection = kirandel::platform::X11Connection();
    const auto cookie = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                      static_cast<std::uint16_t>(size.width()),
                                      static_cast<std::uint16_t>(size.height()), ~0U);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(connection, cookie, nullptr), &std::free);
    if (!reply || reply->depth != 24 ||
        xcb_get_image_data_length(reply.get()) != size.width() * size.height() * 4) {
        return {};
    }
    QImage face(size, QImage::Format_RGB32);
    std::memcpy(face.bits(), xcb_get_image_data(reply.get()), static_cast<std::size_t>(face.sizeInBytes()));
    return face;
}

// The clock of that second drawn whole, with the colon shown or not.
QImage DrawnFace(kirandel::ClockWindow& window, kirandel::TimeValue second, bool colon) {
    const kirandel::ClockSettings& settings = window.Settings();
    kirandel::ClockTextBuffer text;
    const AtSecond at(second);
    kirandel::ComposeClockText(settings.Form, kirandel::ShownCity(settings.CityTable, settings.CurrentCity),
                               colon, at, text);
    QImage face(window.size(), QImage::Format_RGB32);
    QPainter painter(&face);
    kirandel::DrawClock(painter, window.rect(), window.CurrentClockFont(),
                        kirandel::platform::FromCp932(text.Text()), settings);
    return face;
}

bool SameFace(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if ((p[x] & 0xFFFFFF) != (q[x] & 0xFFFFFF)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(
            stderr,
            "usage: face_probe <seconds before> <seconds comparing> <artefact folder> [most ticks]\n");
        return 2;
    }
    const int warmSeconds = std::atoi(argv[1]);
    const int compareSeconds = std::atoi(argv[2]);
    const QString artefacts = QString::fromLocal8Bit(argv[3]);
    const int mostTicks = argc > 4 ? std::atoi(argv[4]) : -1;
    constexpr int kLongestMoreSeconds = 60;
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kirandel::kClockClassName));
    QApplication::setQuitOnLastWindowClosed(false);

    kirandel::ClockProgram program(kirandel::SettingsFilePath());
    kirandel::ClockWindow& window = program.Window();
    const kirandel::TimeSource& clock = window.Clock();
    window.Create();
    kirandel::platform::ShowWithoutActivating(window);

    QElapsedTimer running;
    running.start();
    std::deque<std::int64_t> ticks; // when the window's own tick came while comparing, in ms of running
    QObject::connect(&window.Tick(), &kirandel::platform::SecondTick::Tick, [&] {
        if (running.elapsed() >= warmSeconds * 1000) {
            ticks.push_back(running.elapsed());
        }
    });
    int compared = 0;
    int differed = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        const std::int64_t elapsed = running.elapsed();
        if (elapsed < warmSeconds * 1000) {
            return;
        }
        if (elapsed >= (warmSeconds + compareSeconds) * 1000) {
            // The ticks of the last span of comparing seconds.
            while (!ticks.empty() && ticks.front() < elapsed - compareSeconds * 1000) {
                ticks.pop_front();
            }
            const auto lastTicks = static_cast<int>(ticks.size());
            if (mostTicks < 0 || lastTicks <= mostTicks ||
                elapsed >= (warmSeconds + compareSeconds + kLongestMoreSeconds) * 1000) {
                std::printf("compared %d differed %d ticks %d in the last %d of %lld s\n", compared, differed,
                            lastTicks, compareSeconds, static_cast<long long>(elapsed / 1000 - warmSeconds));
                std::fflush(stdout);
                QApplication::exit(differed == 0 ? 0 : 1);
                return;
            }
        }
        // Well inside a second: the face of it has been sent, and the next is not due yet.
        const std::int64_t before = WallClockMs();
        if (before % 1000 < 50 || before % 1000 > 900) {
            return;
        }
        const QImage face = ReadFace(kirandel::platform::NativeWindowOf(window), window.size());
        const std::int64_t after = WallClockMs();
        if (face.isNull() || before / 1000 != after / 1000) {
            return;
        }
        const kirandel::TimeValue second = clock.Now();
        if (second != before / 1000) {
            return;
        }
        ++compared;
        if (SameFace(face, DrawnFace(window, second, true)) ||
            SameFace(face, DrawnFace(window, second, false))) {
            return;
        }
        ++differed;
        face.save(artefacts + QStringLiteral("/face_%1_shown.png").arg(second));
        DrawnFace(window, second, true).save(artefacts + QStringLiteral("/face_%1_drawn.png").arg(second));
    });
    look.start(230);
    return QApplication::exec();
}
