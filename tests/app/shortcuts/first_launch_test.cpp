/*
 * Runs installShortcutsOnFirstLaunch over a real settings file. What is already stored and whether
 * another window manager runs decide the preset and which bindings get installed. A successful run
 * stores shortcutsInitialized, and a second launch over the same file must leave the first
 * launch's choices and the user's edits alone. A failed save leaves the flag unset so that a later
 * call tries again.
 */
#include "app/shortcuts/first_launch.h"

#include <gtest/gtest.h>

#include "app/commands/shortcut_preset.h"
#include "app/settings/settings.h"
#include "app/shortcuts/shortcut.h"
#include "app/shortcuts/shortcut_store.h"
#include "temp_folder.h"

namespace tilvar {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

// One launch of the app over the same settings file.
struct Launch {
    // The store is declared first, so it exists before settings and shortcuts are built on it; the
    // autostart entry sits beside the settings file so nothing outside the temp folder is written.
    explicit Launch(const fs::path& file)
        : store(file),
          settings(store, AutostartEntry{file.parent_path() / "a.desktop", "t"}),
          shortcuts(store) {}

    std::string text(const Command& command) const {
        auto shortcut = shortcuts.shortcut(command);
        // An unbound command reads as "none".
        return shortcut ? shortcutText(*shortcut).toStdString() : "none";
    }
    int windowShortcutCount() const {
        int count = 0;
        // Counts the window actions that have any binding at all.
        for (WindowAction action : allWindowActions) {
            count += shortcuts.shortcut(Command::window(action)) ? 1 : 0;
        }
        return count;
    }

    JsonStore store;
    Settings settings;
    ShortcutStore shortcuts;
};

TEST(FirstLaunch, InstallsByWhatItFinds) {
    struct Case {
        const char* name;
        json stored;
        std::optional<std::string> otherWindowManager;
        ShortcutPreset preset;
        int windowShortcuts;
        const char* nextLayout;
        const char* previousLayout;
    } cases[] = {
        {"fresh", json::object(), std::nullopt, ShortcutPreset::rectangle, 21, "Ctrl+Alt+Super+]",
         "Ctrl+Alt+Super+["},
        {"fresh with a chosen preset",
         {{"shortcutPreset", "spectacle"}},
         std::nullopt,
         ShortcutPreset::spectacle,
         16,
         "Ctrl+Alt+Super+]",
         "Ctrl+Alt+Super+["},
        {"another window manager runs", json::object(), "QuickTile", ShortcutPreset::none, 0,
         "Ctrl+Alt+Super+]", "Ctrl+Alt+Super+["},
        {"upgrade from an earlier version",
         {{"gap", 8}},
         std::nullopt,
         ShortcutPreset::none,
         0,
         "Ctrl+Alt+Super+Right",
         "Ctrl+Alt+Super+Left"},
        {"upgrade known by its update check",
         {{"tilvarLastUpdateCheck", 1}},
         "QuickTile",
         ShortcutPreset::none,
         0,
         "Ctrl+Alt+Super+Right",
         "Ctrl+Alt+Super+Left"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TempFolder temp;
        fs::path file = temp / "settings.json";
        // The JSON is written before the Launch exists, so the store reads it on construction; the
        // fresh case writes {}.
        writeText(file, row.stored.dump());
        {
            Launch first(file);
            ASSERT_TRUE(installShortcutsOnFirstLaunch(first.shortcuts, first.settings,
                                                      row.otherWindowManager)
                            .ok());
            EXPECT_EQ(first.settings.shortcutPreset(), row.preset);
            EXPECT_EQ(first.windowShortcutCount(), row.windowShortcuts);
            EXPECT_EQ(first.text(Command::arrange()), "Ctrl+Alt+Super+A");
            EXPECT_EQ(first.text(Command::nextLayout()), row.nextLayout);
            EXPECT_EQ(first.text(Command::previousLayout()), row.previousLayout);
            EXPECT_EQ(first.text(Command::rotate()), "Ctrl+Alt+Super+R");
            EXPECT_EQ(first.text(Command::undo()), "Ctrl+Alt+Super+Z");
            EXPECT_EQ(json::parse(readText(file))["shortcutsInitialized"], true);
            // The user then clears a binding; the next launch must not bring it back.
            ASSERT_TRUE(first.shortcuts.setShortcut(Command::arrange(), std::nullopt).ok());
        }
        Launch second(file);
        // Passing another window manager now would change a fresh choice, so an unchanged preset
        // and count show that the stored flag stopped a second install.
        ASSERT_TRUE(installShortcutsOnFirstLaunch(second.shortcuts, second.settings, "Moom").ok());
        EXPECT_EQ(second.text(Command::arrange()), "none");
        EXPECT_EQ(second.settings.shortcutPreset(), row.preset);
        EXPECT_EQ(second.windowShortcutCount(), row.windowShortcuts);
    }
}

TEST(FirstLaunch, FlagIsReadAsABooleanStoreReadsIt) {
    TempFolder temp;
    // The flag holds a string rather than a JSON true, yet nothing may be installed, so the
    // install goes by how the store reads the flag.
    writeText(temp / "settings.json", R"({"shortcutsInitialized": "YES"})");
    Launch launch(temp / "settings.json");
    ASSERT_TRUE(installShortcutsOnFirstLaunch(launch.shortcuts, launch.settings, {}).ok());
    EXPECT_EQ(launch.text(Command::arrange()), "none");
}

// A set-up that could not be saved is not marked as done, so the next launch
// tries again; the bindings still work in this one.
TEST(FirstLaunch, UnsavedSetUpIsNotMarkedDone) {
    TempFolder temp;
    fs::path file = temp / "blocked" / "settings.json";
    Launch launch(file);
    // Written after the Launch is built: a file where the folder belongs makes the save fail,
    // while the bindings are still set in memory.
    writeText(temp / "blocked", "a file where the folder belongs");
    EXPECT_FALSE(installShortcutsOnFirstLaunch(launch.shortcuts, launch.settings, {}).ok());
    EXPECT_FALSE(launch.shortcuts.isInitialized());
    EXPECT_EQ(launch.text(Command::arrange()), "Ctrl+Alt+Super+A");
    EXPECT_EQ(launch.windowShortcutCount(), 21);

    // With the blocking file gone, the retry saves and marks the set-up as done.
    fs::remove(temp / "blocked");
    ASSERT_TRUE(installShortcutsOnFirstLaunch(launch.shortcuts, launch.settings, {}).ok());
    EXPECT_EQ(json::parse(readText(file))["shortcutsInitialized"], true);
}

}  // namespace
}  // namespace tilvar
