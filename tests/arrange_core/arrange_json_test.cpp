// The arrange commands' names and JSON forms: what scripts, the control
// socket and --json answers read. Compared as ordered JSON, so the field
// order counts too.

#include "arrange_core/arrange_json.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arrange_core/arrange_vocabulary.h"

namespace tilvar {
namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;
using Action = ArrangeCoordinator::Action;
using Kind = Action::Kind;

// Every action kind has a name, but arrangeActionNamed resolves only the kinds that need no
// argument. "layout" also needs a layout name, which is why kArrangeActionNames lists just the
// other four, in this fixed order.
TEST(ArrangeVocabulary, ActionNamesReadBack) {
    const struct Row {
        Kind kind;
        const char* name;
    } rows[] = {{Kind::layout, "layout"},
                {Kind::arrange, "arrange"},
                {Kind::nextLayout, "nextLayout"},
                {Kind::previousLayout, "previousLayout"},
                {Kind::rotate, "rotate"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(actionName(row.kind), row.name);
        const auto named = arrangeActionNamed(row.name);
        if (row.kind == Kind::layout) {
            EXPECT_FALSE(named) << "a layout action needs its layout";
        } else {
            ASSERT_TRUE(named);
            EXPECT_EQ(named->kind, row.kind);
        }
    }
    std::vector<std::string_view> listed(kArrangeActionNames.begin(), kArrangeActionNames.end());
    EXPECT_EQ(listed,
              (std::vector<std::string_view>{"arrange", "nextLayout", "previousLayout", "rotate"}));
    // Names must match exactly: the empty string, a different case, a trailing space, a layout
    // name such as "grid" and "undo" are all rejected.
    for (const char* unknown : {"", "Arrange", "grid", "arrange ", "undo"})
        EXPECT_FALSE(arrangeActionNamed(unknown)) << unknown;
}

// Actions without arguments encode as a bare JSON string; a layout action encodes as an object
// with one "layout" key. Each row checks the encoding and that decoding the same text gives back
// an equal action.
TEST(ArrangeJson, ActionsAsScriptsWriteThem) {
    const struct Row {
        Action action;
        const char* text;
    } rows[] = {{Action::arrange(), R"("arrange")"},
                {Action::nextLayout(), R"("nextLayout")"},
                {Action::previousLayout(), R"("previousLayout")"},
                {Action::rotate(), R"("rotate")"},
                {Action::layout(LayoutID::bsp), R"({"layout": "bsp"})"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(toJson(row.action), ordered_json::parse(row.text));
        const Decoded<Action> back = decodeArrangeAction(json::parse(row.text));
        // Decoded converts to true on success; on failure its error text is printed with the
        // assertion.
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.value, row.action);
    }
}

// Shape errors share one message listing the accepted forms. When the input was a string, ", not"
// and the quoted string are appended; a number, or an object with an extra key, gets the bare
// message. Errors in the layout value itself are prefixed with "layout: ".
TEST(ArrangeJson, BadActionsAreNamed) {
    const std::string expected =
        R"(expected "arrange", "nextLayout", "previousLayout", "rotate" or {"layout": name})";
    const struct Row {
        const char* input;
        std::string error;
    } rows[] = {
        {R"("dance")", expected + R"(, not "dance")"},
        {R"("layout")", expected + R"(, not "layout")"},
        {R"(7)", expected},
        {R"({"layout": "grid", "rotation": 1})", expected},
        {R"({"layout": "tiles"})", R"(layout: unknown layout "tiles")"},
        {R"({"layout": 3})", "layout: expected a layout name"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.input);
        const Decoded<Action> action = decodeArrangeAction(json::parse(row.input));
        EXPECT_FALSE(action);
        EXPECT_EQ(action.error, row.error);
    }
}

TEST(ArrangeJson, OutcomesNameWhatHappenedFirst) {
    using Coordinator = ArrangeCoordinator;
    // The fields are set in order: display name, layout, 3 windows, 1 unplaced, mismatched IDs 4
    // and 12, not feasible, and window 12 stayed maximized.
    const Coordinator::Report report{"Main", LayoutID::columns, 3, 1, {4, 12}, false, {12}};
    Coordinator::Report kept = report;
    // keptInPlace changes the outcome tag from "arranged" to "notMoved"; the report is encoded the
    // same way apart from that flag.
    kept.keptInPlace = true;
    Coordinator::Report cramped = report;
    // The rows that leave tooSmall unset encode no tooSmall key. When it is set, its keys are
    // window IDs written as strings, with "5" before "7" whatever order they were added in.
    cramped.tooSmall = {{7, "XTerm"}, {5, "mpv"}};
    const struct Row {
        const char* name;
        ordered_json encoded;
        const char* text;
    } rows[] = {
        {"arranged", outcomeJson(Coordinator::Outcome(Coordinator::Arranged{report})),
         R"({"outcome": "arranged", "report": {"displayName": "Main", "layout": "columns",
             "windowCount": 3, "unplacedCount": 1, "mismatchedIDs": [4, 12],
             "isFeasible": false, "stayedMaximizedIDs": [12], "keptInPlace": false}})"},
        {"kept in place", outcomeJson(Coordinator::Outcome(Coordinator::Arranged{kept})),
         R"({"outcome": "notMoved", "report": {"displayName": "Main", "layout": "columns",
             "windowCount": 3, "unplacedCount": 1, "mismatchedIDs": [4, 12],
             "isFeasible": false, "stayedMaximizedIDs": [12], "keptInPlace": true}})"},
        {"too small", outcomeJson(Coordinator::Outcome(Coordinator::Arranged{cramped})),
         R"({"outcome": "arranged", "report": {"displayName": "Main", "layout": "columns",
             "windowCount": 3, "unplacedCount": 1, "mismatchedIDs": [4, 12],
             "isFeasible": false, "stayedMaximizedIDs": [12], "keptInPlace": false,
             "tooSmall": {"5": "mpv", "7": "XTerm"}}})"},
        {"nothing", outcomeJson(Coordinator::Outcome(Coordinator::NothingToArrange{"Side"})),
         R"({"outcome": "nothingToArrange", "displayName": "Side"})"},
        {"no display", outcomeJson(Coordinator::Outcome(Coordinator::NoDisplay{})),
         R"({"outcome": "noDisplay"})"},
        {"busy", outcomeJson(Coordinator::Outcome(Coordinator::Busy{})), R"({"outcome": "busy"})"},
        {"restored", outcomeJson(Coordinator::UndoResult(Coordinator::Restored{2})),
         R"({"outcome": "restored", "count": 2})"},
        {"nothing to undo", outcomeJson(Coordinator::UndoResult(Coordinator::NothingToUndo{})),
         R"({"outcome": "nothingToUndo"})"},
        {"busy undoing", outcomeJson(Coordinator::UndoResult(Coordinator::Busy{})),
         R"({"outcome": "busy"})"},
    };
    // ordered_json equality also compares key order, so each expected text fixes the field order
    // of the output.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.encoded, ordered_json::parse(row.text));
    }
    // outcomeName returns the same tag the JSON carries; the empty display name has no effect on
    // it.
    EXPECT_EQ(outcomeName(Coordinator::Outcome(Coordinator::NothingToArrange{})),
              "nothingToArrange");
    EXPECT_EQ(outcomeName(Coordinator::UndoResult(Coordinator::NothingToUndo{})), "nothingToUndo");
}

