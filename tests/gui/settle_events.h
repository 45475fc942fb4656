// Lets posted commands, queued paints and window-system events run, as the event loop would.
#pragma once

#include <QCoreApplication>

namespace kirandel::testing {

inline void SettleEvents() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace kirandel::testing
