// A self-pipe carries the signals into the event loop; the session manager's commit request is Qt's;
// the X server's end is seen in the toolkit's messages.
#include "platform/desktop/session_end.h"

#include "platform/desktop/x11_connection.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QThread>

#include <xcb/xcb.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kirandel::platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// The write end of the pipe of the one installed SessionEnd; a signal handler can reach nothing else.
volatile std::sig_atomic_t gSignalFd = -1;
// The one installed SessionEnd and the message handler before it, for the toolkit's messages, which
// come from any thread.
std::atomic<SessionEnd*> gInstalled = nullptr;
std::atomic<QtMessageHandler> gPreviousHandler = nullptr;
bool gEnding = false; // main thread only

bool OnMainThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app != nullptr && QThread::currentThread() == app->thread();
}

bool DisplayConnectionBroken() {
    xcb_connection_t* connection = X11Connection();
    return connection != nullptr && xcb_connection_has_error(connection) != 0;
}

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
    // Qt's xcb platform ends the program with exit(1) when the X server goes away, right after its
    // warning (the xcb connection's error at the next event, or Xlib's I/O error handler): the warning
    // is the one moment left to end it as the session ends.
    gInstalled = this;
    gPreviousHandler = qInstallMessageHandler(&SessionEnd::OnToolkitMessage);
}

SessionEnd::~SessionEnd() {
    if (notifier_ == nullptr) {
        return;
    }
    qInstallMessageHandler(gPreviousHandler);
    gInstalled = nullptr;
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

void SessionEnd::OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // A message given while the receivers save is only passed on.
    if (OnMainThread() && !gEnding && gInstalled != nullptr && DisplayConnectionBroken()) {
        gEnding = true;
        gInstalled.load()->EndForLostDisplay();
    }
    if (const QtMessageHandler previous = gPreviousHandler; previous != nullptr) {
        previous(type, context, message);
    }
}

void SessionEnd::EndForLostDisplay() {
    emit DisplayLost();
    // The windows, the toolkit and the audio threads are not torn down: there is no display to tear
    // them down against, and what is saved is on disk by now.
    std::fflush(nullptr);
    std::_Exit(0);
}

void SessionEnd::SignalArrived() {
    char bytes[16];
    while (read(fds_[1], bytes, sizeof bytes) > 0) {
    }
    emit StopRequested();
}

} // namespace kirandel::platform
