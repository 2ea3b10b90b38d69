// Times the settings window on Qt's offscreen platform: its first showing
// (made from nothing), showing it again after it was closed, switching
// panes, and the memory of 50 openings and closings. Each measure includes
// the events that lay the window out and paint it.
//
//   settings_window_bench [benchmark flags]

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/settings_window/settings_window_controller.h"

namespace {

using namespace tilvar;

struct Fixture {
    // Members initialise in declaration order, home first, so store and settings can build their
    // paths from it in this list.
    Fixture()
        : home(makeHome()),
          store(home / "settings.json"),
          settings(store, AutostartEntry{home / "autostart.desktop", "tilvar"}),
          services(settings) {
        // Fixed answers for window access and running apps, so the panes show the same content in
        // every run without asking the system.
        services.windowAccess = [] { return WindowAccessState{true, "Openbox"}; };
        services.runningApps = [] { return std::vector<std::string>{"firefox", "XTerm"}; };
        settings.setPrimaryApps({"firefox", "XTerm", "Gimp"});
    }
    ~Fixture() { std::filesystem::remove_all(home); }

    // mkdtemp replaces the XXXXXX with unique characters and creates the folder. The settings,
    // autostart and window files all go in it.
    static std::filesystem::path makeHome() {
        char pattern[] = "/tmp/tilvar-bench.XXXXXX";
        return ::mkdtemp(pattern);
    }

    std::filesystem::path home;
    JsonStore store;
    Settings settings;
    SettingsWindowServices services;
};

// One fixture serves every benchmark. It is created on first use, which comes after main has made
// the QApplication, and destroyed at exit, which removes its folder.
Fixture& fixture() {
    static Fixture shared;
    return shared;
}

// Posted events include deferred layout and paint requests. The second processEvents handles the
// events that the first pass and the posted ones queued in turn.
void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// Resident memory of this process in MB, from /proc.
double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        // "VmRSS:   52344 kB" gives 52344 / 1024, about 51.1 MB.
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

void FirstShow(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        // A new controller per iteration makes every showing the first one. The controller is
        // destroyed at the end of the body, inside the timed part.
        SettingsWindowController controller(f.services, f.home / "window.json");
        controller.show(SettingsPane::general);
        settle();
        state.PauseTiming();
        controller.window()->close();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstShow)->Unit(benchmark::kMillisecond);

void ShowAgain(benchmark::State& state) {
    Fixture& f = fixture();
    SettingsWindowController controller(f.services, f.home / "window.json");
    controller.show(SettingsPane::general);
    settle();
    for (auto _ : state) {
        // Closing is untimed, so each iteration measures only the showing of a window that already
        // exists.
        state.PauseTiming();
        controller.window()->close();
        settle();
        state.ResumeTiming();
        controller.show(SettingsPane::general);
        settle();
    }
}
BENCHMARK(ShowAgain)->Unit(benchmark::kMillisecond);

void SwitchPane(benchmark::State& state) {
    Fixture& f = fixture();
    SettingsWindowController controller(f.services, f.home / "window.json");
    controller.show(SettingsPane::general);
    settle();
    std::size_t next = 0;
    for (auto _ : state) {
        // Starts at index 1 and wraps around, cycling through every pane. repaint paints at once
        // instead of waiting for a queued update.
        next = (next + 1) % allSettingsPanes.size();
        controller.window()->setPane(allSettingsPanes[next]);
        controller.window()->repaint();
        settle();
    }
}
BENCHMARK(SwitchPane)->Unit(benchmark::kMillisecond);

// 50 openings and closings of the one window; the counters say what the
// process holds before and after.
void FiftyOpenings(benchmark::State& state) {
    Fixture& f = fixture();
    SettingsWindowController controller(f.services, f.home / "window.json");
    // One opening and closing happen before the baseline, so memory allocated by the first showing
    // is not counted as growth.
    controller.show(SettingsPane::general);
    controller.window()->close();
    settle();
    const double before = residentMegabytes();
    for (auto _ : state) {
        for (int i = 0; i < 50; ++i) {
            // Cycles through the first six entries of allSettingsPanes.
            controller.show(allSettingsPanes[static_cast<std::size_t>(i) % 6]);
            settle();
            controller.window()->close();
            settle();
        }
    }
    state.counters["rss_before_MB"] = before;
    state.counters["rss_after_MB"] = residentMegabytes();
}
// A single iteration, so the counters describe exactly 50 openings.
BENCHMARK(FiftyOpenings)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Set before QApplication so that it picks the offscreen platform. QApplication removes the
    // arguments it recognises from argc/argv before benchmark parses the rest.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
