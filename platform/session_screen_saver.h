// Whether the desktop session's own screen saver is active (org.freedesktop.ScreenSaver).
#pragma once

#include <QObject>

class QDBusPendingCallWatcher;

namespace kirandel::platform {

// Asked asynchronously, so that a slow or absent service never holds up a tick: each question gets
// its answer later, and Active() tells the last answer.
class SessionScreenSaver : public QObject {
    Q_OBJECT
public:
    explicit SessionScreenSaver(QObject* parent = nullptr);

    // Sends GetActive unless a question is still on its way; nothing without a session bus.
    void Ask();
    // The last answer; false before the first one, and when the service is absent.
    bool Active() const { return active_; }

private:
    void Answered(QDBusPendingCallWatcher* call);

    bool haveBus_ = false;
    bool asking_ = false;
    bool active_ = false;
};

} // namespace kirandel::platform
