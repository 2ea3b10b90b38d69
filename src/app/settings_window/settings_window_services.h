#pragma once

// What the settings window needs of the rest of tilvar, handed in so that
// the panes run against the real desktop in the app and against plain
// functions in tests. Every function is optional; a missing one reads as
// "nothing there".

#include <QImage>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/app_names/app_names.h"
#include "app/dialogs/confirmation.h"
#include "window_kit/display_info.h"
#include "window_kit/window_access.h"

class QWidget;

namespace tilvar {

class Settings;

struct SettingsWindowServices {
    explicit SettingsWindowServices(Settings& store) : settings(store) {}

    Settings& settings;
    // Whether tilvar may manage windows here, and the window manager's name.
    std::function<WindowAccessState()> windowAccess;
    // "Set Up…" in General: the window-access guide.
    std::function<void()> openOnboarding;
    // Drops the remembered layouts the arrange coordinator holds.
    std::function<void()> forgetPreferredLayouts;
    // The application ids with ordinary windows now, tilvar's own excluded.
    std::function<std::vector<std::string>()> runningApps;
    // The desktop entry's name and icon of an application id.
    std::function<std::optional<AppNames::App>(const std::string&)> appInfo;
    // The icon a running window of the application carries; null for none.
    std::function<QImage(const std::string&)> windowIcon;
    std::function<std::vector<DisplayInfo>()> displays;
    // The other running window manager found at launch.
    std::function<std::optional<std::string>()> conflictingWindowManager;
    // Ctrl+Q.
    std::function<void()> quit;
    // Dialogs, replaced in tests: true when the user confirmed; the desktop
    // entries the user picked.
    std::function<bool(QWidget* parent, const Confirmation&)> confirm;
    std::function<QStringList(QWidget* parent)> chooseDesktopEntries;
};

// The dialogs as the app shows them.
QStringList chooseDesktopEntriesWithDialog(QWidget* parent);

}  // namespace tilvar
