// Start-up: the display, the application, the clock window, the session's end; then the event loop.
#include "program_entry.h"

#include "clock_hooks.h"
#include "clock_window.h"
#include "placement.h"
#include "platform/display_choice.h"
#include "platform/popup_window.h"
#include "platform/session_end.h"
#include "resources/icons.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <cstdio>

namespace kirandel {

int RunClockProgram(int argc, char** argv) {
    platform::RequestX11OnWayland();
    if (const auto problem = platform::MissingDisplayProblem()) {
        std::fprintf(stderr, "kirandel: %s\n", problem->c_str());
        return 1;
    }
    platform::SkipSharedMemoryImages();
    QApplication app(argc, argv);
    // The class part of WM_CLASS; the window sets it again itself.
    QApplication::setApplicationName(QString::fromLatin1(kClockClassName));
    // Hidden is not closed: only the window's end ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    // TAVIKO: the icon of every window of the program (the version box shows it too).
    const auto icon = resources::TavikoIconPng();
    QApplication::setWindowIcon(
        QIcon(QPixmap::fromImage(QImage::fromData(icon.data(), static_cast<int>(icon.size())))));

    SystemTimeSource clock;
    SystemDesktop desktop;
    ClockWindow window(clock, desktop, SettingsFilePath(), ProgramClockHooks());
    QObject::connect(&window, &ClockWindow::Destroyed, &app, &QApplication::quit, Qt::QueuedConnection);

    platform::SessionEnd sessionEnd;
    QObject::connect(&sessionEnd, &platform::SessionEnd::EndQueried, &window, &ClockWindow::QueryEndSession);
    QObject::connect(&sessionEnd, &platform::SessionEnd::StopRequested, &window, &QWidget::close);

    window.Create();
    FollowScreenChanges(window);
    platform::ShowWithoutActivating(window);
    return QApplication::exec();
}

} // namespace kirandel
