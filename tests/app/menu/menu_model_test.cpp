/*
 * Tests menuEntries, which turns MenuInputs into a tree of MenuEntry values, without any widgets.
 * Helpers build previews with makePreview, flatten entries into outline strings, and compare them
 * with expected line lists. windowActionLines generates the long run of window actions, so each
 * enabling case states only its top part. frontmostAppNamed, which maps an app id to a name
 * through a lookup function, is tested at the end.
 */
#include "app/menu/menu_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "preview_fixture.h"

namespace tilvar {
namespace {

using testing::makePreview;
using Action = ArrangeCoordinator::Action;

const Rect kScreen{0, 0, 1920, 1080};

// Builds windows 1..n named "App i", titled "title i", with id "appi"; for windows = 2 that gives
// App 1/title 1/app1 and App 2/title 2/app2.
ArrangeCoordinator::Preview preview(std::vector<LayoutID> candidates, int windows,
                                    LayoutID layout = LayoutID::columns) {
    std::vector<testing::PreviewWindow> list;
    for (int i = 1; i <= windows; ++i)
        list.push_back({static_cast<WindowID>(i),
                        {},
                        "App " + std::to_string(i),
                        "title " + std::to_string(i),
                        "app" + std::to_string(i)});
    return makePreview("DP-1", kScreen, layout, list, std::nullopt, std::move(candidates));
}

// Turns window access on; every other input keeps its default.
MenuInputs trusted(std::optional<ArrangeCoordinator::Preview> p) {
    MenuInputs inputs;
    inputs.windowAccess = true;
    inputs.preview = std::move(p);
    return inputs;
}

// A copy of the entry titled `title`, searched depth first.
std::optional<MenuEntry> find(const std::vector<MenuEntry>& entries, const std::string& title) {
    for (const MenuEntry& entry : entries) {
        if (entry.title == title) return entry;
        // Searches an entry's children before its later siblings.
        if (auto child = find(entry.children, title)) return child;
    }
    return std::nullopt;
}

// The menu in one line per entry: "——", "[card]", "Title", "Title (off)",
// "Title ✓", "Title >" for submenus.
std::vector<std::string> outline(const std::vector<MenuEntry>& entries) {
    std::vector<std::string> lines;
    for (const MenuEntry& entry : entries) {
        switch (entry.kind) {
            case MenuEntry::Kind::card:
                lines.push_back("[card]");
                // Cards and separators have no title, so no suffixes are added.
                continue;
            case MenuEntry::Kind::separator:
                lines.push_back("--");
                continue;
            default:
                break;
        }
        // Suffixes go in the order submenu, check, off, so a disabled submenu reads "Move to Edge
        // > (off)".
        std::string line = entry.title;
        if (entry.kind == MenuEntry::Kind::submenu) line += " >";
        if (entry.checked) line += " \u2713";
        if (!entry.enabled) line += " (off)";
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> windowActionLines(bool enabled, bool twoDisplays) {
    std::string off = enabled ? "" : " (off)";
    // Display actions are on only when the actions are on and there are two displays.
    std::string displayOff = enabled && twoDisplays ? "" : " (off)";
    return {"Left" + off,
            "Right" + off,
            "Center" + off,
            "Top" + off,
            "Bottom" + off,
            "--",
            "Top Left" + off,
            "Top Right" + off,
            "Bottom Left" + off,
            "Bottom Right" + off,
            "--",
            "First Third" + off,
            "Center Third" + off,
            "Last Third" + off,
            "First Two Thirds" + off,
            "Center Two Thirds" + off,
            "Last Two Thirds" + off,
            "--",
            "Maximize" + off,
            "Almost Maximize" + off,
            "Maximize Height" + off,
            "Larger" + off,
            "Smaller" + off,
            "Move to Center" + off,
            "Restore" + off,
            "--",
            "Next Display" + displayOff,
            "Previous Display" + displayOff,
            "--",
            "Move to Edge >" + off,
            "Fourths >" + off,
            "Sixths >" + off};
}

// Takes the first list by value and appends the second.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(MenuModel, WholeMenuWithAPreviewOnOneDisplay) {
    // A master + stack candidate with three windows makes Primary Window appear; the frontmost app
    // adds the Ignore section.
    MenuInputs inputs = trusted(preview({LayoutID::columns, LayoutID::masterStack}, 3));
    inputs.frontmost = FrontmostApp{"Firefox", "firefox"};
    std::vector<std::string> expected = concat(
        concat({"[card]", "--", "Arrange Windows", "Layout >", "Primary Window >", "Rotate Windows",
                "Undo Arrange (off)", "--"},
               windowActionLines(true, false)),
        {"--", "Ignore Firefox", "--", "Settings\u2026", "About tilvar", "--", "Quit tilvar"});
    EXPECT_EQ(outline(menuEntries(inputs)), expected);
}

TEST(MenuModel, EnablingRules) {
    struct Row {
        const char* name;
        std::function<void(MenuInputs&)> change;
        std::vector<std::string> expectedTop;  // up to the window actions
        bool actionsEnabled;
        bool twoDisplays;
    };
    // Uses a single columns candidate, so no Primary Window entry appears in any row.
    const auto withPreview = preview({LayoutID::columns}, 2);
    const Row rows[] = {
        {"two displays: display actions enabled",
         [&](MenuInputs& in) { in.displayCount = 2; },
         {"[card]", "--", "Arrange Windows", "Layout >", "Rotate Windows", "Undo Arrange (off)"},
         true,
         true},
        {"something to undo",
         [&](MenuInputs& in) { in.canUndo = true; },
         {"[card]", "--", "Arrange Windows", "Layout >", "Rotate Windows", "Undo Arrange"},
         true,
         false},
        {"nothing to arrange: no submenus, arranging off",
         [&](MenuInputs& in) { in.preview.reset(); },
         {"[card]", "--", "Arrange Windows (off)", "Rotate Windows", "Undo Arrange (off)"},
         true,
         false},
        {"without window access",
         [&](MenuInputs& in) {
             // Without access, two displays and something to undo still leave every window action
             // off.
             in.windowAccess = false;
             in.preview.reset();
             in.displayCount = 2;
             in.canUndo = true;
         },
         {"Set Up Window Access\u2026",
          "tilvar needs an X11 window manager to move windows. (off)"},
         false,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts from fresh inputs, so changes do not carry over between rows.
        MenuInputs inputs = trusted(withPreview);
        row.change(inputs);
        std::vector<std::string> expected =
            concat(concat(row.expectedTop, {"--"}),
                   windowActionLines(row.actionsEnabled, row.twoDisplays));
        // No frontmost app is set, so the Ignore section is absent.
        expected = concat(expected, {"--", "Settings\u2026", "About tilvar", "--", "Quit tilvar"});
        EXPECT_EQ(outline(menuEntries(inputs)), expected);
    }
}

TEST(MenuModel, SubmenuEntriesFollowTheirMenuItem) {
    MenuInputs off = trusted(std::nullopt);
    off.windowAccess = false;
    const std::vector<MenuEntry> offEntries = menuEntries(off);
    // Without access, each child of these submenus is off: four under Move to Edge, six under the
    // others.
    for (const char* title : {"Move to Edge", "Fourths", "Sixths"}) {
        std::optional<MenuEntry> submenu = find(offEntries, title);
        ASSERT_TRUE(submenu.has_value());
        EXPECT_EQ(submenu->children.size(), std::string(title) == "Move to Edge" ? 4u : 6u);
        for (const MenuEntry& child : submenu->children)
            EXPECT_FALSE(child.enabled) << child.title;
    }
    const std::vector<MenuEntry> onEntries = menuEntries(trusted(std::nullopt));
    std::optional<MenuEntry> sixths = find(onEntries, "Sixths");
    // With access, the first sixth is enabled and carries its shortcut name.
    EXPECT_EQ(sixths->children.front().title, "Top Left Sixth");
    EXPECT_TRUE(sixths->children.front().enabled);
    EXPECT_EQ(sixths->children.front().shortcutName, "window-topLeftSixth");
}

TEST(MenuModel, LayoutSubmenuListsTheCandidatesWithTheShownOneTicked) {
    auto p = preview({LayoutID::columns, LayoutID::masterStack, LayoutID::grid}, 3,
                     LayoutID::masterStack);
    std::optional<MenuEntry> layouts = find(menuEntries(trusted(p)), "Layout");
    ASSERT_TRUE(layouts.has_value());
    EXPECT_EQ(outline(layouts->children),
              (std::vector<std::string>{"Columns", "Master + Stack \u2713", "Grid"}));
    const MenuEntry& grid = layouts->children[2];
    // Each candidate entry arranges with its own layout, and its pictogram uses the preview's
    // three windows.
    EXPECT_EQ(grid.command, MenuCommand(menu_command::Arrange{Action::layout(LayoutID::grid)}));
    EXPECT_EQ(grid.icon.kind, MenuIcon::Kind::layout);
    EXPECT_EQ(grid.icon.windowCount, 3);

    // Arrange Windows applies exactly the layout the card shows.
    std::optional<MenuEntry> arrange = find(menuEntries(trusted(p)), "Arrange Windows");
    // Arrange uses the shown layout, masterStack, not the first candidate.
    EXPECT_EQ(arrange->command,
              MenuCommand(menu_command::Arrange{Action::layout(LayoutID::masterStack)}));
    EXPECT_EQ(arrange->shortcutName, "arrange");

    // Present even without candidates.
    auto bare = preview({}, 1);
    // Clears any candidates makePreview may have added, to test a truly empty list.
    bare.plan.candidates.clear();
    std::optional<MenuEntry> empty = find(menuEntries(trusted(bare)), "Layout");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->children.empty());
}

// Primary Window appears only with a master + stack candidate and more than one window.
TEST(MenuModel, PrimaryWindowSubmenu) {
    struct Row {
        const char* name;
        std::vector<LayoutID> candidates;
        int windows;
        bool offered;
    } rows[] = {
        {"master + stack and two windows", {LayoutID::columns, LayoutID::masterStack}, 2, true},
        {"one window", {LayoutID::masterStack}, 1, false},
        {"no master + stack", {LayoutID::columns, LayoutID::grid}, 4, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(find(menuEntries(trusted(preview(row.candidates, row.windows))), "Primary Window")
                      .has_value(),
                  row.offered);
    }

    auto p = preview({LayoutID::masterStack}, 2, LayoutID::masterStack);
    // With primary 2, the Automatic entry names App 2.
    p.primaryID = 2;
    p.titles[1] = "App 1";  // equal to the name: the name alone
    MenuInputs inputs = trusted(p);
    std::optional<MenuEntry> primary = find(menuEntries(inputs), "Primary Window");
    ASSERT_TRUE(primary.has_value());
    EXPECT_EQ(outline(primary->children),
              (std::vector<std::string>{"Automatic (App 2) \u2713", "--", "App 1",
                                        "App 2 \u2013 title 2"}));
    // Index 3 is window 2, after Automatic, the separator and window 1; it uses the window's
    // bundle id and window for its icon.
    EXPECT_EQ(primary->children[3].command, MenuCommand(menu_command::ChoosePrimary{WindowID{2}}));
    EXPECT_EQ(primary->children[3].icon.bundleID, "app2");
    // The window's own icon serves where the application has none elsewhere.
    EXPECT_EQ(primary->children[3].icon.window, WindowID{2});
    // Automatic chooses no override.
    EXPECT_EQ(primary->children[0].command, MenuCommand(menu_command::ChoosePrimary{std::nullopt}));

    // An override moves the check from Automatic to the chosen window.
    inputs.primaryOverride = 1;
    primary = find(menuEntries(inputs), "Primary Window");
    EXPECT_EQ(outline(primary->children),
              (std::vector<std::string>{"Automatic (App 2)", "--", "App 1 \u2713",
                                        "App 2 \u2013 title 2"}));
}

TEST(MenuModel, IgnoreItemNamesTheFrontmostApplication) {
    MenuInputs inputs = trusted(std::nullopt);
    inputs.frontmost = FrontmostApp{"Files", "org.gnome.Nautilus"};
    // Ignored apps are matched against the app id, not the display name.
    inputs.ignoredApps = {"XTerm", "org.gnome.Nautilus"};
    std::optional<MenuEntry> ignore = find(menuEntries(inputs), "Ignore Files");
    ASSERT_TRUE(ignore.has_value());
    EXPECT_TRUE(ignore->checkable);
    EXPECT_TRUE(ignore->checked);
    EXPECT_EQ(ignore->command, MenuCommand(menu_command::ToggleIgnored{"org.gnome.Nautilus"}));

    // Exact match only.
    inputs.ignoredApps = {"org.gnome.nautilus"};
    EXPECT_FALSE(find(menuEntries(inputs), "Ignore Files")->checked);
}

TEST(MenuModel, WindowActionItemsCarryTheirShortcutAndPictogram) {
    std::optional<MenuEntry> left = find(menuEntries(trusted(std::nullopt)), "Left");
    ASSERT_TRUE(left.has_value());
    EXPECT_EQ(left->shortcutName, "window-leftHalf");
    EXPECT_EQ(left->icon.kind, MenuIcon::Kind::action);
    EXPECT_EQ(left->icon.action, WindowAction::leftHalf);
    EXPECT_EQ(left->command, MenuCommand(menu_command::MoveWindow{WindowAction::leftHalf}));
    EXPECT_EQ(find(menuEntries(trusted(std::nullopt)), "Rotate Windows")->shortcutName, "rotate");
    EXPECT_EQ(find(menuEntries(trusted(std::nullopt)), "Undo Arrange")->shortcutName,
              "undoArrange");
}

// The "Ignore …" item names the application as the card and the Apps pane
// do: by its desktop entry.
TEST(FrontmostAppNamed, NamesByTheDesktopEntryElseTheID) {
    // The lookup returns a name for known ids; "Blank" has an empty name.
    const std::map<std::string, std::string> entries{
        {"Gedit", "gedit"}, {"gnome-text-editor", "Text Editor"}, {"Blank", ""}};
    auto names = [&](const std::string& id) -> std::optional<std::string> {
        auto found = entries.find(id);
        return found == entries.end() ? std::nullopt : std::optional(found->second);
    };
    struct Row {
        const char* name;
        std::optional<std::string> appID;
        std::optional<FrontmostApp> app;
    };
    // The id serves as the name when there is no entry or the entry's name is empty; a missing or
    // empty id gives no app.
    const Row rows[] = {
        {"entry named by class", "Gedit", FrontmostApp{"gedit", "Gedit"}},
        {"entry of another name", "gnome-text-editor",
         FrontmostApp{"Text Editor", "gnome-text-editor"}},
        {"no entry", "XTerm", FrontmostApp{"XTerm", "XTerm"}},
        {"an entry without a name", "Blank", FrontmostApp{"Blank", "Blank"}},
        {"no application id", std::nullopt, std::nullopt},
        {"an empty id", std::string(), std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(frontmostAppNamed(row.appID, names), row.app);
    }
    // With an empty lookup function, the id is also used as the name.
    EXPECT_EQ(frontmostAppNamed("XTerm", {}), (FrontmostApp{"XTerm", "XTerm"}));
}

}  // namespace
}  // namespace tilvar
