// One virtual desktop with a window manager for the whole run, then a
// QApplication on it: Qt's xcb platform connects to one display per process.

#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "x11_fixture.h"

namespace tilvar::testing {
VirtualDesktop* paneDesktop = nullptr;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    auto desktop = tilvar::testing::VirtualDesktop::start({});
    if (!desktop) return 1;
    ::setenv("DISPLAY", desktop->display().c_str(), 1);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    tilvar::testing::paneDesktop = desktop.get();
    const int status = RUN_ALL_TESTS();
    tilvar::testing::paneDesktop = nullptr;
    return status;
}
