/*
 * Checks the pure functions that turn shortcut readings, each a name with its key text and whether
 * another program holds it, into what the settings show. shownText and heldNote mark a binding as
 * taken, and shownShortcut reads a ShortcutStore, counting a conflict only when it matches the
 * current binding. heldShortcutsNotice collects the held bindings and which presets to offer
 * instead, and noticeMessage and noticeSummary word it.
 */
#include "app/shortcuts/held_shortcuts.h"

#include <gtest/gtest.h>

#include <QKeyCombination>

#include "app/settings/json_store.h"
#include "app/shortcuts/shortcut_store.h"
#include "temp_folder.h"

namespace tilvar {
namespace {

using P = ShortcutPreset;

// held and free build a reading whose key text is held or free.
ShortcutReading held(const char* name, const char* keys) {
    return {name, {keys, true}};
}
ShortcutReading free(const char* name, const char* keys) {
    return {name, {keys, false}};
}

TEST(ShownShortcut, MarksOnlyABoundHeldShortcut) {
    struct Case {
        const char* name;
        ShownShortcut shortcut;
        std::string text;
        bool explained;
    };
    // An unbound shortcut, with empty text, never gets "(taken)" or a note, even when flagged as
    // held.
    const Case cases[] = {
        {"free", {"Ctrl+Alt+Left", false}, "Ctrl+Alt+Left", false},
        {"held", {"Ctrl+Alt+Left", true}, "Ctrl+Alt+Left (taken)", true},
        {"unbound", {"", false}, "", false},
        {"unbound but flagged", {"", true}, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shownText(c.shortcut), c.text);
        EXPECT_EQ(!heldNote(c.shortcut).empty(), c.explained);
    }
    EXPECT_EQ(heldNote({"Ctrl+Alt+D", true}),
              "Another program holds Ctrl+Alt+D, so it does nothing in tilvar.");
}

TEST(ShownShortcut, AConflictOfAnEarlierBindingIsNotThisOnesMark) {
    testing::TempFolder folder;
    JsonStore json(folder.path() / "settings.json");
    ShortcutStore store(json);
    const QKeyCombination left(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Left);
    const QKeyCombination right(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Right);
    ASSERT_TRUE(store.setShortcut("window-leftHalf", left).ok());
    // A conflict on the bound combination marks it as held.
    store.setConflict("window-leftHalf", left);
    EXPECT_EQ(shownShortcut(store, "window-leftHalf"), (ShownShortcut{"Ctrl+Alt+Left", true}));
    // Recorded anew; the grab of the new keys has not answered yet.
    ASSERT_TRUE(store.setShortcut("window-leftHalf", right).ok());
    // The conflict still names the old combination, so the new binding is not marked.
    store.setConflict("window-leftHalf", left);
    EXPECT_EQ(shownShortcut(store, "window-leftHalf"), (ShownShortcut{"Ctrl+Alt+Right", false}));
    // A command with no binding reads as an empty ShownShortcut.
    EXPECT_EQ(shownShortcut(store, "window-rightHalf"), ShownShortcut{});
}

TEST(HeldShortcutsNotice, SaysWhichAreHeldAndOffersWhatCanReplaceThem) {
    struct Case {
        const char* name;
        P preset;
        std::vector<ShortcutReading> readings;
        std::optional<std::vector<std::string>> held;  // absent: no notice
        std::vector<P> offers;
        std::string message;
        std::string summary;
    };
    // The offers are the other window presets plus none: rectangle offers spectacle and none, and
    // spectacle offers rectangle and none. Holding only arrange offers nothing, because presets
    // change only window shortcuts. Preset none offers nothing, so the user's own bindings are
    // never replaced. One held binding is named with its label; several are counted, then listed.
    // The summary names the first held binding.
    const Case cases[] = {
        {"nothing held",
         P::rectangle,
         {free("arrange", "Ctrl+Alt+Super+A"), free("window-leftHalf", "Ctrl+Alt+Left")},
         std::nullopt,
         {},
         "",
         ""},
        {"an unbound command flagged held is no notice",
         P::rectangle,
         {{"window-center", {"", true}}},
         std::nullopt,
         {},
         "",
         ""},
        {"one window shortcut of the default preset",
         P::rectangle,
         {free("arrange", "Ctrl+Alt+Super+A"), held("window-leftHalf", "Ctrl+Alt+Left")},
         std::vector<std::string>{"window-leftHalf"},
         {P::spectacle, P::none},
         "Another program holds Ctrl+Alt+Left (Left), so it does nothing in tilvar. "
         "Settings \u203A Shortcuts can switch the window shortcuts to Alt+Super + arrows or turn "
         "them off.",
         "Ctrl+Alt+Left is taken by another program \u00B7 Settings \u203A Shortcuts offers "
         "Alt+Super + arrows or none"},
        {"the other preset offers the default one",
         P::spectacle,
         {held("window-maximize", "Alt+Super+F"), held("window-center", "Alt+Super+C")},
         std::vector<std::string>{"window-maximize", "window-center"},
         {P::rectangle, P::none},
         "Another program holds 2 of tilvar's shortcuts, so they do nothing in tilvar: "
         "Alt+Super+F (Maximize), Alt+Super+C (Move to Center). Settings \u203A Shortcuts can "
         "switch the window shortcuts to Ctrl+Alt + arrows or turn them off.",
         "2 shortcuts are taken by another program, Alt+Super+F among them \u00B7 Settings "
         "\u203A Shortcuts offers Ctrl+Alt + arrows or none"},
        {"only an arrange shortcut: a preset would not help",
         P::rectangle,
         {held("arrange", "Ctrl+Alt+Super+A"), free("window-leftHalf", "Ctrl+Alt+Left")},
         std::vector<std::string>{"arrange"},
         {},
         "Another program holds Ctrl+Alt+Super+A (Arrange Windows), so it does nothing in tilvar. "
         "Settings \u203A Shortcuts can change them.",
         "Ctrl+Alt+Super+A is taken by another program \u00B7 change them in Settings \u203A "
         "Shortcuts"},
        {"the user's own window shortcuts are not replaced by a preset",
         P::none,
         {held("window-leftHalf", "Ctrl+Alt+Left")},
         std::vector<std::string>{"window-leftHalf"},
         {},
         "Another program holds Ctrl+Alt+Left (Left), so it does nothing in tilvar. "
         "Settings \u203A Shortcuts can change them.",
         "Ctrl+Alt+Left is taken by another program \u00B7 change them in Settings \u203A "
         "Shortcuts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No notice when no bound shortcut is held.
        auto notice = heldShortcutsNotice(c.preset, c.readings);
        ASSERT_EQ(notice.has_value(), c.held.has_value());
        if (!notice) continue;
        std::vector<std::string> names;
        for (const ShortcutReading& reading : notice->held)
            names.push_back(reading.name);
        EXPECT_EQ(names, *c.held);
        EXPECT_EQ(notice->preset, c.preset);
        EXPECT_EQ(notice->offers, c.offers);
        EXPECT_EQ(noticeMessage(*notice), c.message);
        EXPECT_EQ(noticeSummary(*notice), c.summary);
    }
}

// Seven are held and one is free: the message counts seven, lists the first five in reading order
// with their labels and adds "and 2 more"; the free maximize binding is not counted.
TEST(HeldShortcutsNotice, ListsFiveKeysAndCountsTheRest) {
    // What xfwm4 holds of the default preset.
    const std::vector<ShortcutReading> readings{
        held("window-leftHalf", "Ctrl+Alt+Left"),   held("window-rightHalf", "Ctrl+Alt+Right"),
        held("window-topHalf", "Ctrl+Alt+Up"),      held("window-bottomHalf", "Ctrl+Alt+Down"),
        held("window-firstThird", "Ctrl+Alt+D"),    held("window-centerThird", "Ctrl+Alt+F"),
        held("window-lastTwoThirds", "Ctrl+Alt+T"), free("window-maximize", "Ctrl+Alt+Return"),
    };
    auto notice = heldShortcutsNotice(P::rectangle, readings);
    ASSERT_TRUE(notice);
    EXPECT_EQ(noticeMessage(*notice),
              "Another program holds 7 of tilvar's shortcuts, so they do nothing in tilvar: "
              "Ctrl+Alt+Left (Left), Ctrl+Alt+Right (Right), Ctrl+Alt+Up (Top), "
              "Ctrl+Alt+Down (Bottom), Ctrl+Alt+D (First Third) and 2 more. Settings \u203A "
              "Shortcuts can switch the window shortcuts to Alt+Super + arrows or turn them off.");
}

}  // namespace
}  // namespace tilvar
