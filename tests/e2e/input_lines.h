// Lines on the standard input, by which a test script steers the test programs it starts.
#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <unistd.h>

namespace kirandel::testing {

// Calls `onLine` from the event loop once for every line end that arrives on the standard input
// (`input` watches it); at the end of the input the watching stops.
template <typename OnLine>
void OnEachInputLine(QSocketNotifier& input, OnLine onLine) {
    QObject::connect(&input, &QSocketNotifier::activated, [&input, onLine] {
        char buffer[64];
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input.setEnabled(false);
            return;
        }
        for (ssize_t i = 0; i < count; ++i) {
            if (buffer[i] == '\n') {
                onLine();
            }
        }
    });
}

} // namespace kirandel::testing
