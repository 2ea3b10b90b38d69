/*
 * Reads displays from a three-monitor desktop with a tint2 panel and checks their order, their
 * frames and what panels cut from them. Displays::all lists the primary first, Displays::ordered
 * lists left to right, and both cut visible frames only by docks that are viewable. The pointer
 * and rectangle lookups are checked at monitor edges and off every monitor, and WindowAccess is
 * checked to report the running window manager with nothing to fix.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "desktop_test.h"
#include "window_kit/displays.h"
#include "window_kit/reply.h"
#include "window_kit/window_access.h"

namespace tilvar::testing {
namespace {

// Three monitors side by side, tops aligned, the shorter middle one primary,
// and a tint2 panel along the bottom of the middle one. Its strut reaches 86
// pixels up from the bottom of the 1080-pixel screen.
class Displays3 : public DesktopTest {
  protected:
    static void SetUpTestSuite() {
        DesktopOptions options;
        // 4640 is the three widths added up, 1920 + 1280 + 1440, and the height is the tallest
        // monitor's.
        options.screen = {4640, 1080};
        options.monitors = {{"DP-1", {0, 0, 1920, 1080}, false},
                            {"DP-2", {1920, 0, 1280, 1024}, true},
                            {"HDMI-1", {3200, 0, 1440, 900}, false}};
        options.panelMonitor = 2;  // tint2 counts monitors left to right
        startDesktop(options);
    }

    // Keeps only the names, in the order given, so a whole listing can be compared in one check.
    std::vector<std::string> names(const std::vector<DisplayInfo>& displays) {
        std::vector<std::string> result;
        for (const DisplayInfo& display : displays)
            result.push_back(display.name);
        return result;
    }

    void warpPointer(int x, int y) {
        // The target coordinates fit in 16 bits: the screen is at most 4640 wide.
        xcb_warp_pointer(clients_->xcb(), XCB_WINDOW_NONE, clients_->root(), 0, 0, 0, 0,
                         std::int16_t(x), std::int16_t(y));
        // The round trip makes sure the server moved it before we ask.
        waitReply(clients_->xcb(), xcb_get_input_focus_reply, xcb_get_input_focus(clients_->xcb()));
    }
};

TEST_F(Displays3, ListsMonitorsPrimaryFirstWithPanelsCut) {
    auto displays = Displays::all(*kit_);
    // The primary DP-2 comes first, then the rest in left-to-right order.
    ASSERT_EQ(names(displays), (std::vector<std::string>{"DP-2", "DP-1", "HDMI-1"}));
    struct Expected {
        Rect frame;
        Rect visible;
    };
    const Expected expected[] = {
        {{1920, 0, 1280, 1024}, {1920, 0, 1280, 994}},
        {{0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {{3200, 0, 1440, 900}, {3200, 0, 1440, 900}},
    };
    for (std::size_t i = 0; i < displays.size(); ++i) {
        SCOPED_TRACE(displays[i].name);
        EXPECT_EQ(displays[i].frame, expected[i].frame);
        EXPECT_EQ(displays[i].visibleFrame, expected[i].visible);
        // Xvfb has no EDID: the monitor name is the identity, its atom the number.
        EXPECT_EQ(displays[i].uuid, displays[i].name);
        EXPECT_EQ(displays[i].id, atom(*clients_, displays[i].name));
    }
    EXPECT_EQ(displays[0].description(),
              "DP-2 [" + std::to_string(displays[0].id) +
                  "] frame (1920, 0 1280x1024) visible (1920, 0 1280x994)");
    EXPECT_EQ(names(Displays::ordered(*kit_)),
              (std::vector<std::string>{"DP-1", "DP-2", "HDMI-1"}));
}

TEST_F(Displays3, OnlyViewableDocksReserveSpace) {
    // A dock along the left edge of HDMI-1 (48 wide), and an unmapped dock
    // that claims 100 pixels along the top of every monitor.
    WindowRecipe dock;
    dock.title = "side dock";
    dock.types = {"_NET_WM_WINDOW_TYPE_DOCK"};
    dock.client = {3200, 0, 48, 900};
    // The left strut of 3248 is counted from the screen's left edge; HDMI-1 starts at 3200, so 48
    // columns go, leaving 1440 - 48 = 1392 from x 3248.
    dock.strutPartial = {3248, 0, 0, 0, 0, 899, 0, 0, 0, 0, 0, 0};
    create(dock);
    xcb_window_t hidden = xcb_generate_id(clients_->xcb());
    xcb_create_window(clients_->xcb(), XCB_COPY_FROM_PARENT, hidden, clients_->root(), 0, 0, 10, 10,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t dockType = clients_->atoms()._NET_WM_WINDOW_TYPE_DOCK;
    xcb_change_property(clients_->xcb(), XCB_PROP_MODE_REPLACE, hidden,
                        clients_->atoms()._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 32, 1, &dockType);
    // The top strut of 100 spans every column, 0 to 4639, yet the dock is never mapped, so every
    // top stays at 0.
    const std::uint32_t strut[] = {0, 0, 100, 0, 0, 0, 0, 0, 0, 4639, 0, 0};
    xcb_change_property(clients_->xcb(), XCB_PROP_MODE_REPLACE, hidden,
                        clients_->atoms()._NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL, 32, 12, strut);
    clients_->flush();

    auto displays = Displays::ordered(*kit_);
    ASSERT_EQ(displays.size(), 3u);
    EXPECT_EQ(displays[0].visibleFrame, (Rect{0, 0, 1920, 1080}));
    EXPECT_EQ(displays[1].visibleFrame, (Rect{1920, 0, 1280, 994}));
    EXPECT_EQ(displays[2].visibleFrame, (Rect{3248, 0, 1392, 900}));
}

TEST_F(Displays3, FindsDisplayUnderPointerAndForRectangles) {
    struct Case {
        const char* name;
        int x, y;
        const char* display;
    };
    const Case pointerCases[] = {
        {"inside HDMI-1", 3300, 500, "HDMI-1"},
        {"left edge belongs to HDMI-1", 3200, 10, "HDMI-1"},
        {"last column of DP-2", 3199, 10, "DP-2"},
        {"below DP-2, on no monitor: the first listed", 2000, 1050, "DP-2"},
        {"top-left corner of the screen", 0, 0, "DP-1"},
    };
    for (const Case& row : pointerCases) {
        SCOPED_TRACE(row.name);
        warpPointer(row.x, row.y);
        EXPECT_EQ(Displays::pointer(*kit_), (Point{double(row.x), double(row.y)}));
        auto display = Displays::underMouse(*kit_);
        ASSERT_TRUE(display);
        EXPECT_EQ(display->name, row.display);
    }
    auto straddling = Displays::containing(*kit_, {3000, 100, 400, 300});
    ASSERT_TRUE(straddling);
    EXPECT_EQ(straddling->name, "DP-2");  // 200 columns each: the first listed wins
    // A rectangle that overlaps no monitor still gets a display rather than none; here the test
    // expects HDMI-1.
    auto nowhere = Displays::containing(*kit_, {4000, 2000, 100, 100});
    ASSERT_TRUE(nowhere);
    EXPECT_EQ(nowhere->name, "HDMI-1");
}

TEST_F(Displays3, WindowManagerGivesAccess) {
    auto state = WindowAccess::check(kit_.get());
    EXPECT_TRUE(state.isTrusted);
    ASSERT_TRUE(state.windowManagerName);
    std::string name = *state.windowManagerName;
    // Lower-casing lets the reported name match the window manager's command name whatever case it
    // is written in.
    std::transform(name.begin(), name.end(), name.begin(), ::tolower);
    // "KWin" for kwin_x11.
    const std::string manager = desktop_->windowManager();
    // Only the part before the first underscore is looked for, so "kwin_x11" is matched by "kwin".
    EXPECT_NE(name.find(manager.substr(0, manager.find('_'))), std::string::npos) << name;
    EXPECT_TRUE(WindowAccess::requestWithPrompt(kit_.get()));
    // An empty diagnosis means there is nothing to report about access.
    EXPECT_EQ(WindowAccess::diagnosis(kit_.get()), "");
}

}  // namespace
}  // namespace tilvar::testing
