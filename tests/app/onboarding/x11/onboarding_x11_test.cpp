// The welcome window on a real X server: it opens where no window manager
// runs yet, switches to "granted" by itself once openbox starts and back
// when it goes away; the resident tilvar opens it at launch there.

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "app/onboarding/onboarding_controller.h"
#include "app/onboarding/onboarding_window.h"
#include "process_until.h"
#include "window_kit/connection.h"
#include "window_kit/window_access.h"
#include "x11_fixture.h"

namespace tilvar::testing {

extern VirtualDesktop* bareDesktop;

namespace {

std::string windowName(Connection& connection, xcb_window_t window) {
    auto* reply =
        xcb_get_property_reply(connection.xcb(),
                               xcb_get_property(connection.xcb(), 0, window, XCB_ATOM_WM_NAME,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                               nullptr);
    if (reply == nullptr) return {};
    std::string name(static_cast<const char*>(xcb_get_property_value(reply)),
                     static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return name;
}

bool isViewable(Connection& connection, xcb_window_t window) {
    auto* reply = xcb_get_window_attributes_reply(
        connection.xcb(), xcb_get_window_attributes(connection.xcb(), window), nullptr);
    const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// A viewable child of the root titled `title` (no window manager reparents here).
bool viewableWindowTitled(Connection& connection, const std::string& title) {
    auto* tree = xcb_query_tree_reply(connection.xcb(),
                                      xcb_query_tree(connection.xcb(), connection.root()), nullptr);
    if (tree == nullptr) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    bool found = false;
    for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
        found = windowName(connection, children[i]) == title && isViewable(connection, children[i]);
    std::free(tree);
    return found;
}

bool showsGranted(const OnboardingWindow& window) {
    return window.grantedGroup()->isVisible() && !window.missingGroup()->isVisible();
}

TEST(OnboardingOnX11, OpensWithoutAWindowManagerAndSwitchesWhenOneStartsAndStops) {
    ASSERT_NE(bareDesktop, nullptr);
    auto connection = Connection::open(bareDesktop->display().c_str());
    ASSERT_TRUE(connection);
    ASSERT_FALSE(WindowAccess::isTrusted(connection.get()));
    int finished = 0;
    OnboardingController controller(
        [&connection] { return WindowAccess::diagnosis(connection.get()); }, [&] { ++finished; });
    controller.show();
    OnboardingWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(viewableWindowTitled(*connection, "Welcome to tilvar"));
    EXPECT_TRUE(window->missingGroup()->isVisible());
    EXPECT_EQ(window->diagnosisLabel()->text().toStdString(),
              "No EWMH window manager is running on " + bareDesktop->display() + ".");

    ChildProcess* openbox = bareDesktop->spawn({"openbox", "--sm-disable"}, "openbox");
    ASSERT_NE(openbox, nullptr);
    // openbox needs a moment to announce itself; then the next poll notices.
    EXPECT_TRUE(processUntil([&] { return showsGranted(*window); }, 8000));

    bareDesktop->stop(openbox);
    EXPECT_TRUE(processUntil([&] { return window->missingGroup()->isVisible(); }, 5000));
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(finished, 0);
    window->close();
    EXPECT_EQ(finished, 1);
}

// Runs after the test above has stopped its window manager again.
TEST(OnboardingOnX11, TheResidentTilvarOpensItAtLaunchWithoutAWindowManager) {
    ASSERT_NE(bareDesktop, nullptr);
    auto connection = Connection::open(bareDesktop->display().c_str());
    ASSERT_TRUE(connection);
    ASSERT_FALSE(WindowAccess::isTrusted(connection.get()));
    // The window of the test before is gone.
    ASSERT_TRUE(
        processUntil([&] { return !viewableWindowTitled(*connection, "Welcome to tilvar"); }));
    ChildProcess* resident =
        bareDesktop->spawn({TILVAR_EXECUTABLE, "daemon", "--print-messages"}, "resident");
    ASSERT_NE(resident, nullptr);
    EXPECT_TRUE(processUntil([&] { return viewableWindowTitled(*connection, "Welcome to tilvar"); },
                             10000));
    bareDesktop->stop(resident);
}

}  // namespace
}  // namespace tilvar::testing
