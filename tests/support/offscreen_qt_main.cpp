// The main() of the widget tests: a real QApplication on Qt's offscreen
// platform, then every test.

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// The offscreen platform cannot grab the keyboard or raise windows, and says
// so whenever a menu or window opens.
QtMessageHandler defaultHandler = nullptr;

void quietOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    if (defaultHandler) defaultHandler(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietOffscreenNotes);
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
