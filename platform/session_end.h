// The end of the program from outside: the desktop session's end request and the signals that ask a
// program to stop (SIGTERM, SIGHUP, SIGINT).
#pragma once

#include <QObject>

class QSocketNotifier;

namespace kirandel::platform {

// While it exists, the three signals are caught and reported from the event loop, where the
// program can save and close normally. One at a time: a second one is refused (Installed() false).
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

private:
    void SignalArrived();

    int fds_[2] = {-1, -1};
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace kirandel::platform
