// One virtual desktop with a tray for the whole run, then a QApplication on
// it: Qt's xcb platform connects to one display per process.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "tray_menu_x11_test.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tilvar::testing::DesktopOptions options;
    options.panelMonitor = 1;
    auto desktop = tilvar::testing::VirtualDesktop::start(options);
    if (!desktop) return 1;
    ::setenv("DISPLAY", desktop->display().c_str(), 1);
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No animations: the card's slots jump, so frames can be compared at once.
    QApplication::setEffectEnabled(Qt::UI_General, false);
    QApplication application(argc, argv);
    tilvar::testing::menuDesktop = desktop.get();
    const int status = RUN_ALL_TESTS();
    tilvar::testing::menuDesktop = nullptr;
    return status;
}
