/*
 * Checks access, display listing and discovery on an X server run with no window manager and no
 * RandR. Trust comes from root properties this fixture writes itself: _NET_SUPPORTING_WM_CHECK
 * must point at a window that points back at itself, and _NET_SUPPORTED must list both the client
 * list and the stacking list. Properties are written on the clients_ connection and read through
 * kit_, so each write is followed by sync(). The server is started once for the whole suite, so a
 * test that fakes a window manager deletes its root properties again before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_test.h"
#include "window_kit/displays.h"
#include "window_kit/properties.h"
#include "window_kit/window_access.h"
#include "window_kit/window_discovery.h"

namespace tilvar::testing {
namespace {

// An X server without a window manager and without RandR.
class BareServer : public DesktopTest {
  protected:
    // Runs once before the suite's first test, so every test here shares one server and sees what
    // earlier tests left on the root.
    static void SetUpTestSuite() {
        DesktopOptions options;
        options.windowManager = false;
        options.randr = false;
        startDesktop(options);
    }

    // Replaces the property with a list of 32-bit WINDOW values, one per element of values.
    void setWindows(xcb_window_t window, xcb_atom_t property, std::vector<xcb_window_t> values) {
        xcb_change_property(clients_->xcb(), XCB_PROP_MODE_REPLACE, window, property,
                            XCB_ATOM_WINDOW, 32, std::uint32_t(values.size()), values.data());
    }
    void setSupported(std::vector<xcb_atom_t> atoms) {
        xcb_change_property(clients_->xcb(), XCB_PROP_MODE_REPLACE, clients_->root(),
                            clients_->atoms()._NET_SUPPORTED, XCB_ATOM_ATOM, 32,
                            std::uint32_t(atoms.size()), atoms.data());
    }
    // A 1x1 child of the root that is never mapped; a check window only has to exist and carry
    // properties.
    xcb_window_t unmappedWindow() {
        xcb_window_t window = xcb_generate_id(clients_->xcb());
        xcb_create_window(clients_->xcb(), XCB_COPY_FROM_PARENT, window, clients_->root(), 0, 0, 1,
                          1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        return window;
    }
    // The round trip makes the properties visible to the other connection.
    void sync() { Property::read(*clients_, clients_->root(), XCB_ATOM_WM_NAME); }
};

// Nothing on the root names a check window, so no trust, no prompt and a diagnosis naming the
// display.
TEST_F(BareServer, NoWindowManagerMeansNoAccess) {
    EXPECT_FALSE(WindowAccess::isTrusted(kit_.get()));
    EXPECT_FALSE(WindowAccess::requestWithPrompt(kit_.get()));
    EXPECT_EQ(WindowAccess::diagnosis(kit_.get()),
              "No EWMH window manager is running on " + desktop_->display() + ".");
    // With nothing listed, discovery finds nothing and says nothing.
    auto displays = Displays::all(*kit_);
    ASSERT_EQ(displays.size(), 1u);
    auto result = WindowDiscovery(*kit_).windows(displays[0], std::nullopt);
    EXPECT_TRUE(result.windows.empty());
    EXPECT_TRUE(result.skipped.empty());
}

TEST_F(BareServer, CheckWindowMustNameItselfAndStackingMustBeSupported) {
    const Atoms& atoms = clients_->atoms();
    xcb_window_t check = unmappedWindow();
    xcb_window_t other = unmappedWindow();
    const std::string name = "Fake WM";
    xcb_change_property(clients_->xcb(), XCB_PROP_MODE_REPLACE, check, atoms._NET_WM_NAME,
                        atoms.UTF8_STRING, 8, std::uint32_t(name.size()), name.data());
    // Root and support list are valid from here on, so in the loop only the check window's own
    // property decides trust.
    setWindows(clients_->root(), atoms._NET_SUPPORTING_WM_CHECK, {check});
    setSupported({atoms._NET_CLIENT_LIST, atoms._NET_CLIENT_LIST_STACKING});

    struct Case {
        const char* name;
        std::vector<xcb_window_t> checkPointsTo;
        bool trusted;
    };
    const Case cases[] = {
        {"a stale root property: the check window names another", {other}, false},
        {"a check window without the property", {}, false},
        {"a check window naming itself", {check}, true},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The empty row deletes the property rather than writing an empty list.
        if (row.checkPointsTo.empty()) {
            xcb_delete_property(clients_->xcb(), check, atoms._NET_SUPPORTING_WM_CHECK);
        } else {
            setWindows(check, atoms._NET_SUPPORTING_WM_CHECK, row.checkPointsTo);
        }
        // Without this round trip kit_ could still read the previous row's value.
        sync();
        auto state = WindowAccess::check(kit_.get());
        EXPECT_EQ(state.isTrusted, row.trusted);
        EXPECT_EQ(state.windowManagerName.has_value(), row.trusted);
    }
    // The last row left the check window naming itself, so the name is read from it.
    EXPECT_EQ(WindowAccess::check(kit_.get()).windowManagerName, "Fake WM");

    // Some minimal window managers publish no stacking order.
    setSupported({atoms._NET_CLIENT_LIST});
    sync();
    // The check window is still valid, so the name is found, but a missing stacking list withdraws
    // trust.
    auto state = WindowAccess::check(kit_.get());
    EXPECT_FALSE(state.isTrusted);
    EXPECT_EQ(state.windowManagerName, "Fake WM");
    // Clears the fake window manager so later tests in the suite see a bare server again.
    xcb_delete_property(clients_->xcb(), clients_->root(), atoms._NET_SUPPORTING_WM_CHECK);
    xcb_delete_property(clients_->xcb(), clients_->root(), atoms._NET_SUPPORTED);
    sync();
}

// Without RandR the root window is the one display: its number serves as id and uuid, and nothing
// reserves space, so visible frame and frame agree.
TEST_F(BareServer, WithoutRandrTheRootIsTheDisplay) {
    auto displays = Displays::all(*kit_);
    ASSERT_EQ(displays.size(), 1u);
    EXPECT_EQ(displays[0].id, kit_->root());
    EXPECT_EQ(displays[0].uuid, std::to_string(kit_->root()));
    EXPECT_EQ(displays[0].name, "Screen");
    EXPECT_EQ(displays[0].frame, (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(displays[0].visibleFrame, displays[0].frame);
    EXPECT_EQ(Displays::underMouse(*kit_), displays[0]);
}

// A null kit means no connection, and opening an unserved display gives a null connection.
TEST(WindowAccessWithoutDisplay, ExplainsWhatIsMissing) {
    EXPECT_FALSE(WindowAccess::isTrusted(nullptr));
    EXPECT_EQ(WindowAccess::diagnosis(nullptr),
              "No X11 display found. Wayland sessions can't be arranged by other programs.");
    // A display nobody serves (display numbers stop well below this).
    EXPECT_EQ(Connection::open(":65000"), nullptr);
}

}  // namespace
}  // namespace tilvar::testing
