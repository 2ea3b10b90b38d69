/*
 * Checks the card's strings, all read from a Preview built by makePreview: the subtitle, the
 * accessible description of the thumbnail, per-window labels, and the primary-window names,
 * tooltips and actions. The primary window is mentioned only in Master + Stack and only when one
 * is set. When a window has no application name, it appears as "Window" or "window". Titles are
 * trimmed and cut by characters, not bytes.
 */
#include "app/menu/card_text.h"

#include <gtest/gtest.h>

#include "preview_fixture.h"

namespace tilvar {
namespace {

using testing::makePreview;

const Rect kScreen{0, 0, 1440, 900};

// The primary's name is added only when the layout is Master + Stack, a primary is set and it has
// a name; a missing name drops the part rather than printing a placeholder.
TEST(CardText, Subtitle) {
    struct Row {
        const char* name;
        Preview preview;
        std::string expected;
    } rows[] = {
        {"one window",
         makePreview("Built-in Display", kScreen, LayoutID::maximize, {{1, kScreen, "Safari"}}),
         "Built-in Display \u00b7 1 window \u00b7 Maximize"},
        {"master + stack with a named primary",
         makePreview("Built-in Display", kScreen, LayoutID::masterStack,
                     {{1, {}, "Mail"}, {2, {}, "Safari"}, {3, {}, "Notes"}}, 2),
         "Built-in Display \u00b7 3 windows \u00b7 Master + Stack \u00b7 Safari primary"},
        {"primary without a name",
         makePreview("DP-1", kScreen, LayoutID::masterStack,
                     {{1, {}, std::nullopt}, {2, {}, "Mail"}}, 1),
         "DP-1 \u00b7 2 windows \u00b7 Master + Stack"},
        {"no primary named outside master + stack",
         makePreview("DP-1", kScreen, LayoutID::columns, {{1, {}, "A"}, {2, {}, "B"}}, 1),
         "DP-1 \u00b7 2 windows \u00b7 Columns"},
        {"master + stack without a primary",
         makePreview("DP-1", kScreen, LayoutID::masterStack, {{1, {}, "A"}, {2, {}, "B"}}),
         "DP-1 \u00b7 2 windows \u00b7 Master + Stack"},
        {"no windows placed", makePreview("DP-1", kScreen, LayoutID::grid, {}),
         "DP-1 \u00b7 0 windows \u00b7 Grid"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(subtitle(row.preview), row.expected);
    }
}

// Windows are read top to bottom, then left to right. XTerm at (0, 0) comes before Firefox at
// (720, 0), and both come before Files at (0, 450), whatever their ids.
TEST(CardText, DescribeReadsTheThumbnailInReadingOrder) {
    struct Row {
        const char* name;
        Preview preview;
        std::string expected;
    } rows[] = {
        {"top right before bottom left",
         makePreview("DP-1", kScreen, LayoutID::grid,
                     {{1, {0, 450, 720, 450}, "Files"},
                      {2, {720, 0, 720, 450}, "Firefox"},
                      {3, {0, 0, 720, 450}, "XTerm"}}),
         "Grid layout preview. XTerm, Firefox, Files"},
        {"unnamed windows",
         makePreview("DP-1", kScreen, LayoutID::columns,
                     {{7, {0, 0, 720, 900}, std::nullopt}, {8, {720, 0, 720, 900}, "Mail"}}),
         "Columns layout preview. Window, Mail"},
        {"master + stack names the primary",
         makePreview("DP-1", kScreen, LayoutID::masterStack,
                     {{1, {0, 0, 800, 900}, "Mail"}, {2, {800, 0, 640, 900}, "Notes"}}, 1),
         "Master + Stack layout preview. Primary: Mail. Mail, Notes"},
        {"a primary without a name is a window",
         makePreview("DP-1", kScreen, LayoutID::masterStack,
                     {{1, {0, 0, 800, 900}, std::nullopt}, {2, {800, 0, 640, 900}, "Notes"}}, 1),
         "Master + Stack layout preview. Primary: window. Window, Notes"},
        {"the primary only in master + stack",
         makePreview("DP-1", kScreen, LayoutID::rows,
                     {{1, {0, 0, 1440, 450}, "Mail"}, {2, {0, 450, 1440, 450}, "Notes"}}, 1),
         "Rows layout preview. Mail, Notes"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(row.preview), row.expected);
    }
}

// A trimmed title that is blank or equal to the application name leaves the name alone. Otherwise
// the title is joined with an en dash and cut to forty characters followed by an ellipsis.
TEST(CardText, WindowLabelCutsLongTitles) {
    const std::string forty(40, 'x');
    std::string accented;
    for (int i = 0; i < 40; ++i)
        accented += "\u00e9";
    struct Row {
        const char* name;
        std::optional<std::string> app;
        std::string title;
        std::string expected;
    } rows[] = {
        {"title equal to the name", "XTerm", "XTerm", "XTerm"},
        {"no title", "XTerm", "", "XTerm"},
        {"blank title", "XTerm", " \t ", "XTerm"},
        {"trimmed, then equal to the name", "Files", "  Files\n", "Files"},
        {"name and title", "XTerm", "vim notes.txt", "XTerm \u2013 vim notes.txt"},
        {"forty characters stay whole", "XTerm", forty, "XTerm \u2013 " + forty},
        {"forty-one are cut to forty", "XTerm", forty + "y", "XTerm \u2013 " + forty + "\u2026"},
        // Characters, not bytes: forty accented letters are 80 bytes.
        {"characters, not bytes", "Files", accented + "\u00e9",
         "Files \u2013 " + accented + "\u2026"},
        {"no application name", std::nullopt, "Untitled", "Window \u2013 Untitled"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Preview preview =
            makePreview("DP-1", kScreen, LayoutID::maximize, {{5, kScreen, row.app, row.title}});
        EXPECT_EQ(windowLabel(5, preview), row.expected);
    }
}

// autoPrimaryName falls back to "active window" when the primary has no name or none is set.
// Tooltips use "this window" for nameless windows, while actions use "window". primaryActions
// lists every window in id order in Master + Stack and nothing in other layouts.
TEST(CardText, PrimaryNamesAndActions) {
    Preview named = makePreview("DP-1", kScreen, LayoutID::masterStack,
                                {{1, {}, "Mail"}, {2, {}, std::nullopt}}, 1);
    EXPECT_EQ(autoPrimaryName(named), "Mail");
    named.primaryID = 2;
    EXPECT_EQ(autoPrimaryName(named), "active window");
    named.primaryID.reset();
    EXPECT_EQ(autoPrimaryName(named), "active window");

    EXPECT_EQ(makePrimaryToolTip(named, 1), "Make Mail the primary window");
    EXPECT_EQ(makePrimaryToolTip(named, 2), "Make this window the primary window");
    using Actions = std::vector<std::pair<WindowID, std::string>>;
    EXPECT_EQ(primaryActions(named),
              (Actions{{1, "Make Mail primary"}, {2, "Make window primary"}}));
    named.plan.layout = LayoutID::grid;
    EXPECT_EQ(primaryActions(named), Actions{});
    EXPECT_EQ(arrangeAsName(LayoutID::masterStack), "Arrange as Master + Stack");
}

}  // namespace
}  // namespace tilvar
