// GetActive on the session bus.
#include "session_screen_saver.h"

#include "display_choice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace kirandel::platform {


// Checked once: without an announced bus, sessionBus() is never reached, and a bus that appears
// later goes unnoticed.
SessionScreenSaver::SessionScreenSaver(QObject* parent)
    : QObject(parent), haveBus_(SessionBusAnnounced() && QDBusConnection::sessionBus().isConnected()) {}

void SessionScreenSaver::Ask() {
    if (!haveBus_ || asking_) {
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("GetActive"));
    // A call may otherwise make the bus launch the service; asking must not start one.
    call.setAutoStartService(false);
    asking_ = true;
    // After 2000 ms without a reply the call finishes with an error, so Answered still runs and
    // clears asking_.
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &SessionScreenSaver::Answered);
}

void SessionScreenSaver::Answered(QDBusPendingCallWatcher* call) {
    const QDBusPendingReply<bool> reply = *call;
    // An error, a timeout or a reply that is not a bool counts as inactive, even after an earlier
    // true.
    active_ = !reply.isError() && reply.value();
    asking_ = false;
    // Deferred, as the watcher is still emitting finished here.
    call->deleteLater();
}

} // namespace kirandel::platform
