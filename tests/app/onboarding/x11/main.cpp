// One virtual desktop without a window manager for the whole run, then a
// QApplication on it: Qt's xcb platform connects to one display per process.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QApplication>

#include <cstdlib>

#include "x11_fixture.h"

namespace tilvar::testing {
VirtualDesktop* bareDesktop = nullptr;
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    tilvar::testing::DesktopOptions options;
    options.windowManager = false;
    auto desktop = tilvar::testing::VirtualDesktop::start(options);
    if (!desktop) return 1;
    ::setenv("DISPLAY", desktop->display().c_str(), 1);
    // The resident tilvar's control socket, in a folder made as a session would.
    const std::string runtime = desktop->directory() + "/runtime";
    ::mkdir(runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    tilvar::testing::bareDesktop = desktop.get();
    const int status = RUN_ALL_TESTS();
    tilvar::testing::bareDesktop = nullptr;
    return status;
}
