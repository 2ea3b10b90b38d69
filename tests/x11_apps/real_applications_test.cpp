// The applications people run, arranged by the resident tilvar on a real
// desktop: GTK 3 and GTK 4 windows that draw their own frame and shadow,
// terminals with size steps, a Qt terminal with Static gravity, a video
// player. Every frame is read back here with plain requests (X geometry, the
// manager's frame extents, minus the shadow _GTK_FRAME_EXTENTS declares), so
// what tilvar says is checked against what a user sees.

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop_test.h"
#include "run_program.h"
#include "window_kit/client_messages.h"
#include "window_kit/properties.h"
#include "window_kit/reply.h"

namespace tilvar::testing {
namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The arrangement's margin and gap, tilvar's defaults.
constexpr double kMargin = 8;
// Every frame is compared in whole pixels; a window is where it was planned
// when no edge is further off than this.
constexpr double kTolerance = 2;

struct Application {
    std::string name;  // for messages
    std::vector<std::string> argv;
    std::string windowClass;  // the class part of WM_CLASS
};

// GTK on Xvfb: X11 and no GL; no accessibility bus.
std::vector<std::string> withEnvironment(std::vector<std::string> argv) {
    std::vector<std::string> result{"env", "GDK_BACKEND=x11", "GSK_RENDERER=cairo",
                                    "LIBGL_ALWAYS_SOFTWARE=1", "NO_AT_BRIDGE=1"};
    result.insert(result.end(), argv.begin(), argv.end());
    return result;
}

const Application kXterm{"xterm", {"xterm"}, "XTerm"};
const Application kGedit{"gedit", {"gedit", "--new-window"}, "Gedit"};
const Application kQTerminal{"qterminal", {"qterminal"}, "qterminal"};
const Application kTextEditor{
    "gnome-text-editor", {"gnome-text-editor", "-n"}, "gnome-text-editor"};
const Application kXfceTerminal{
    "xfce4-terminal", {"xfce4-terminal", "--disable-server"}, "Xfce4-terminal"};
const Application kMpv{"mpv",
                       {"mpv", "--no-audio", "--no-config", "--force-window=yes", "--loop=inf",
                        "--geometry=640x360", "av://lavfi:testsrc=size=640x360:rate=5"},
                       "mpv"};

std::optional<std::string> windowClass(Connection& c, xcb_window_t window) {
    auto parts = Property::read(c, window, XCB_ATOM_WM_CLASS).strings();
    if (!parts || parts->size() < 2) return std::nullopt;
    return (*parts)[1];
}

Rect rectFrom(const json& j) {
    return Rect{j.at("x").get<double>(), j.at("y").get<double>(), j.at("w").get<double>(),
                j.at("h").get<double>()};
}

class RealApplications : public DesktopTest {
  protected:
    static void SetUpTestSuite() {
        DesktopOptions options;
        options.panelMonitor = 1;
        startDesktop(options);
        if (!desktop_) return;
        runtime_ = desktop_->directory() + "/runtime";
        fs::create_directories(runtime_ + "/tilvar");
        fs::permissions(runtime_, fs::perms::owner_all);
        fs::permissions(runtime_ + "/tilvar", fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        resident_ = desktop_->spawn({TILVAR_EXECUTABLE, "daemon", "--print-messages"}, "resident");
    }

    void SetUp() override {
        DesktopTest::SetUp();
        ASSERT_TRUE(desktop_);
        // The resident answers once its socket listens.
        bool answered = false;
        for (int attempt = 0; attempt < 100 && !answered; ++attempt) {
            answered = tilvar({"status", "--json"}).status == 0;
        }
        ASSERT_TRUE(answered) << "the resident tilvar does not answer";
    }

    ProgramRun tilvar(const std::vector<std::string>& args) {
        std::vector<std::string> argv{TILVAR_EXECUTABLE};
        argv.insert(argv.end(), args.begin(), args.end());
        ProgramOptions options;
        options.environment = {{"DISPLAY", desktop_->display()},
                               {"XDG_CONFIG_HOME", desktop_->directory() + "/config"},
                               {"XDG_RUNTIME_DIR", runtime_}};
        options.timeout = std::chrono::seconds(60);
        return runProgram(argv, options);
    }

    json answerOf(const std::vector<std::string>& args) {
        std::vector<std::string> withJson = args;
        withJson.push_back("--json");
        ProgramRun run = tilvar(withJson);
        json answer = json::parse(run.out, nullptr, false);
        EXPECT_FALSE(answer.is_discarded()) << run.out << run.err;
        return answer.is_discarded() ? json::object() : answer;
    }

    // Starts the application and waits until its new window is managed and
    // has stopped changing its frame (GTK and Qt size themselves after
    // mapping).
    xcb_window_t start(const Application& application) {
        Connection& c = *clients_;
        std::set<xcb_window_t> before;
        for (xcb_window_t w : managedWindows(c))
            before.insert(w);
        processes_.push_back(desktop_->spawn(withEnvironment(application.argv), application.name));
        std::optional<xcb_window_t> found;
        bool appeared = waitUntil(
            c,
            [&] {
                for (xcb_window_t w : managedWindows(c)) {
                    if (before.count(w) == 0 && windowClass(c, w) == application.windowClass &&
                        outerFrameOf(c, w)) {
                        found = w;
                        return true;
                    }
                }
                return false;
            },
            30000ms);
        EXPECT_TRUE(appeared) << application.name << " did not open a window";
        if (!appeared) return XCB_WINDOW_NONE;
        waitUntilStill(*found);
        windows_.push_back(*found);
        return *found;
    }

    // Waits until the window's frame stays the same over several round
    // trips spread over the server's answers: what an application does to its
    // own size right after mapping is over by then.
    void waitUntilStill(xcb_window_t window) {
        Connection& c = *clients_;
        std::optional<Rect> last;
        int still = 0;
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (still < 5 && std::chrono::steady_clock::now() < deadline) {
            auto now = visibleFrameOf(c, window);
            still = (now && last && *now == *last) ? still + 1 : 0;
            last = now;
            waitUntil(
                c, [] { return false; }, 50ms);
        }
    }

    // Makes `window` the active one, as a click would: window shortcuts act
    // on the active window. (Stacking is left to the window manager: some
    // keep a window of the same application above it.)
    bool focus(xcb_window_t window) {
        Connection& c = *clients_;
        auto rootSelection = c.selectInput(c.root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
        requestActivation(c, window);
        c.flush();
        return waitUntil(
            c, [&] { return activeWindow(c) == window; }, 10000ms);
    }

    std::map<xcb_window_t, Rect> visibleFrames() {
        std::map<xcb_window_t, Rect> frames;
        for (xcb_window_t w : windows_) {
            if (auto frame = visibleFrameOf(*clients_, w)) frames[w] = *frame;
        }
        return frames;
    }

    // The frames the arrangement reports are the frames a user sees, each
    // where it was planned, none over another, all inside the margins of the
    // area above the panel; and the message counts the misfits it reports.
    void expectExact(const json& answer, const std::string& what) {
        SCOPED_TRACE(what + ": " + answer.value("message", answer.dump()));
        ASSERT_EQ(answer.value("outcome", ""), "arranged");
        const json& targets = answer.at("targets");
        const json& reported = answer.at("frames");
        const std::map<xcb_window_t, Rect> seen = visibleFrames();
        EXPECT_EQ(targets.size(), windows_.size());
        const Rect area{kMargin, kMargin, 1920 - 2 * kMargin, 1080 - 30 - 2 * kMargin};
        for (const auto& [w, frame] : seen) {
            const std::string id = std::to_string(w);
            SCOPED_TRACE(id + " seen at " + frame.description());
            ASSERT_TRUE(targets.contains(id));
            EXPECT_TRUE(frame.isApproximately(rectFrom(reported.at(id)), 0))
                << "tilvar read it back at " << rectFrom(reported.at(id)).description();
            EXPECT_TRUE(frame.isApproximately(rectFrom(targets.at(id)), kTolerance))
                << "planned at " << rectFrom(targets.at(id)).description();
            EXPECT_TRUE(area.contains(frame, 0.5));
        }
        if (answer.value("layout", answer["report"].value("layout", "")) != "maximize") {
            for (auto a = seen.begin(); a != seen.end(); ++a) {
                for (auto b = std::next(a); b != seen.end(); ++b) {
                    EXPECT_FALSE(a->second.overlaps(b->second))
                        << a->second.description() << " over " << b->second.description();
                }
            }
        }
        EXPECT_EQ(answer["report"]["mismatchedIDs"], json::array());
        EXPECT_EQ(answer.value("message", "").find("didn't fit"), std::string::npos);
    }

    // Every layout the planner offers for the windows on screen, each in
    // turn, then every step of the cycle; then undo, step by step, puts every
    // window back where it was before the first of them.
    void arrangeEveryWay() {
        const std::map<xcb_window_t, Rect> before = visibleFrames();
        json preview = answerOf({"arrange", "--dry-run"});
        ASSERT_TRUE(preview.contains("plan")) << preview.dump();
        const std::vector<std::string> candidates =
            preview["plan"].value("candidates", std::vector<std::string>{});
        ASSERT_FALSE(candidates.empty()) << preview.dump();
        for (const std::string& layout : candidates) {
            expectExact(answerOf({"layout", layout}), layout);
        }
        std::set<std::string> visited;
        for (std::size_t step = 0; step < candidates.size(); ++step) {
            json answer = answerOf({"next-layout"});
            expectExact(answer, "cycle step " + std::to_string(step));
            visited.insert(answer["report"].value("layout", ""));
        }
        EXPECT_EQ(visited, std::set<std::string>(candidates.begin(), candidates.end()));
        // Quick presses form one series and one undo step: at most one step
        // per arrangement above.
        int undone = 0;
        while (undone <= int(2 * candidates.size()) &&
               answerOf({"undo"}).value("outcome", "") == "restored") {
            ++undone;
        }
        EXPECT_GE(undone, 1);
        const std::map<xcb_window_t, Rect> afterUndo = visibleFrames();
        for (const auto& [w, frame] : before) {
            ASSERT_TRUE(afterUndo.count(w));
            EXPECT_TRUE(afterUndo.at(w).isApproximately(frame, 0))
                << w << " back at " << afterUndo.at(w).description() << ", was "
                << frame.description();
        }
    }

    static inline std::string runtime_;
    static inline ChildProcess* resident_ = nullptr;
    std::vector<xcb_window_t> windows_;
};

// One growing desk: 2, 4, 6 and then 9 windows, every layout each time;
// then halves and maximize on each kind of window.
TEST_F(RealApplications, EveryLayoutLeavesExactlyTheGapBetweenWhatUsersSee) {
    const std::vector<std::vector<Application>> rounds{{kXterm, kGedit},
                                                       {kQTerminal, kTextEditor},
                                                       {kXfceTerminal, kMpv},
                                                       {kXterm, kQTerminal, kGedit}};
    for (const auto& round : rounds) {
        for (const Application& application : round) {
            ASSERT_NE(start(application), XCB_WINDOW_NONE);
        }
        SCOPED_TRACE(std::to_string(windows_.size()) + " windows");
        arrangeEveryWay();
    }
    for (xcb_window_t w : windows_) {
        SCOPED_TRACE(w);
        ASSERT_TRUE(focus(w));
        for (const char* action : {"leftHalf", "rightHalf", "maximize"}) {
            json answer = answerOf({"action", action});
            SCOPED_TRACE(std::string(action) + ": " + answer.dump());
            EXPECT_EQ(answer.value("ok", false), true);
            auto frame = visibleFrameOf(*clients_, w);
            ASSERT_TRUE(frame);
            if (answer.contains("target")) {
                EXPECT_TRUE(frame->isApproximately(rectFrom(answer["target"]), kTolerance))
                    << frame->description();
            }
        }
    }
}

}  // namespace
}  // namespace tilvar::testing
