// GetActive once, then ActiveChanged, on the session bus.
#include "platform/desktop/session_screen_saver.h"

#include "platform/desktop/display_choice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>

namespace kirandel::platform {

namespace {

// Keeps one flag in step with a D-Bus service: an asynchronous call gives the state at the start
// and signals give the later ones. Both end in Heard, which runs the callback only when the flag
// changes. A signal or the loss of the service also raises question_, so an answer still under way
// no longer matches.
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

} // namespace

SessionScreenSaver::SessionScreenSaver(QObject* parent) : QObject(parent) {
    // Connecting without an announced bus would make libdbus start a bus of its own.
    if (!SessionBusAnnounced()) {
        return;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    // Subscribed before the question is asked, so that a change between the two is not missed.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActiveChanged"), this, SLOT(Changed(bool)));
    auto* watcher = new QDBusServiceWatcher(kService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &SessionScreenSaver::OwnerChanged);
    Ask();
}

void SessionScreenSaver::Ask() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetActive"));
    // Asking must not make the bus start the service just to answer.
    call.setAutoStartService(false);
    const quint64 question = ++question_;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, question](QDBusPendingCallWatcher* done) {
                // If question 1 is out and a signal raises question_ to 2, the answer to 1 is
                // dropped; its watcher is deleted either way.
                if (question == question_) {
                    Answered(done);
                }
                done->deleteLater();
            });
}

void SessionScreenSaver::Answered(QDBusPendingCallWatcher* call) {
    const QDBusPendingReply<bool> reply = *call;
    // An error, such as no service or no answer within 2000 ms, counts as inactive.
    Heard(!reply.isError() && reply.value());
}

void SessionScreenSaver::Changed(bool active) {
    ++question_; // newer than any answer still on its way
    Heard(active);
}

void SessionScreenSaver::Heard(bool active) {
    const bool changed = active != active_;
    // Stored before the callback runs, so that Active() called from it gives the new state.
    active_ = active;
    if (changed && changed_) {
        changed_();
    }
}

void SessionScreenSaver::OwnerChanged(const QString& /*service*/, const QString& /*oldOwner*/,
                                      const QString& newOwner) {
    if (newOwner.isEmpty()) {
        ++question_;
        Heard(false); // gone: nothing tells of it any more
        return;
    }
    Ask();
}

} // namespace kirandel::platform
