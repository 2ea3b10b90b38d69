/*
 * Tests the list-editing helpers behind the settings window's app lists. These cover moving an id
 * up, down or by drag, removing and appending ids, choosing which running apps to offer, and
 * taking an app id from desktop entry text or a desktop file. Most cases are tables of inputs and
 * expected lists checked one row at a time. Only the desktop-file test touches disk, through a
 * temp folder.
 */
#include "app/settings_window/app_list_edits.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace tilvar {
namespace {

using Ids = std::vector<std::string>;

// movedUp and movedDown return the new order and leave it unchanged at either end or past the end.
// canMoveUp and canMoveDown are offered exactly when the move would change something, e.g. index 0
// up gives abc and offered false.
TEST(AppListEdits, MoveUpAndDownDoNothingAtTheEnds) {
    const Ids abc{"a", "b", "c"};
    const struct {
        const char* name;
        std::size_t index;
        bool up;
        Ids expected;
        bool offered;
    } rows[] = {
        {"up from the top", 0, true, abc, false},
        {"up from the middle", 1, true, {"b", "a", "c"}, true},
        {"up from the bottom", 2, true, {"a", "c", "b"}, true},
        {"down from the top", 0, false, {"b", "a", "c"}, true},
        {"down from the middle", 1, false, {"a", "c", "b"}, true},
        {"down from the bottom", 2, false, abc, false},
        {"up beyond the list", 7, true, abc, false},
        {"down beyond the list", 7, false, abc, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.up ? movedUp(abc, row.index) : movedDown(abc, row.index), row.expected);
        EXPECT_EQ(row.up ? canMoveUp(row.index, abc.size()) : canMoveDown(row.index, abc.size()),
                  row.offered);
    }
    // With a single entry neither direction is offered.
    EXPECT_FALSE(canMoveUp(0, 1));
    EXPECT_FALSE(canMoveDown(0, 1));
}

// dragTarget turns the pointer y and the row middles into a destination, and moved applies it.
// From 0 at y 79, which is below the last middle 70, a ends last. From 2 at y 45, between middles
// 30 and 50, c stays put. From 2 at y 25, above b's middle 30, c goes before b.
TEST(AppListEdits, DraggingMovesOneEntry) {
    const Ids abcd{"a", "b", "c", "d"};
    // Rows 20 pixels high: middles at 10, 30, 50, 70.
    const std::vector<int> middles{10, 30, 50, 70};
    const struct {
        const char* name;
        std::size_t from;
        int y;
        Ids expected;
    } rows[] = {
        {"first to below the last", 0, 79, {"b", "c", "d", "a"}},
        {"last to above the first", 3, 1, {"d", "a", "b", "c"}},
        {"second to between third and fourth", 1, 60, {"a", "c", "b", "d"}},
        {"dropped on its own place", 2, 45, abcd},
        {"third to the top half of the second", 2, 25, {"a", "c", "b", "d"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(moved(abcd, row.from, dragTarget(row.from, middles, row.y)), row.expected);
    }
    // A source index past the end leaves the list as it was.
    EXPECT_EQ(moved(abcd, 9, 0), abcd);
}

// removedAll drops every copy of the id, and an absent id changes nothing. withAppended keeps the
// existing order and adds new ids once each, so c, a, c, d contributes only c then d.
TEST(AppListEdits, RemoveTakesEveryOccurrenceAndAddSkipsListedOnes) {
    EXPECT_EQ(removedAll({"a", "b", "a", "c"}, "a"), (Ids{"b", "c"}));
    EXPECT_EQ(removedAll({"a"}, "z"), (Ids{"a"}));
    EXPECT_EQ(withAppended({"a", "b"}, {"c", "a", "c", "d"}), (Ids{"a", "b", "c", "d"}));
}

// Left out are the tilvar entry, ids already listed (Listed), an empty id, and a second entry for
// the same id (Firefox, where the first name is kept). What remains is ordered by name regardless
// of case: Files, firefox, gedit, XTerm.
TEST(AppListEdits, AddAppOffersOtherRunningAppsByName) {
    const std::vector<RunningApp> running{
        {"firefox", "firefox"}, {"tilvar", "tilvar"},   {"XTerm", "XTerm"},
        {"Files", "Nautilus"},  {"Firefox", "firefox"}, {"", ""},
        {"gedit", "Gedit"},     {"Editor", "Listed"},
    };
    EXPECT_EQ(addAppChoices(running, {"Listed"}), (std::vector<RunningApp>{{"Files", "Nautilus"},
                                                                           {"firefox", "firefox"},
                                                                           {"gedit", "Gedit"},
                                                                           {"XTerm", "XTerm"}}));
    // When every running app is excluded the result is empty.
    EXPECT_TRUE(addAppChoices({{"tilvar", "tilvar"}, {"A", "a"}}, {"a"}).empty());
}

TEST(AppListEdits, DesktopEntriesNameTheirApplication) {
    const struct {
        const char* name;
        const char* text;
        const char* file;
        std::optional<std::string> id;
    } rows[] = {
        {"StartupWMClass wins",
         "[Desktop Entry]\nType=Application\nName=Files\nStartupWMClass=Nautilus\n",
         "org.gnome.Nautilus.desktop", "Nautilus"},
        {"else the file name", "[Desktop Entry]\nType=Application\nName=XTerm\n", "xterm.desktop",
         "xterm"},
        {"not an application entry", "[Desktop Entry]\nType=Link\nName=Web\nURL=x\n", "web.desktop",
         std::nullopt},
        {"no entry at all", "hello", "notes.desktop", std::nullopt},
        {"binary junk",
         "\x7f"
         "ELF\x01\x02",
         "a.out", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(appIDOfDesktopEntry(row.text, row.file), row.id);
    }
}

// appIDOfDesktopFile must read the file first, so a missing file, a folder and a valid entry
// padded past a size bound all give no id.
TEST(AppListEdits, DesktopFilesThatCannotBeEntriesAreSkipped) {
    testing::TempFolder temp;
    testing::writeText(temp / "gimp.desktop", "[Desktop Entry]\nType=Application\nName=GIMP\n");
    EXPECT_EQ(appIDOfDesktopFile(temp / "gimp.desktop"), "gimp");
    EXPECT_EQ(appIDOfDesktopFile(temp / "missing.desktop"), std::nullopt);
    EXPECT_EQ(appIDOfDesktopFile(temp.path()), std::nullopt);  // a folder
    testing::writeText(temp / "huge.desktop", "[Desktop Entry]\nType=Application\nName=Huge\n" +
                                                  std::string(2 * 1024 * 1024, '#'));
    EXPECT_EQ(appIDOfDesktopFile(temp / "huge.desktop"), std::nullopt);
}

}  // namespace
}  // namespace tilvar
