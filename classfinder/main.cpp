// KL_SPOT: lists the class names of the windows that become active, once a second.
#include "main_dialog.h"

#include "platform/active_window.h"
#include "platform/display_choice.h"

#include <QApplication>
#include <QIcon>

#include <cstdio>

namespace {

class X11ClassNames final : public klspot::ClassNameSource {
public:
    std::string ActiveWindowClass() override { return finder_.ActiveWindowClass(); }

private:
    kirandel::platform::ActiveWindowFinder finder_;
};

} // namespace

int main(int argc, char** argv) {
    kirandel::platform::RequestX11OnWayland();
    if (const auto problem = kirandel::platform::MissingDisplayProblem()) {
        std::fprintf(stderr, "kl_spot: %s\n", problem->c_str());
        return 1;
    }
    QApplication app(argc, argv); // the command line is not read
    QApplication::setApplicationName(QStringLiteral("kl_spot"));
    QApplication::setDesktopFileName(QStringLiteral("kl_spot"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/klspot/klspot.png")));
    X11ClassNames source;
    klspot::RunClassFinder(source);
    return 0;
}
