/*
 * Builds a real JsonStore and Settings over a settings file in a fresh TempFolder, then points
 * every SettingsWindowServices hook at a lambda that reads or bumps a public field of the fixture.
 * Tests set fields such as running, apps, displays or answer before the code under test calls a
 * service, and afterwards read the counters and the recorded confirmation titles. Each lambda
 * reads its field at call time, so a change made after construction is still seen. Members are
 * built in declaration order, so temp exists before store and settings take paths inside it.
 */
#pragma once

// Real settings over a file in a fresh folder, and the settings window's
// services as plain functions a test can change.

#include <memory>

#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/settings_window/settings_window_services.h"
#include "temp_folder.h"

namespace tilvar::testing {

class SettingsFixture {
  public:
    SettingsFixture()
        : store(temp / "config" / "settings.json"),
          settings(store, AutostartEntry{temp / "autostart" / "tilvar.desktop", "tilvar"}),
          services{settings} {
        services.windowAccess = [this] { return access; };
        services.forgetPreferredLayouts = [this] { ++forgotten; };
        services.runningApps = [this] { return running; };
        // Any id missing from apps answers nullopt, so by default no app is known.
        services.appInfo = [this](const std::string& id) -> std::optional<AppNames::App> {
            auto found = apps.find(id);
            if (found == apps.end()) return std::nullopt;
            return found->second;
        };
        services.displays = [this] { return displays; };
        services.conflictingWindowManager = [this] { return otherWindowManager; };
        services.openOnboarding = [this] { ++onboardings; };
        services.quit = [this] { ++quits; };
        // Only the title of each confirmation is kept, and every question gets the same answer
        // until a test changes it.
        services.confirm = [this](QWidget*, const Confirmation& asked) {
            questions.push_back(asked.title);
            return answer;
        };
        services.chooseDesktopEntries = [this](QWidget*) { return chosen; };
    }

    TempFolder temp;
    JsonStore store;
    Settings settings;
    SettingsWindowServices services;

    // The window manager name here is what the About diagnostics report after the kernel line.
    WindowAccessState access{true, "Openbox"};
    std::vector<std::string> running;
    std::map<std::string, AppNames::App> apps;
    std::vector<DisplayInfo> displays;
    std::optional<std::string> otherWindowManager;
    bool answer = true;
    QStringList chosen;
    std::vector<std::string> questions;
    int forgotten = 0;
    int onboardings = 0;
    int quits = 0;
};

}  // namespace tilvar::testing
