// Whether the desktop session's own screen saver is active (org.freedesktop.ScreenSaver).
#pragma once

#include <QObject>

#include <functional>
#include <utility>

class QDBusPendingCallWatcher;

namespace kirandel::platform {

// Asked once when the clock starts and again whenever the service appears on the bus, then followed
// by its ActiveChanged signal: nothing on the bus wakes up every second, and a slow or absent service
// never holds up a tick. Only on a session bus the session announces.
class SessionScreenSaver : public QObject {
    Q_OBJECT
public:
    explicit SessionScreenSaver(QObject* parent = nullptr);

    // As last heard; false before the first answer, and while the service is absent.
    bool Active() const { return active_; }
    // Called whenever what was heard changes.
    void SetChangeCallback(std::function<void()> changed) { changed_ = std::move(changed); }

private slots:
    void Changed(bool active);

private:
    void Ask();
    void Answered(QDBusPendingCallWatcher* call);
    void OwnerChanged(const QString& service, const QString& oldOwner, const QString& newOwner);

    void Heard(bool active);

    bool active_ = false;
    std::function<void()> changed_;
    // Answers to questions older than the last one, or than a signal, are stale.
    quint64 question_ = 0;
};

} // namespace kirandel::platform
