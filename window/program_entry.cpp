// Start-up: the display, the application, the clock window, the session's end (the X server's too);
// then the event loop.
#include "window/program_entry.h"

#include "platform/desktop/display_choice.h"
#include "platform/desktop/popup_window.h"
#include "platform/desktop/session_end.h"
#include "platform/program_info.h"
#include "platform/sound/sound_output.h"
#include "resources/icons.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace kirandel {

namespace {

// Printed by --help; the menu is in Japanese, so its items are named as they read.
constexpr char kUsage[] =
    "Usage: kirandel [--help | --version]\n"
    "\n"
    "KIRANDEL, a small desktop clock: one line of date and time in a corner of the screen, with\n"
    "world cities, alarms, a chime and a countdown timer.\n"
    "\n"
    "Drag the clock with the left button; a double click hides it for five seconds. A right click\n"
    "opens its menu: the settings (環境設定, 表示形式, 都市の設定, アラーム, チャイム, タイマー),\n"
    "the cities, a copy of the text, the version box, and the quit (キランデルの終了).\n"
    "Settings: $XDG_CONFIG_HOME/kirandel/kirandel.ini (by default ~/.config/kirandel/kirandel.ini).\n"
    "Other arguments are ignored.\n";

// Through the built-in PNG reader alone: guessing the format would load every image plugin there is.
QImage TavikoIcon() {
    const auto png = resources::TavikoIconPng();
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(png.data()),
                                               static_cast<qsizetype>(png.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

ClockProgram::ClockProgram(const std::filesystem::path& settingsFile)
    : events_(clock_, std::make_unique<platform::SoundOutput>(settingsFile.parent_path()),
              std::make_unique<DesktopEventMessageBox>()),
      commands_(DialogCommands()), window_(clock_, desktop_, events_, commands_, settingsFile) {}

int RunClockProgram(int argc, char** argv) {
    if (platform::AnswerProgramInfo(argc, argv, "kirandel", kUsage)) {
        return 0;
    }
    platform::RequestX11OnWayland();
    if (const auto problem = platform::MissingDisplayProblem("the clock")) {
        std::fprintf(stderr, "kirandel: %s\n", problem->c_str());
        return 1;
    }
    platform::SkipSharedMemoryImages();
    platform::UnannouncedSessionBusRefused noLaunchedBus;
    QApplication app(argc, argv);
    noLaunchedBus.End();
    // The class part of WM_CLASS; the window sets it again itself.
    QApplication::setApplicationName(QString::fromLatin1(kClockClassName));
    // Hidden is not closed: only the window's end ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // TAVIKO: the icon of every window of the program (the version box shows it too).
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(TavikoIcon())));

    int code = 0;
    {
        ClockProgram program(SettingsFilePath());
        ClockWindow& window = program.Window();
        QObject::connect(&window, &ClockWindow::Destroyed, &app, &QApplication::quit, Qt::QueuedConnection);

        platform::SessionEnd sessionEnd;
        QObject::connect(&sessionEnd, &platform::SessionEnd::EndQueried, &window,
                         &ClockWindow::QueryEndSession);
        QObject::connect(&sessionEnd, &platform::SessionEnd::StopRequested, &window, &QWidget::close);
        // Nothing can be shown any more: the end of the session, ending the program as it returns.
        QObject::connect(&sessionEnd, &platform::SessionEnd::DisplayLost, &window, [&window] {
            std::fprintf(stderr, "kirandel: the connection to the X server is gone; the clock ends as at the "
                                 "end of the session\n");
            window.QueryEndSession();
        });

        window.Create();
        window.FollowScreenChanges();
        platform::ShowWithoutActivating(window);
        code = QApplication::exec();
    }
    // The audio libraries' teardown at exit can crash, or wait for a thread held up by a stalled
    // sound server. The position is saved by now: end here.
    if (platform::AudioTeardownUnsafe()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

} // namespace kirandel
