// A desktop session's screen saver for the tests and the measurements: org.freedesktop.ScreenSaver
// on the session bus with GetActive and the ActiveChanged signal. Each line on the standard input
// flips it; it prints "registered", each "GetActive" it answers and each "active=N" it signals.
// screen_saver_service [--active]
#include "tests/e2e/input_lines.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QSocketNotifier>

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

class ScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    explicit ScreenSaver(bool active) : active_(active) {}

    void Flip() {
        active_ = !active_;
        std::printf("active=%d\n", active_ ? 1 : 0);
        std::fflush(stdout);
        emit ActiveChanged(active_);
    }

public slots:
    bool GetActive() {
        std::printf("GetActive\n");
        std::fflush(stdout);
        return active_;
    }

signals:
    void ActiveChanged(bool active);

private:
    bool active_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ScreenSaver saver(argc > 1 && std::strcmp(argv[1], "--active") == 0);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &saver,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.ScreenSaver"))) {
        std::fprintf(stderr, "screen_saver_service: cannot register on the session bus\n");
        return 1;
    }
    std::printf("registered\n");
    std::fflush(stdout);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    kirandel::testing::OnEachInputLine(input, [&saver] { saver.Flip(); });
    return QCoreApplication::exec();
}

#include "screen_saver_service.moc"
