// The main of the GUI tests: one application object on the offscreen platform for every test (with
// the screens of KIRANDEL_GUI_TEST_SCREENS, a configuration file of the platform, where it is defined).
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
#ifdef KIRANDEL_GUI_TEST_SCREENS
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KIRANDEL_GUI_TEST_SCREENS);
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
