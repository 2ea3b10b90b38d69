// Times the tray menu on the display in $DISPLAY (a virtual desktop started
// by bench/menu_bench.sh) with nine windows to arrange: opening the menu
// (the focused window and display captured, the snapshot and preview, the
// rebuild of every item, up to the menu's first paint) and a hover preview
// (the pointer entering a layout button, up to the card's next paint).
// Then the pictogram cache and the memory after many openings. Prints
// medians and 90th percentiles.
//
//   menu_bench [--windows 9] [--runs 100]

#include <unistd.h>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMenu>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/delegate/message_presenter.h"
#include "app/menu/delegate_menu_host.h"
#include "app/menu/menu_controller.h"
#include "app/pictograms/action_icons.h"
#include "app/resident/qt_scheduler.h"
#include "app/session/desktop_session.h"
#include "app/x11/xcb_event_pump.h"
#include "bench_windows.h"
#include "window_kit/connection.h"
#include "window_kit/frontmost_app_tracker.h"
#include "window_kit/properties.h"

namespace {

using namespace tilvar;
using bench::openWindows;
using bench::percentile;
using Clock = std::chrono::steady_clock;

// Converts a steady-clock duration into fractional milliseconds, so sub-millisecond timings keep
// their decimals in the report.
double milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Percentile 0 picks the smallest value, so the "min" column is the fastest run. With 100 runs,
// the 90th percentile is the sorted value at index 90.
void report(const char* what, const std::vector<double>& values) {
    std::printf("%s: median %.2f ms (90th percentile %.2f, min %.2f, %zu runs)\n", what,
                percentile(values, 0.5), percentile(values, 0.9), percentile(values, 0),
                values.size());
}

// Reads the resident set size from the kernel's status file. A line such as "VmRSS:   52344 kB"
// gives 52344, because atol skips the spaces and stops at " kB". It returns 0 when no such line is
// found.
long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// Runs the event loop until `condition` holds (10 s at most).
bool runUntil(const std::function<bool()>& condition) {
    // The condition is tested before the deadline, so one that already holds returns true without
    // running the loop. Each pass lets Qt process events for at most 5 ms.
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (Clock::now() > deadline) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// A window counts as managed once it appears in the root window's _NET_CLIENT_LIST. An unreadable
// property reads as an empty list, so the answer stays false and runUntil keeps polling.
bool managed(Connection& c, const std::vector<xcb_window_t>& windows) {
    auto listed = Property::read(c, c.root(), c.atoms()._NET_CLIENT_LIST)
                      .windows()
                      .value_or(std::vector<xcb_window_t>{});
    return std::all_of(windows.begin(), windows.end(), [&](xcb_window_t w) {
        return std::find(listed.begin(), listed.end(), w) != listed.end();
    });
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int paints = 0;
    // Returns false so that every event, paints included, still reaches the watched widget; the
    // filter only counts.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Drops every message and access guide the session would show, so no extra window appears during
// the timing.
struct Silent final : MessagePresenter {
    void showMessage(const std::string&, std::chrono::milliseconds) override {}
    void showWindowAccessGuide(const std::string&) override {}
};

}  // namespace

int main(int argc, char** argv) {
    int windowCount = 9;
    int runs = 100;
    // Options come in flag/value pairs. An unknown flag is skipped together with its value, and a
    // trailing flag without a value is ignored. atoi turns a non-number into 0.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--windows") == 0) windowCount = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::atoi(argv[i + 1]);
    }
    // Two connections: clients owns the sample windows, and kit is the one the session, tracker
    // and event pump work on.
    auto clients = Connection::open();
    auto kit = Connection::open();
    if (!clients || !kit) {
        std::fprintf(stderr, "menu_bench: no X display\n");
        return 1;
    }
    const std::vector<xcb_window_t> windows = openWindows(*clients, windowCount);
    // Must come before the QApplication constructor, which chooses the platform plugin.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    // Waits for the window manager to list every sample window before any menu is built, so the
    // first snapshot sees all of them.
    if (!runUntil([&] { return managed(*clients, windows); })) {
        std::fprintf(stderr, "menu_bench: the windows were not managed\n");
        return 1;
    }

    // The folder name carries the process id, so concurrent runs get separate settings. The folder
    // is removed at the normal end of main.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("tilvar-menu-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // A settings file of its own: the bench never reads the user's.
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    QtScheduler scheduler;
    XcbEventPump pump(*kit);
    FrontmostAppTracker tracker(*kit);
    tracker.start();
    Silent presenter;
    DesktopSession session(*kit, {scheduler, presenter, &tracker, false});
    session.delegate().launch(std::nullopt);
    DelegateMenuHost host(session.delegate(), session.desktop(), session.shortcuts(),
                          [] { return std::nullopt; });
    ActionIcons icons;
    MenuController controller(host, icons);
    controller.card().setAnimated(false);
    QMenu& menu = controller.menu();
    // The paint counters mark where each timing stops: the menu's first paint ends an opening, and
    // the card thumbnail's next paint ends a hover.
    PaintCounter menuPaints;
    menu.installEventFilter(&menuPaints);
    PaintCounter cardPaints;
    controller.card().thumbnail()->installEventFilter(&cardPaints);

    std::printf("# %d windows\n", windowCount);
    std::vector<double> openings;
    std::size_t plannedAfterFirst = 0;
    int drawnAfterFirst = 0;
    long kilobytesAfter10 = 0;
    for (int run = 0; run < runs; ++run) {
        // The count before the popup is the baseline; an opening is timed until at least one more
        // paint of the menu arrives.
        const int before = menuPaints.paints;
        const auto start = Clock::now();
        controller.popup(QPoint(900, 150));
        if (!runUntil([&] { return menuPaints.paints > before; })) {
            std::fprintf(stderr, "menu_bench: the menu was not painted\n");
            return 1;
        }
        openings.push_back(milliseconds(Clock::now() - start));
        // The card subtitle and the pictogram counts are taken after the first opening only, to
        // compare with the counts after all runs.
        if (run == 0) {
            std::printf("# card: %s\n",
                        controller.card().subtitleLabel()->accessibleName().toStdString().c_str());
            plannedAfterFirst = icons.plannedKeys();
            drawnAfterFirst = icons.drawCount();
        }
        // Hiding the menu and waiting until it is gone makes each run a fresh opening rather than
        // a repaint of a visible menu.
        menu.hide();
        runUntil([&] { return !menu.isVisible(); });
        // Memory after the tenth opening (run index 9) is the baseline that the figure after all
        // runs is compared with.
        if (run == 9) kilobytesAfter10 = residentKilobytes();
    }
    const long kilobytesAfterAll = residentKilobytes();
    report("opening the menu", openings);
    std::printf(
        "pictograms: %zu keys planned and %d pixmaps drawn at the first opening, %zu and %d "
        "after %d openings\n",
        plannedAfterFirst, drawnAfterFirst, icons.plannedKeys(), icons.drawCount(), runs);

    // Hover previews: the pointer enters two layout buttons in turn.
    controller.popup(QPoint(900, 150));
    // The menu stays open for the whole hover loop.
    runUntil([&] { return menu.isVisible(); });
    const auto buttons = controller.card().buttons();
    if (buttons.size() < 2) {
        std::fprintf(stderr, "menu_bench: fewer than two layouts to hover\n");
        return 1;
    }
    std::vector<double> hovers;
    for (int run = 0; run < runs; ++run) {
        // Even runs enter the last button and odd runs the first, so each enter previews a
        // different layout from the one just shown.
        QWidget* button = buttons[std::size_t(run % 2 == 0 ? buttons.size() - 1 : 0)];
        const QPointF centre(button->width() / 2.0, button->height() / 2.0);
        const int before = cardPaints.paints;
        const auto start = Clock::now();
        // sendEvent delivers the event synchronously. It carries the button's centre as its local
        // position and that point in global coordinates for the other two.
        QEnterEvent enter(centre, button->mapToGlobal(centre), button->mapToGlobal(centre));
        QApplication::sendEvent(button, &enter);
        // Only the time up to the first card paint after entering counts as the hover.
        runUntil([&] { return cardPaints.paints > before; });
        hovers.push_back(milliseconds(Clock::now() - start));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        // Waits for a second paint, the card redrawn after the leave, so the next run's baseline
        // starts from a settled card. This wait falls outside the timing.
        runUntil([&] { return cardPaints.paints > before + 1; });
    }
    menu.hide();
    report("hover preview", hovers);
    std::printf("resident memory of this process: %.1f MB after 10 openings, %.1f MB after %d\n",
                kilobytesAfter10 / 1024.0, kilobytesAfterAll / 1024.0, runs);
    std::filesystem::remove_all(folder);
    return 0;
}
