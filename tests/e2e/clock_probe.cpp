// The clock as the program runs it, with one addition for the tests: each line on the standard input
// flips TopMost and applies the window settings, as the environment dialog's OK does; the new value
// is printed.
#include "core/time_source.h"
#include "platform/desktop/popup_window.h"
#include "settings/settings_store.h"
#include "tests/e2e/input_lines.h"
#include "window/clock_window.h"
#include "window/placement.h"
#include "window/program_entry.h"

#include <QApplication>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kirandel::kClockClassName));
    QApplication::setQuitOnLastWindowClosed(false);

    kirandel::ClockProgram program(kirandel::SettingsFilePath());
    kirandel::ClockWindow& window = program.Window();
    window.Create();
    kirandel::platform::ShowWithoutActivating(window);

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    kirandel::testing::OnEachInputLine(input, [&window] {
        window.Settings().TopMost = !window.Settings().TopMost;
        kirandel::ApplyWindowSettings(window.State(), window);
        std::printf("TopMost=%s\n", window.Settings().TopMost ? "YES" : "NO");
        std::fflush(stdout);
    });
    return QApplication::exec();
}