// A display snapshot encodes its id, its name and its visible frame as x, y, w, h, and decodes
// back to an equal value. Decoding without visibleFrame fails with an error that names the missing
// key.
TEST(ArrangeJson, DisplaysFramesAndPreviews) {
    const DisplaySnapshot display{"DP-1", "Main", {0, 25, 1920, 1055}};
    EXPECT_EQ(toJson(display), ordered_json::parse(R"({"id": "DP-1", "name": "Main",
        "visibleFrame": {"x": 0, "y": 25, "w": 1920, "h": 1055}})"));
    const Decoded<DisplaySnapshot> back = decodeDisplaySnapshot(json(toJson(display)));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, display);
    EXPECT_EQ(decodeDisplaySnapshot(json::parse(R"({"id": "DP-1", "name": "Main"})")).error,
              R"(missing key "visibleFrame")");

    // Frame maps are keyed by window ID in numeric order, so "9" comes before "10" even though
    // string order would reverse them. A read-back entry with no frame encodes as null.
    const FrameTargets targets = {{10, {1, 2, 3, 4}}, {9, {5, 6, 7, 8}}};
    EXPECT_EQ(framesJson(targets), ordered_json::parse(R"({"9": {"x": 5, "y": 6, "w": 7, "h": 8},
        "10": {"x": 1, "y": 2, "w": 3, "h": 4}})"));
    const FrameReadBack readBack = {{100, std::nullopt}, {20, Rect{1, 2, 3, 4}}};
    EXPECT_EQ(framesJson(readBack),
              ordered_json::parse(R"({"20": {"x": 1, "y": 2, "w": 3, "h": 4}, "100": null})"));

    // The preview's plan encodes layout, candidates, frames, unplaced and isFeasible; an empty
    // unplaced list shows as [] and isFeasible comes out true here. appNames is not part of the
    // encoding, and primaryID is null until it is set.
    ArrangeCoordinator::Preview preview;
    preview.display = display;
    preview.plan.layout = LayoutID::rows;
    preview.plan.candidates = {LayoutID::rows};
    preview.plan.frames = {{3, {0, 0, 10, 10}}};
    preview.windowIDs = {3};
    preview.appNames = {{3, "Editor"}};
    EXPECT_EQ(toJson(preview), ordered_json::parse(R"({"display": {"id": "DP-1", "name": "Main",
        "visibleFrame": {"x": 0, "y": 25, "w": 1920, "h": 1055}},
        "plan": {"layout": "rows", "candidates": ["rows"],
                 "frames": {"3": {"x": 0, "y": 0, "w": 10, "h": 10}}, "unplaced": [],
                 "isFeasible": true},
        "windowIDs": [3], "primaryID": null})"));
    preview.primaryID = 3;
    EXPECT_EQ(toJson(preview)["primaryID"], 3);
}

// Remembered-layout keys are plain strings in string order, so "DP-1#10" comes before "DP-1#3".
// Decoding round-trips the map. An unknown layout is reported with its quoted key in front, and
// any JSON that is not an object is rejected.
TEST(ArrangeJson, RememberedLayouts) {
    const ArrangeCoordinator::PreferredLayouts layouts = {{"DP-1#3", LayoutID::grid},
                                                          {"DP-1#10", LayoutID::bsp}};
    EXPECT_EQ(toJson(layouts), ordered_json::parse(R"({"DP-1#10": "bsp", "DP-1#3": "grid"})"));
    const auto back = decodePreferredLayouts(json(toJson(layouts)));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.value, layouts);
    EXPECT_EQ(decodePreferredLayouts(json::parse(R"({"DP-1#2": "tiles"})")).error,
              R"("DP-1#2": unknown layout "tiles")");
    EXPECT_EQ(decodePreferredLayouts(json::parse("[]")).error, "expected an object");
}

}  // namespace
}  // namespace tilvar
