// The main of the GUI tests: one application object on the offscreen platform for every test.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

QtMessageHandler gDefaultHandler = nullptr;

// The offscreen platform cannot stack windows and says so at every raise.
void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("does not support raise()"))) {
        return;
    }
    gDefaultHandler(type, context, message);
}

} // namespace

int main(int argc, char** argv) {
    gDefaultHandler = qInstallMessageHandler(QuietMessages);
    // Also when CTest lists the tests, which it does without the tests' environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
