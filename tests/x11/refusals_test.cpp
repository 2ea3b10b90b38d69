// What tilvar says when the window manager refuses: a tiling manager keeps
// every window in its tile, and a window can stay maximized (awesome never
// takes the state off; elsewhere a window here re-maximizes itself the way
// such a manager would). Each is one honest message, never "didn't fit",
// and a window command the manager ignored is no success.

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/delegate/outcome_messages.h"
#include "app/delegate/outcome_text.h"
#include "app/window_actions/window_action_controller.h"
#include "app/x11/x11_backend.h"
#include "app/x11/x11_window_action_system.h"
#include "arrange_core/arrange_coordinator.h"
#include "arrange_core/manual_clock.h"
#include "desktop_test.h"
#include "run_program.h"
#include "window_kit/client_messages.h"
#include "window_kit/displays.h"
#include "window_kit/properties.h"

namespace tilvar::testing {
namespace {

// Maximizes `window` again whenever it leaves that state, on the connection
// of the code under test, so that it happens while the mover waits.
class Remaximizer {
  public:
    // Selecting property changes on the window lets the subscription below see its _NET_WM_STATE
    // updates, and the selection lasts as long as this object does.
    Remaximizer(Connection& connection, xcb_window_t window)
        : selection_(connection.selectInput(window, XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        // The handler captures `connection` by reference, so the connection must outlive this
        // object. It acts only when the window has lost MAXIMIZED_VERT, so a window that drops
        // just the horizontal state is left as it is.
        subscription_ = connection.subscribe([&connection, window](const xcb_generic_event_t& e) {
            if (eventType(e) != XCB_PROPERTY_NOTIFY) return;
            const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(e);
            if (notify.window != window || notify.atom != connection.atoms()._NET_WM_STATE) return;
            if (hasState(connection, window, "_NET_WM_STATE_MAXIMIZED_VERT")) return;
            // This builds an EWMH _NET_WM_STATE request. data32[0] set to 1 adds both maximized
            // states, and data32[3] set to 2 gives the source as a pager or direct user action.
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = connection.atoms()._NET_WM_STATE;
            message.data.data32[0] = 1;  // add
            message.data.data32[1] = atom(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
            message.data.data32[2] = atom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
            message.data.data32[3] = 2;
            // The message goes to the root with the substructure redirect and notify masks, which
            // is where a window manager receives such requests; propagation is off.
            xcb_send_event(
                connection.xcb(), 0, connection.root(),
                XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                reinterpret_cast<const char*>(&message));
            // Flushing sends the request at once, rather than leaving it queued until the
            // connection's next flush.
            connection.flush();
        });
    }

  private:
    // Declared before subscription_, so on destruction the handler is removed before the event
    // selection ends.
    InputSelection selection_;
    Subscription subscription_;
};

class Refusals : public DesktopTest {
  protected:
    static void SetUpTestSuite() { startDesktop({}); }

    // Every test here expects exactly one display. If there is none, a default snapshot is
    // returned after the expectation has already failed.
    DisplaySnapshot display() {
        auto displays = Displays::all(*kit_);
        EXPECT_EQ(displays.size(), 1u);
        return displays.empty() ? DisplaySnapshot{} : X11Backend::snapshotOf(displays[0]);
    }

    // Returns three windows titled "refused", each with its own position and size, in creation
    // order so that tests can index them.
    std::vector<xcb_window_t> threeWindows() {
        std::vector<xcb_window_t> windows;
        for (Rect client :
             {Rect{40, 60, 500, 400}, Rect{600, 80, 640, 480}, Rect{300, 500, 420, 300}})
            windows.push_back(create(windowAt("refused", client)));
        return windows;
    }

    // Arranges the display in a grid, and the report as the command line
    // gets it.
    CommandReport arrange(ArrangeCoordinator& coordinator) {
        // The outcome arrives through the callback while events are run, so the wait below is
        // limited to 3 s. If no outcome arrives, the report is built from Busy instead.
        std::optional<ArrangeCoordinator::Outcome> outcome;
        coordinator.perform(ArrangeCoordinator::Action::layout(LayoutID::grid), std::nullopt,
                            std::nullopt, display(),
                            [&](ArrangeCoordinator::Outcome o) { outcome = std::move(o); });
        EXPECT_TRUE(runUntil([&] { return outcome.has_value(); }, 3000ms));
        return arrangeReport(outcome.value_or(ArrangeCoordinator::Busy{}), false, std::nullopt);
    }

    // Runs `action` on the active window `window`.
    WindowActionController::Outcome act(xcb_window_t window, WindowAction action) {
        // Root property changes stay selected for the whole call, so the wait below can notice the
        // active window changing after the activation request.
        auto rootSelection =
            clients_->selectInput(clients_->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
        requestActivation(*clients_, window);
        clients_->flush();
        EXPECT_TRUE(waitUntil(*clients_, [&] { return activeWindow(*clients_) == window; }));
        // The system and controller are built anew for each call, on kit_ (the connection the code
        // under test uses) rather than on clients_.
        X11WindowActionSystem system(*kit_, *loop_, nullptr);
        ManualClock clock;
        WindowActionController controller(
            system,
            [] {
                return WindowActionSettings{8, 8, {}};
            },
            clock.function());
        std::optional<WindowActionController::Outcome> outcome;
        controller.perform(action, [&](WindowActionController::Outcome o) { outcome = o; });
        EXPECT_TRUE(runUntil([&] { return outcome.has_value(); }, 3000ms));
        // A default Outcome is returned when the controller never answered within 3 s.
        return outcome.value_or(WindowActionController::Outcome{});
    }
};

TEST_F(Refusals, ATilingManagerKeepingItsTilesIsOneMessage) {
    // The test only makes sense under a tiling manager; a floating manager would let the grid move
    // the windows.
    if (!windowManagerTiles()) GTEST_SKIP() << "windows float here";
    const std::vector<xcb_window_t> windows = threeWindows();
    // Outer frames are recorded before arranging and compared after every later attempt, to show
    // that nothing moved.
    std::vector<std::optional<Rect>> before;
    for (xcb_window_t window : windows)
        before.push_back(outerFrameOf(*clients_, window));

    auto backend = std::make_shared<X11Backend>(*kit_, *loop_);
    ArrangeCoordinator coordinator(backend);
    const CommandReport report = arrange(coordinator);
    EXPECT_EQ(report.outcome, "notMoved");
    EXPECT_EQ(report.text, kKeptInPlaceText);
    EXPECT_TRUE(report.presented);
    ASSERT_TRUE(report.arrangement);
    EXPECT_TRUE(report.arrangement->keptInPlace);
    // A refusal must not be recorded as a learned minimum size for any window.
    EXPECT_TRUE(coordinator.learnedMinSizes().empty());
    for (std::size_t i = 0; i < windows.size(); ++i)
        EXPECT_EQ(outerFrameOf(*clients_, windows[i]), before[i]) << "the tiles stay";

    // A window command the manager ignores is no success either.
    const WindowActionController::Outcome outcome = act(windows[0], WindowAction::topLeft);
    EXPECT_EQ(outcome.kind, WindowActionController::Outcome::Kind::notMoved);
    EXPECT_EQ(windowActionOutcomeText(outcome), "The window manager didn't move TestApp");

    // Nor on the command line, which exits with 1.
    struct Row {
        std::vector<std::string> arguments;
        const char* outcome;
    } rows[] = {{{"arrange", "--json"}, "notMoved"}, {{"action", "topLeft", "--json"}, "notMoved"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.front());
        // Each row runs the real executable against this test's server, with its configuration
        // read from a directory under the desktop's directory.
        std::vector<std::string> argv{TILVAR_EXECUTABLE};
        argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
        ProgramOptions options;
        options.environment = {{"DISPLAY", desktop_->display()},
                               {"XDG_CONFIG_HOME", desktop_->directory() + "/config"}};
        const ProgramRun run = runProgram(argv, options);
        EXPECT_EQ(run.status, 1) << run.out << run.err;
        // Parsing without exceptions gives a discarded value on malformed output, which then fails
        // is_object instead of throwing.
        const auto answer = nlohmann::json::parse(run.out, nullptr, false);
        ASSERT_TRUE(answer.is_object()) << run.out;
        EXPECT_EQ(answer.value("outcome", ""), row.outcome);
    }
    // After the command-line runs as well, every window still has its original frame.
    for (std::size_t i = 0; i < windows.size(); ++i)
        EXPECT_EQ(outerFrameOf(*clients_, windows[i]), before[i]);
}

TEST_F(Refusals, AWindowThatStaysMaximizedIsSaidSo) {
    if (windowManagerTiles()) GTEST_SKIP() << "tiles take no maximized state";
    const std::vector<xcb_window_t> windows = threeWindows();
    // The middle window is maximized, then held in that state by a Remaximizer on kit_, so
    // re-maximizing happens on the connection the code under test waits on.
    const xcb_window_t maximized = windows[1];
    ASSERT_TRUE(addStates(*clients_, maximized,
                          {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}));
    Remaximizer insists(*kit_, maximized);

    struct Row {
        const char* name;
        std::function<std::string()> command;  // the text users read
        std::string expected;
    };
    auto backend = std::make_shared<X11Backend>(*kit_, *loop_);
    ArrangeCoordinator coordinator(backend);
    // The rows run in order on the same coordinator and window: first a grid arrangement, then a
    // left-half command. Each must report that the window stayed maximized rather than calling it
    // a failure.
    const Row rows[] = {
        {"arrange",
         [&] {
             const CommandReport report = arrange(coordinator);
             EXPECT_EQ(report.outcome, "arranged");
             EXPECT_TRUE(report.presented);
             if (report.arrangement) {
                 EXPECT_EQ(report.arrangement->stayedMaximizedIDs,
                           std::vector<WindowID>{maximized});
                 EXPECT_FALSE(report.arrangement->keptInPlace);
             }
             EXPECT_TRUE(coordinator.learnedMinSizes().empty());
             return report.text;
         },
         "Arranged 3 windows \u00B7 Grid \u00B7 1 stayed maximized"},
        {"window command",
         [&] {
             const auto outcome = act(maximized, WindowAction::leftHalf);
             return windowActionReport(outcome, false).text;
         },
         "TestApp stayed maximized"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.command(), row.expected);
        // After each command the window still carries MAXIMIZED_VERT, whether the manager kept it
        // or the Remaximizer put it back.
        EXPECT_TRUE(hasState(*clients_, maximized, "_NET_WM_STATE_MAXIMIZED_VERT"));
    }
}

}  // namespace
}  // namespace tilvar::testing
