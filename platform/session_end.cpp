// A self-pipe carries the signals into the event loop; the session manager's commit request is Qt's.
#include "session_end.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kirandel::platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe of the one installed SessionEnd; a signal handler can reach nothing else.
volatile std::sig_atomic_t gSignalFd = -1;

extern "C" void OnStopSignal(int) {
    const int fd = gSignalFd;
    if (fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = write(fd, &byte, 1);
    }
}

} // namespace

SessionEnd::SessionEnd(QObject* parent) : QObject(parent) {
    if (auto* app = qGuiApp; app != nullptr) {
        connect(app, &QGuiApplication::commitDataRequest, this,
                [this](QSessionManager&) { emit EndQueried(); });
    }
    if (gSignalFd >= 0 || socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds_) != 0) {
        return;
    }
    gSignalFd = fds_[0];
    notifier_ = new QSocketNotifier(fds_[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SessionEnd::SignalArrived);
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
}

SessionEnd::~SessionEnd() {
    if (notifier_ == nullptr) {
        return;
    }
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (const int signal : kSignals) {
        sigaction(signal, &action, nullptr);
    }
    gSignalFd = -1;
    delete notifier_;
    close(fds_[0]);
    close(fds_[1]);
}

void SessionEnd::SignalArrived() {
    char bytes[16];
    while (read(fds_[1], bytes, sizeof bytes) > 0) {
    }
    emit StopRequested();
}

} // namespace kirandel::platform
