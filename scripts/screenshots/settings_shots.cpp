// Photographs every pane of the settings window, drawn by Qt's offscreen
// platform from sample settings, for the README:
//
//   settings_shots FOLDER
//
// writes FOLDER/settings-<pane>.png for the six panes and
// FOLDER/settings-dark-<pane>.png for two of them in a dark palette. It
// touches no settings of the user's: everything lives in a fresh folder.

#include <stdlib.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPalette>
#include <QStyleFactory>
#include <filesystem>
#include <iostream>

#include "app/pictograms/action_icons.h"
#include "app/settings/json_store.h"
#include "app/settings/settings.h"
#include "app/settings_window/settings_window_controller.h"
#include "app/shortcuts/preset_bindings.h"
#include "app/shortcuts/shortcut_store.h"
#include "app/shortcuts_pane/shortcuts_pane.h"
#include "screenshot_look.h"

namespace {

using namespace tilvar;
using screenshots::darkPalette;
using screenshots::quietOffscreenNotes;

// Shows the pane, then runs the event loop for 300 ms in 20 ms slices. A single round of events
// would grab the layout diagram mid-glide. Returns false only when the PNG cannot be written,
// after reporting it on stderr.
bool photograph(SettingsWindowController& controller, SettingsPane pane, const QString& file) {
    controller.show(pane);
    QApplication::processEvents();
    // The layout diagram glides into place; take it once it has.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!controller.window()->grab().save(file)) {
        std::cerr << "settings_shots: cannot write " << file.toStdString() << "\n";
        return false;
    }
    std::cout << file.toStdString() << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: settings_shots FOLDER\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // mkpath also creates missing parents and accepts an existing folder. Its result is not
    // checked, so an unwritable folder only shows up as failed saves.
    QDir().mkpath(folder);
    char scratch[] = "/tmp/tilvar-shots.XXXXXX";
    // mkdtemp replaces the trailing XXXXXX with a unique name and creates the folder. Everything
    // this run writes goes there, and the folder is removed at the end.
    if (!::mkdtemp(scratch)) return 1;
    const std::filesystem::path home = scratch;
    ::setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
    // Qt picks its platform when the QApplication is built, so this must come first. The message
    // handler is also installed before that, so the notices at the first showing are already
    // filtered.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietOffscreenNotes);
    QApplication application(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    JsonStore store(home / "settings.json");
    // Sample settings give the panes filled lists: two primary apps, one ignored app and a
    // preferred layout for one screen key.
    Settings settings(store, AutostartEntry{home / "autostart" / "tilvar.desktop", "tilvar"});
    settings.setPrimaryApps({"firefox", "XTerm"});
    settings.setIgnoredApps({"Gimp"});
    settings.setPreferredLayouts({{"DP-1#3", LayoutID::masterStack}});
    // The shortcuts of a first start with the rectangle preset.
    ShortcutStore shortcuts(store);
    // If either step fails, the program exits with 1 before drawing anything.
    if (!applyArrangeDefaults(shortcuts).ok() || !apply(ShortcutPreset::rectangle, shortcuts).ok())
        return 1;
    ActionIcons icons;

    SettingsWindowServices services{settings};
    // The services answer with fixed data: window access granted, names and icons for two of the
    // sample apps, and three running apps. The panes therefore draw the same on any machine.
    services.windowAccess = [] { return WindowAccessState{true, "Openbox"}; };
    services.appInfo = [](const std::string& id) -> std::optional<AppNames::App> {
        if (id == "firefox") return AppNames::App{"Firefox", "firefox"};
        if (id == "Gimp") return AppNames::App{"GNU Image Manipulation Program", "gimp"};
        return std::nullopt;
    };
    services.runningApps = [] { return std::vector<std::string>{"firefox", "XTerm", "Thunar"}; };

    bool ok = true;
    {
        SettingsWindowController controller(services, home / "state" / "window.json");
        controller.setShortcutsPaneFactory(
            [&] { return new ShortcutsPane(shortcuts, settings, nullptr, icons); });
        // `&& ok` comes last, so every pane is photographed even after a failure, and ok stays
        // false once any save has failed.
        for (SettingsPane pane : allSettingsPanes) {
            ok = photograph(
                     controller, pane,
                     folder + "/settings-" + QString::fromLatin1(rawValue(pane).data()) + ".png") &&
                 ok;
        }
    }
    // The first controller is already destroyed at its closing brace. The second one is built
    // after the palette change, so its window draws dark. It needs no shortcuts pane factory,
    // because only the general and layouts panes are taken.
    QApplication::setPalette(darkPalette());
    {
        SettingsWindowController controller(services, home / "state" / "window.json");
        for (SettingsPane pane : {SettingsPane::general, SettingsPane::layouts}) {
            ok = photograph(controller, pane,
                            folder + "/settings-dark-" +
                                QString::fromLatin1(rawValue(pane).data()) + ".png") &&
                 ok;
        }
    }
    // Removes the scratch folder, including the settings, state and autostart file. The exit
    // status is 1 if any picture failed.
    std::filesystem::remove_all(home);
    return ok ? 0 : 1;
}
