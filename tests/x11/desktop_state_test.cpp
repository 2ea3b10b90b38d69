#include <functional>
#include <string>
#include <vector>

#include <xcb/randr.h>

#include "desktop_test.h"
#include "window_kit/desktop_facts.h"
#include "window_kit/desktop_state.h"
#include "window_kit/displays.h"

namespace tilvar::testing {
namespace {

// The displays kept from events must always come to what a fresh reading
// of the server says, and a reading with nothing changed must cost no more
// than the one request that checks the monitors. Two monitors, the panel
// along the bottom of the left one.
class DesktopStateTest : public DesktopTest {
  protected:
    static void SetUpTestSuite() { startDesktop(twoMonitorsWithPanel()); }

    std::vector<DisplayInfo> fresh() {
        auto screen = readScreen(*kit_);
        if (!screen) return {};
        return displaysFrom(kit_->root(), *screen, readStruts(*kit_, screen->size),
                            readWorkArea(*kit_));
    }

    // Requests sent by `action`, counted by the sequence numbers of two no-ops.
    template <typename Action>
    unsigned requestsOf(Action action) {
        return requestsSentBy(*kit_, action);
    }

    // What asking costs once the changes the server reported are read.
    unsigned quiet() const { return kit_->hasMonitors() ? 1 : 0; }

    // Waits until the kept displays match the server's and asking costs no
    // more than the monitors' check, both at once: some window managers
    // (awesome) add their own bars a little after a monitor comes.
    // `shows` says what the server's displays come to after the step.
    void expectCurrent(DesktopState& state, const char* step,
                       const std::function<bool(const std::vector<DisplayInfo>&)>& shows) {
        SCOPED_TRACE(step);
        clients_->flush();
        EXPECT_TRUE(runUntil([&] {
            syncKit();
            std::vector<DisplayInfo> now = fresh();
            if (shows(now) && requestsOf([&] { state.displays(); }) == quiet() &&
                state.displays() == now) {
                return true;
            }
            // The other connection's changes wake nothing here: look again soon.
            loop_->schedule(10ms, [] {});
            return false;
        }));
    }

    // The left edge of DP-2's visible frame is `x`.
    static auto leftEdgeAt(double x) {
        return [x](const std::vector<DisplayInfo>& displays) {
            return displays.size() == 2 && displays[1].visibleFrame.minX() == x;
        };
    }

    // A dock as panels make one, not waited for: i3 and herbstluftwm frame
    // it but leave it out of the client list.
    xcb_window_t mapDock(const std::vector<std::uint32_t>& strut) {
        xcb_connection_t* c = clients_->xcb();
        xcb_window_t dock = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, dock, clients_->root(), 1920, 0, 48, 1080, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t dockType = clients_->atoms()._NET_WM_WINDOW_TYPE_DOCK;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, dock, clients_->atoms()._NET_WM_WINDOW_TYPE,
                            XCB_ATOM_ATOM, 32, 1, &dockType);
        setStrut(dock, strut);
        xcb_map_window(c, dock);
        clients_->flush();
        return dock;
    }

    void setStrut(xcb_window_t window, const std::vector<std::uint32_t>& values) {
        xcb_change_property(clients_->xcb(), XCB_PROP_MODE_REPLACE, window,
                            clients_->atoms()._NET_WM_STRUT_PARTIAL, XCB_ATOM_CARDINAL, 32,
                            std::uint32_t(values.size()), values.data());
        clients_->flush();
    }
};

TEST_F(DesktopStateTest, FollowsDocksAsTheyComeChangeAndGo) {
    DesktopState state(*kit_, *loop_, DesktopState::Watch::everything);
    ASSERT_EQ(state.displays(), fresh());
    ASSERT_EQ(Displays::all(*kit_), state.displays());
    expectCurrent(state, "at the start", leftEdgeAt(1920));

    // A dock along the left edge of the right monitor: framed by i3, a root
    // child elsewhere.
    xcb_window_t window = mapDock({1968, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0});
    expectCurrent(state, "a dock mapped", leftEdgeAt(1968));

    setStrut(window, {1940, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0});
    expectCurrent(state, "its strut narrowed", leftEdgeAt(1940));

    xcb_unmap_window(clients_->xcb(), window);
    expectCurrent(state, "unmapped", leftEdgeAt(1920));

    xcb_map_window(clients_->xcb(), window);
    expectCurrent(state, "mapped again", leftEdgeAt(1940));

    xcb_destroy_window(clients_->xcb(), window);
    expectCurrent(state, "destroyed", leftEdgeAt(1920));
}

TEST_F(DesktopStateTest, StrutSetAfterMappingCounts) {
    DesktopState state(*kit_, *loop_, DesktopState::Watch::everything);
    WindowRecipe plain = windowAt("later a panel", {200, 200, 300, 200});
    xcb_window_t window = create(plain);
    expectCurrent(state, "a plain window", leftEdgeAt(1920));
    setStrut(window, {0, 0, 50, 0, 0, 0, 0, 0, 1920, 3839, 0, 0});
    expectCurrent(state, "it reserves the top", [](const std::vector<DisplayInfo>& displays) {
        return displays.size() == 2 && displays[1].visibleFrame.minY() == 50;
    });
}

TEST_F(DesktopStateTest, MovingWindowsCostsNoReading) {
    DesktopState state(*kit_, *loop_, DesktopState::Watch::everything);
    xcb_window_t window = create(windowAt("mover", {100, 100, 300, 200}));
    expectCurrent(state, "a window", leftEdgeAt(1920));
    const std::uint32_t position[] = {400, 300};
    xcb_configure_window(clients_->xcb(), window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                         position);
    clients_->flush();
    // Read as the move arrives: a reading would cost requests.
    syncKit();
    EXPECT_EQ(requestsOf([&] { state.displays(); }), quiet());
}

// A client that sets or deletes a monitor makes the server send no event.
TEST_F(DesktopStateTest, SeesMonitorsSetAndDeleted) {
    DesktopState state(*kit_, *loop_, DesktopState::Watch::everything);
    ASSERT_TRUE(kit_->hasMonitors());
    const std::size_t before = state.displays().size();
    xcb_randr_monitor_info_t monitor{};
    monitor.name = atom(*clients_, "SPLIT");
    monitor.x = 0;
    monitor.y = 0;
    monitor.width = 600;
    monitor.height = 400;
    monitor.width_in_millimeters = 160;
    monitor.height_in_millimeters = 100;
    xcb_randr_set_monitor(clients_->xcb(), clients_->root(), &monitor);
    expectCurrent(state, "a monitor set", [&](const std::vector<DisplayInfo>& displays) {
        return displays.size() == before + 1;
    });
    xcb_randr_delete_monitor(clients_->xcb(), clients_->root(), monitor.name);
    expectCurrent(state, "deleted", [&](const std::vector<DisplayInfo>& displays) {
        return displays.size() == before;
    });
}

}  // namespace
}  // namespace tilvar::testing
