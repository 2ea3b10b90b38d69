/*
 * Tests the preset tables of window shortcuts, the arrange defaults, and applying either to a
 * ShortcutStore backed by a settings file. Raw preset values must match exactly; the capitalised
 * "Spectacle" is rejected. The fixture counts bound window actions across allWindowActions. With
 * that count it shows that switching presets clears actions the new preset leaves unbound, while
 * arrange bindings stay.
 */
#include "app/shortcuts/preset_bindings.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/shortcuts/shortcut.h"
#include "app/shortcuts/shortcut_store.h"
#include "temp_folder.h"

namespace tilvar {
namespace {

using testing::TempFolder;
using A = WindowAction;

// Renders an optional shortcut as display text, or "none" when unbound, so the tables below
// compare plain strings.
std::string textOf(std::optional<QKeyCombination> shortcut) {
    return shortcut ? shortcutText(*shortcut).toStdString() : "none";
}

TEST(ShortcutPreset, RawValuesAndTitles) {
    EXPECT_EQ(shortcutPresetFromRawValue("none"), ShortcutPreset::none);
    EXPECT_EQ(shortcutPresetFromRawValue("Spectacle"), std::nullopt);
    EXPECT_EQ(title(ShortcutPreset::spectacle), "Alt+Super + arrows");
    EXPECT_EQ(title(ShortcutPreset::rectangle), "Ctrl+Alt + arrows");
    EXPECT_EQ(title(ShortcutPreset::none), "No window shortcuts");
}

TEST(ShortcutPreset, TablesWithTheirKeysMapped) {
    // These counts of bound actions are the same 21 and 16 the fixture test expects after applying
    // each preset.
    EXPECT_EQ(windowShortcuts(ShortcutPreset::rectangle).size(), 21u);
    EXPECT_EQ(windowShortcuts(ShortcutPreset::spectacle).size(), 16u);
    EXPECT_TRUE(windowShortcuts(ShortcutPreset::none).empty());

    // Arrange defaults come in this order, each written as its name and then its display text.
    std::vector<std::string> arrange;
    for (const auto& entry : arrangeDefaults()) {
        arrange.push_back(entry.command.shortcutName() + " " + textOf(entry.shortcut));
    }
    EXPECT_EQ(arrange, (std::vector<std::string>{
                           "arrange Ctrl+Alt+Super+A", "nextLayout Ctrl+Alt+Super+]",
                           "previousLayout Ctrl+Alt+Super+[", "rotate Ctrl+Alt+Super+R",
                           "undoArrange Ctrl+Alt+Super+Z"}));

    // Each row gives an action's display text under both presets, with "none" where that preset
    // leaves it unbound.
    struct Case {
        A action;
        const char* rectangle;
        const char* spectacle;
    } cases[] = {
        {A::leftHalf, "Ctrl+Alt+Left", "Alt+Super+Left"},
        {A::topLeft, "Ctrl+Alt+U", "Ctrl+Super+Left"},
        {A::bottomRight, "Ctrl+Alt+K", "Ctrl+Shift+Super+Right"},
        {A::firstThird, "Ctrl+Alt+D", "none"},
        {A::lastTwoThirds, "Ctrl+Alt+T", "none"},
        {A::maximize, "Ctrl+Alt+Return", "Alt+Super+F"},
        {A::maximizeHeight, "Ctrl+Alt+Shift+Up", "Ctrl+Alt+Shift+Up"},
        {A::larger, "Ctrl+Alt+=", "Ctrl+Alt+Shift+Right"},
        {A::smaller, "Ctrl+Alt+-", "Ctrl+Alt+Shift+Left"},
        {A::center, "Ctrl+Alt+C", "Alt+Super+C"},
        {A::restore, "Ctrl+Alt+Backspace", "Ctrl+Alt+Backspace"},
        {A::nextDisplay, "Ctrl+Alt+Super+Right", "Ctrl+Alt+Super+Right"},
        {A::centerHalf, "none", "none"},
        {A::almostMaximize, "none", "none"},
        {A::moveLeft, "none", "none"},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(rawValue(row.action)));
        EXPECT_EQ(textOf(windowShortcut(ShortcutPreset::rectangle, row.action)), row.rectangle);
        EXPECT_EQ(textOf(windowShortcut(ShortcutPreset::spectacle, row.action)), row.spectacle);
    }
}

class PresetApplicationTest : public ::testing::Test {
  protected:
    TempFolder temp;
    // Members are built in declaration order, so the store and ShortcutStore see an existing temp
    // folder and are destroyed before it.
    JsonStore store{temp / "settings.json"};
    ShortcutStore shortcuts{store};

    // Counts window actions with any binding; arrange commands are not included.
    int boundWindowActions() const {
        int count = 0;
        for (A action : allWindowActions)
            count += shortcuts.shortcut(Command::window(action)) ? 1 : 0;
        return count;
    }
};

TEST_F(PresetApplicationTest, SwitchingPresetsClearsWhatTheNewOneDoesNotBind) {
    ASSERT_TRUE(apply(ShortcutPreset::rectangle, shortcuts).ok());
    EXPECT_EQ(boundWindowActions(), 21);
    const QKeyCombination userOwn(Qt::ControlModifier | Qt::AltModifier, Qt::Key_D);
    // setShortcut accepts the same combination on two names here; firstThird overrides a rectangle
    // binding and moveUp had none.
    ASSERT_TRUE(shortcuts.setShortcut(Command::window(A::firstThird), userOwn).ok());
    ASSERT_TRUE(shortcuts.setShortcut(Command::window(A::moveUp), userOwn).ok());
    ASSERT_TRUE(applyArrangeDefaults(shortcuts).ok());

    // Spectacle binds neither firstThird nor moveUp, so both of the user's bindings are cleared
    // rather than kept.
    ASSERT_TRUE(apply(ShortcutPreset::spectacle, shortcuts).ok());
    EXPECT_EQ(boundWindowActions(), 16);
    EXPECT_EQ(shortcuts.shortcut(Command::window(A::firstThird)), std::nullopt);
    EXPECT_EQ(shortcuts.shortcut(Command::window(A::moveUp)), std::nullopt);
    EXPECT_EQ(textOf(shortcuts.shortcut(Command::window(A::leftHalf))), "Alt+Super+Left");

    // The none preset removes every window binding but leaves the arrange defaults applied above.
    ASSERT_TRUE(apply(ShortcutPreset::none, shortcuts).ok());
    EXPECT_EQ(boundWindowActions(), 0);
    EXPECT_EQ(textOf(shortcuts.shortcut(Command::arrange())), "Ctrl+Alt+Super+A");
}

TEST_F(PresetApplicationTest, ArrangeDefaultsReplaceTheUsersOwnBindings) {
    const QKeyCombination userOwn(Qt::MetaModifier, Qt::Key_Space);
    ASSERT_TRUE(shortcuts.setShortcut(Command::arrange(), userOwn).ok());
    // applyArrangeDefaults overwrites the user's arrange binding instead of skipping it, and binds
    // no window action.
    ASSERT_TRUE(applyArrangeDefaults(shortcuts).ok());
    for (const auto& entry : arrangeDefaults()) {
        EXPECT_EQ(shortcuts.shortcut(entry.command), entry.shortcut);
    }
    EXPECT_EQ(boundWindowActions(), 0);
}

}  // namespace
}  // namespace tilvar
