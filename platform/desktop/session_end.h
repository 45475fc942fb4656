// The end of the program from outside: the desktop session's end request, the signals that ask a
// program to stop (SIGTERM, SIGHUP, SIGINT), and the X server going away.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace kirandel::platform {

// While it exists, the three signals are caught and reported from the event loop, where the
// program can save and close normally; and a broken connection to the X server, which the toolkit
// ends the program for with status 1, is the session's end instead. One at a time: a second one is
// refused (Installed() false).
class SessionEnd : public QObject {
    Q_OBJECT
public:
    explicit SessionEnd(QObject* parent = nullptr);
    ~SessionEnd() override;

    bool Installed() const { return notifier_ != nullptr; }

signals:
    // The desktop session asks whether it may end; the program agrees after this returns.
    void EndQueried();
    // A signal asked the program to stop.
    void StopRequested();
    // The connection to the X server broke (the server ended): nothing can be shown any more. The
    // receivers save what they would at the session's end; as this returns, the program ends with
    // status 0 (the toolkit would end it with status 1 and its own message).
    void DisplayLost();

private:
    void SignalArrived();
    // The toolkit says why it is about to end the program before it does: every message it gives
    // while the connection to the X server is broken is that, or comes just before it.
    static void OnToolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);
    [[noreturn]] void EndForLostDisplay();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace kirandel::platform
