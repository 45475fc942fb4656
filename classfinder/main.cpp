// KL_SPOT: lists the class names of the windows that become active, once a second.
#include "classfinder/main_dialog.h"

#include "platform/desktop/active_window.h"
#include "platform/desktop/display_choice.h"
#include "platform/program_info.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace {

// Settles everything that can end the program early before Qt starts, then lends an X11-backed
// name source to a modal dialog that pulls one name from it per tick. The order in main matters:
// the platform request and the display check precede QApplication, which picks its platform plugin
// while being constructed and aborts the process when no display can be opened. A missing display
// makes main return 1; the other paths return 0.
constexpr char kUsage[] =
    "Usage: kl_spot [--help | --version]\n"
    "\n"
    "KL_SPOT lists, once a second, the class name of each window that becomes active, so that a\n"
    "screen saver's class can be typed into KIRANDEL's environment settings (環境設定).\n"
    "Activate the window, read its class from the list or copy the selected one with Ctrl+C;\n"
    "クリア empties the list, 閉じる ends the program.\n"
    "Other arguments are ignored.\n";

class X11ClassNames final : public klspot::ClassNameSource {
public:
    std::string ActiveWindowClass() override { return finder_.ActiveWindowClass(); }

private:
    kirandel::platform::ActiveWindowFinder finder_;
};

} // namespace

int main(int argc, char** argv) {
    if (kirandel::platform::AnswerProgramInfo(argc, argv, "kl_spot", kUsage)) {
        return 0;
    }
    kirandel::platform::RequestX11OnWayland();
    if (const auto problem = kirandel::platform::MissingDisplayProblem("KL_SPOT")) {
        std::fprintf(stderr, "kl_spot: %s\n", problem->c_str());
        return 1;
    }
    // Spans just the QApplication constructor: End() follows directly after it.
    kirandel::platform::UnannouncedSessionBusRefused noLaunchedBus;
    QApplication app(argc, argv); // the rest of the command line is the toolkit's or ignored
    noLaunchedBus.End();
    QApplication::setApplicationName(QStringLiteral("kl_spot"));
    QApplication::setDesktopFileName(QStringLiteral("kl_spot"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/klspot/klspot.png")));
    // Must outlive RunClassFinder, whose dialog state keeps a plain pointer to it.
    X11ClassNames source;
    klspot::RunClassFinder(source);
    return 0;
}
