/*
 * Checks the JSON codecs for geometry and engine records. toJson writes ordered objects with a
 * fixed key order, or bare strings for layout and action names. Each decodeX returns a Decoded
 * that holds either a value or an error naming the path to the fault. Round trips go through
 * dumped text, so doubles, the largest window ids and optional fields must survive serialisation.
 * Tables pin the exact error wording, the patch decoder's override rules, and that no odd input
 * makes any decoder throw.
 */
#include "layout_engine/json_codecs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace tilvar {
namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

// Through text and back, as values travel between processes.
json reparsed(const json& j) {
    // Dumping and parsing again sends every number through its text form, so lost digits would
    // fail the comparison.
    return json::parse(j.dump());
}

TEST(JsonCodecs, GeometryRoundTripsThroughText) {
    // The smallest subnormal, the largest finite double, 1/3 and 0.1 + 0.2 round-trip only if
    // enough digits are printed. The negative width and negative x show that decodeRect accepts
    // any finite number.
    const Rect rects[] = {{0, 25, 1440, 875},
                          {-0.1, 1.0 / 3.0, -5, 1e300},
                          {5e-324, -0.0, std::numeric_limits<double>::max(), 0.1 + 0.2}};
    for (const Rect& r : rects) {
        const Decoded<Rect> back = decodeRect(reparsed(toJson(r)));
        // A Decoded is true on success; on failure, error holds the reason, which is printed here.
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.value, r);
    }
    EXPECT_EQ(decodeSize(reparsed(toJson(Size{480, 320.5}))).value, (Size{480, 320.5}));
    EXPECT_EQ(decodeInsets(reparsed(toJson(Insets{1, 2, 3, 4}))).value, (Insets{1, 2, 3, 4}));
    for (Axis axis : {Axis::horizontal, Axis::vertical})
        EXPECT_EQ(decodeAxis(reparsed(toJson(axis))).value, axis);
}

// Compared as ordered JSON, so the field order counts too.
TEST(JsonCodecs, KeyedFormsUseTheFieldNamesInTheirOrder) {
    EXPECT_EQ(toJson(Rect{1, 2, 3, 4}), ordered_json::parse(R"({"x":1,"y":2,"w":3,"h":4})"));
    EXPECT_EQ(toJson(Size{5, 6}), ordered_json::parse(R"({"w":5,"h":6})"));
    EXPECT_EQ(toJson(Insets{1, 2, 3, 4}),
              ordered_json::parse(R"({"top":1,"left":2,"bottom":3,"right":4})"));
    // An axis is an object whose single key names the case, with an empty object as its value.
    EXPECT_EQ(toJson(Axis::vertical), ordered_json::parse(R"({"vertical":{}})"));
    EXPECT_EQ(toJson(LayoutID::masterStack), "masterStack");
    EXPECT_EQ(toJson(WindowAction::bottomCenterSixth), "bottomCenterSixth");
    // The brace order is id, frame, minSize, isResizable, isFocused, matching the key order.
    EXPECT_EQ(toJson(WindowInfo{7, {1, 2, 3, 4}, Size{5, 6}, false, true}),
              ordered_json::parse(R"({"id": 7, "frame": {"x": 1, "y": 2, "w": 3, "h": 4},
                  "minSize": {"w": 5, "h": 6}, "isResizable": false, "isFocused": true})"));

    // Pins the default preferences: changing any default changes this expected text.
    const ordered_json preferences = toJson(LayoutPreferences{});
    EXPECT_EQ(preferences, ordered_json::parse(R"({
        "gap": 8, "outerPadding": {"top": 8, "left": 8, "bottom": 8, "right": 8},
        "masterRatio": 0.55, "focusedIsMaster": true, "maxWindows": 9,
        "centeredWidthFraction": 0.65, "ultrawideAspect": 2.0, "portraitAspect": 1.0,
        "targetCellAspect": 1.5, "minComfortableCell": {"w": 480, "h": 320},
        "ultrawideColumnMinWidth": 800})"));
}

TEST(JsonCodecs, FrameMapsGoByAscendingWindowID) {
    // The map orders ids numerically, so keys come out 9, 10, 100, 4294967295 rather than in
    // string order. 4294967295 is the largest 32-bit unsigned id.
    const std::map<WindowID, Rect> frames = {
        {10, {0, 0, 1, 1}}, {9, {0, 0, 2, 2}}, {4294967295u, {0, 0, 3, 3}}, {100, {0, 0, 4, 4}}};
    const ordered_json encoded = toJson(frames);
    std::vector<std::string> keys;
    for (const auto& [key, value] : encoded.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"9", "10", "100", "4294967295"}));

    // A default plan encodes as maximize, with no candidates and isFeasible true, and an empty
    // tooSmall is left out.
    LayoutPlan plan;
    plan.frames = frames;
    plan.unplaced = {3};
    EXPECT_EQ(toJson(plan), ordered_json::parse(R"({"layout": "maximize", "candidates": [],
        "frames": {"9": {"x": 0, "y": 0, "w": 2, "h": 2}, "10": {"x": 0, "y": 0, "w": 1, "h": 1},
                   "100": {"x": 0, "y": 0, "w": 4, "h": 4},
                   "4294967295": {"x": 0, "y": 0, "w": 3, "h": 3}},
        "unplaced": [3], "isFeasible": true})"));
}

TEST(JsonCodecs, EnginesRecordsRoundTrip) {
    // Every case in allLayoutIDs and allWindowActions must map to a name and back again.
    for (LayoutID id : allLayoutIDs)
        EXPECT_EQ(decodeLayoutID(toJson(id)).value, id);
    for (WindowAction a : allWindowActions)
        EXPECT_EQ(decodeWindowAction(toJson(a)).value, a);

    // Covers a missing minimum, the largest id, a negative origin, steps with zero aspects, and
    // steps with empty base and step but fractional aspects. The SizeSteps brace order is base,
    // step, decorations, minAspect, maxAspect.
    const WindowInfo windows[] = {
        {7, {1, 2, 3, 4}, std::nullopt, true, false},
        {4294967295u, {-1, -2, 30, 40}, Size{10, 20}, false, true},
        {8, {1, 2, 3, 4}, std::nullopt, true, false, SizeSteps{{10, 36}, {6, 13}, {2, 24}, 0, 0}},
        {9, {1, 2, 3, 4}, Size{1, 1}, true, false, SizeSteps{{}, {}, {0, 0}, 1.5, 1.75}}};
    for (const WindowInfo& w : windows)
        EXPECT_EQ(decodeWindowInfo(reparsed(toJson(w))).value, w);

    LayoutPreferences p;
    p.gap = 3.25;
    p.outerPadding = {1, 2, 3, 4};
    p.focusedIsMaster = false;
    // The codec does not judge values: a negative window limit and a fractional column width
    // round-trip unchanged.
    p.maxWindows = -3;
    p.minComfortableCell = {1, 2};
    p.ultrawideColumnMinWidth = 1.0 / 3.0;
    EXPECT_EQ(decodeLayoutPreferences(reparsed(toJson(p))).value, p);

    LayoutPlan plan;
    plan.layout = LayoutID::grid;
    plan.candidates = {LayoutID::grid, LayoutID::columns};
    plan.frames = {{2, {0, 0, 10, 10}}, {10, {10.5, 0, 10, 10}}};
    plan.unplaced = {4294967295u, 3};
    plan.isFeasible = false;
    const ordered_json encoded = toJson(plan);
    // Frame keys are decimal id strings, and the 10.5 coordinate stays fractional.
    EXPECT_EQ(encoded["frames"]["10"], toJson(Rect{10.5, 0, 10, 10}));
    EXPECT_EQ(decodeLayoutPlan(reparsed(encoded)).value, plan);
    EXPECT_FALSE(encoded.contains("tooSmall")) << "written only when a window got no size";
    plan.tooSmall = {5, 6};
    // Once non-empty, tooSmall is written as a plain array of ids and decodes back to the same
    // plan.
    EXPECT_EQ(toJson(plan)["tooSmall"], ordered_json::parse("[5, 6]"));
    EXPECT_EQ(decodeLayoutPlan(reparsed(toJson(plan))).value, plan);
}

// Inputs written before windows had size steps, and null for none, still read.
TEST(JsonCodecs, SizeStepsAreOptional) {
    // value is an optional, which is empty when decoding fails.
    const auto window = [](const char* text) { return decodeWindowInfo(json::parse(text)).value; };
    const auto plain = window(R"({"id": 1, "frame": {"x":0,"y":0,"w":1,"h":1}})");
    ASSERT_TRUE(plain);
    // A missing sizeSteps decodes to none, and encoding then leaves the key out instead of writing
    // null.
    EXPECT_FALSE(plain->sizeSteps);
    EXPECT_FALSE(toJson(*plain).contains("sizeSteps"));
    const auto nulled =
        window(R"({"id": 1, "frame": {"x":0,"y":0,"w":1,"h":1}, "sizeSteps": null})");
    ASSERT_TRUE(nulled);
    EXPECT_FALSE(nulled->sizeSteps);
    const auto partial = window(R"({"id": 1, "frame": {"x":0,"y":0,"w":1,"h":1},
                                     "sizeSteps": {"step": {"w": 6, "h": 13}}})");
    ASSERT_TRUE(partial);
    // Fields missing from sizeSteps default to zero sizes and zero aspects.
    EXPECT_EQ(partial->sizeSteps, (SizeSteps{{0, 0}, {6, 13}, {0, 0}, 0, 0}));
    EXPECT_EQ(toJson(SizeSteps{{10, 36}, {6, 13}, {2, 24}, 0, 1.5}),
              ordered_json::parse(R"({"base": {"w": 10, "h": 36}, "step": {"w": 6, "h": 13},
                  "decorations": {"w": 2, "h": 24}, "minAspect": 0, "maxAspect": 1.5})"));
}

TEST(JsonCodecs, AxisNeedsExactlyOneKnownKey) {
    // Only the two known keys count, and they are matched case-sensitively. Exactly one must be
    // present, while unrelated extra keys are ignored, as the next check shows.
    const std::string keyCount = "Invalid number of keys found, expected one.";
    EXPECT_EQ(decodeAxis(json::parse(R"({"vertical": {}})")).value, Axis::vertical);
    EXPECT_EQ(decodeAxis(json::parse(R"({"horizontal": {}, "other": 1})")).value, Axis::horizontal);
    for (const char* text : {R"({"horizontal": {}, "vertical": {}})", R"({})", R"({"other": {}})",
                             R"({"Vertical": {}})"}) {
        SCOPED_TRACE(text);
        const Decoded<Axis> axis = decodeAxis(json::parse(text));
        EXPECT_FALSE(axis);
        EXPECT_EQ(axis.error, keyCount);
    }
    // The value under the key must be an empty object, not just present.
    EXPECT_EQ(decodeAxis(json::parse(R"({"vertical": 1})")).error,
              "vertical: expected an empty object");
    EXPECT_EQ(decodeAxis(json::parse(R"("vertical")")).error, "expected an object");
}

TEST(JsonCodecs, ProblemsAreNamed) {
    json withNaN = toJson(Rect{1, 2, 3, 4});
    withNaN["w"] = std::nan("");
    json withInfinity = toJson(Size{1, 2});
    withInfinity["h"] = std::numeric_limits<double>::infinity();
    json preferencesWithoutGap = toJson(LayoutPreferences{});
    preferencesWithoutGap.erase("gap");
    json preferencesWithBadPadding = toJson(LayoutPreferences{});
    preferencesWithBadPadding["outerPadding"].erase("right");

    using Decode = std::function<std::string(const json&)>;
    // Wraps any decoder in a function that returns only its error text, so decoders of different
    // value types share one table.
    auto errorOf = [](auto decode) -> Decode {
        return [decode](const json& j) { return decode(j).error; };
    };
    // Each nesting level adds "name: " or "[index]: " in front of the message. NaN and infinity
    // fail as non-finite, and null fails as no number. Names are case-sensitive, and windows and
    // size steps reject unknown keys. Unknown names longer than 40 characters are cut to 40 plus
    // "...". Ids, tooSmall entries and frame keys must be whole numbers from 0 to 4294967295. Step
    // sizes and aspects must be at least 0.
    const struct Row {
        const char* name;
        Decode decode;
        json input;
        std::string error;
    } rows[] = {
        {"rect missing key", errorOf(decodeRect), json::parse(R"({"x":1,"y":2,"w":3})"),
         R"(missing key "h")"},
        {"rect wrong kind", errorOf(decodeRect), json::parse(R"({"x":1,"y":"2","w":3,"h":4})"),
         "y: expected a number"},
        {"rect not an object", errorOf(decodeRect), json::parse("[1,2,3,4]"), "expected an object"},
        {"rect NaN", errorOf(decodeRect), withNaN, "w: expected a finite number"},
        {"size infinity", errorOf(decodeSize), withInfinity, "h: expected a finite number"},
        {"insets null field", errorOf(decodeInsets),
         json::parse(R"({"top":1,"left":null,"bottom":3,"right":4})"), "left: expected a number"},
        {"preferences missing key", errorOf(decodeLayoutPreferences), preferencesWithoutGap,
         R"(missing key "gap")"},
        {"preferences nested", errorOf(decodeLayoutPreferences), preferencesWithBadPadding,
         R"(outerPadding: missing key "right")"},
        {"layout case", errorOf(decodeLayoutID), json("MasterStack"),
         R"(unknown layout "MasterStack")"},
        {"layout kind", errorOf(decodeLayoutID), json(3), "expected a layout name"},
        {"action case", errorOf(decodeWindowAction), json("LeftHalf"),
         R"(unknown action "LeftHalf")"},
        {"long text is cut", errorOf(decodeWindowAction), json(std::string(100, 'a')),
         "unknown action \"" + std::string(40, 'a') + "...\""},
        {"window without frame", errorOf(decodeWindowInfo), json::parse(R"({"id": 1})"),
         R"(missing key "frame")"},
        {"window id negative", errorOf(decodeWindowInfo),
         json::parse(R"({"id": -1, "frame": {"x":0,"y":0,"w":1,"h":1}})"),
         "id: expected a whole number from 0 to 4294967295"},
        {"window id too large", errorOf(decodeWindowInfo),
         json::parse(R"({"id": 4294967296, "frame": {"x":0,"y":0,"w":1,"h":1}})"),
         "id: expected a whole number from 0 to 4294967295"},
        {"window id fractional", errorOf(decodeWindowInfo),
         json::parse(R"({"id": 1.5, "frame": {"x":0,"y":0,"w":1,"h":1}})"),
         "id: expected a whole number from 0 to 4294967295"},
        {"window unknown key", errorOf(decodeWindowInfo),
         json::parse(R"({"id": 1, "frame": {"x":0,"y":0,"w":1,"h":1}, "isResizeable": false})"),
         R"(unknown key "isResizeable")"},
        {"window flag kind", errorOf(decodeWindowInfo),
         json::parse(R"({"id": 1, "frame": {"x":0,"y":0,"w":1,"h":1}, "isFocused": 1})"),
         "isFocused: expected true or false"},
        {"window min size", errorOf(decodeWindowInfo),
         json::parse(R"({"id": 1, "frame": {"x":0,"y":0,"w":1,"h":1}, "minSize": {"w": 1}})"),
         R"(minSize: missing key "h")"},
        {"window size steps kind", errorOf(decodeWindowInfo),
         json::parse(R"({"id": 1, "frame": {"x":0,"y":0,"w":1,"h":1}, "sizeSteps": 6})"),
         "sizeSteps: expected an object"},
        {"window negative step", errorOf(decodeWindowInfo),
         json::parse(R"({"id": 1, "frame": {"x":0,"y":0,"w":1,"h":1},
                         "sizeSteps": {"step": {"w": -6, "h": 13}}})"),
         "sizeSteps: step: expected lengths from 0"},
        {"window negative aspect", errorOf(decodeWindowInfo),
         json::parse(R"({"id": 1, "frame": {"x":0,"y":0,"w":1,"h":1},
                         "sizeSteps": {"maxAspect": -1}})"),
         "sizeSteps: maxAspect: expected a number from 0"},
        {"window size steps unknown key", errorOf(decodeWindowInfo),
         json::parse(R"({"id": 1, "frame": {"x":0,"y":0,"w":1,"h":1},
                         "sizeSteps": {"increment": {"w": 6, "h": 13}}})"),
         R"(sizeSteps: unknown key "increment")"},
        {"plan too small", errorOf(decodeLayoutPlan),
         json::parse(R"({"layout":"grid","candidates":[],"frames":{},"unplaced":[],
                         "isFeasible":true,"tooSmall":["1"]})"),
         "tooSmall: [0]: expected a whole number from 0 to 4294967295"},
        {"plan frame key", errorOf(decodeLayoutPlan),
         json::parse(R"({"layout":"grid","candidates":[],"frames":{"-1":{}},"unplaced":[],
                         "isFeasible":true})"),
         R"(frames: key "-1" is not a window id)"},
        {"plan candidate", errorOf(decodeLayoutPlan),
         json::parse(R"({"layout":"grid","candidates":["grid", "Grid"]})"),
         R"(candidates: [1]: unknown layout "Grid")"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The candidate row lacks frames yet reports its bad candidate, so fields are checked in
        // order and the first error is returned.
        EXPECT_EQ(row.decode(row.input), row.error);
    }
}

TEST(JsonCodecs, PreferencesPatchOverridesOnlyWhatItNames) {
    LayoutPreferences base;
    base.gap = 20;
    // The patch starts from base and replaces only the keys it names. 12.0 is accepted as the
    // whole number 12.
    const Decoded<LayoutPreferences> patched = decodeLayoutPreferencesPatch(
        json::parse(
            R"({"maxWindows": 12.0, "outerPadding": {"top":0,"left":1,"bottom":2,"right":3}})"),
        base);
    ASSERT_TRUE(patched) << patched.error;
    LayoutPreferences expected = base;
    expected.maxWindows = 12;
    expected.outerPadding = {0, 1, 2, 3};
    EXPECT_EQ(*patched.value, expected);
    // An empty patch returns base unchanged.
    EXPECT_EQ(decodeLayoutPreferencesPatch(json::object(), base).value, base);

    // This call passes no base. Unknown keys are rejected, so a misspelt name fails instead of
    // being silently ignored.
    EXPECT_EQ(decodeLayoutPreferencesPatch(json::parse(R"({"gapp": 1})")).error,
              R"(unknown key "gapp")");
    // Integer fields need a whole number within the 32-bit signed range, so 2.5 and 1e10 fail with
    // the same message.
    EXPECT_EQ(decodeLayoutPreferencesPatch(json::parse(R"({"maxWindows": 2.5})")).error,
              "maxWindows: expected a whole number from -2147483648 to 2147483647");
    EXPECT_EQ(decodeLayoutPreferencesPatch(json::parse(R"({"maxWindows": 1e10})")).error,
              "maxWindows: expected a whole number from -2147483648 to 2147483647");
}

// Whatever arrives, decoding answers with a value or a reason.
TEST(JsonCodecs, OddValuesNeverThrow) {
    // The inputs include null, binary data, NaN and the largest 64-bit unsigned integer. Each must
    // give a failed Decoded rather than an exception.
    const json oddValues[] = {json(),
                              json::array(),
                              json::object(),
                              json("text"),
                              json(-1),
                              json(1e308),
                              json::parse(R"([[[[{"x": [1]}]]]])"),
                              json::parse(R"({"x": {}, "y": [], "w": null})"),
                              json::binary({1, 2, 3}),
                              json(std::nan("")),
                              json(18446744073709551615u)};
    for (const json& value : oddValues) {
        // The replace handler keeps building the trace from throwing on text that is not valid
        // UTF-8.
        SCOPED_TRACE(value.dump(-1, ' ', false, json::error_handler_t::replace));
        EXPECT_NO_THROW({
            EXPECT_FALSE(decodeRect(value));
            EXPECT_FALSE(decodeSize(value));
            EXPECT_FALSE(decodeInsets(value));
            EXPECT_FALSE(decodeAxis(value));
            EXPECT_FALSE(decodeLayoutID(value));
            EXPECT_FALSE(decodeWindowAction(value));
            EXPECT_FALSE(decodeWindowInfo(value));
            EXPECT_FALSE(decodeLayoutPreferences(value));
            EXPECT_FALSE(decodeLayoutPlan(value));
            EXPECT_FALSE(decodeBool(value));
            (void)decodeLayoutPreferencesPatch(value);
            (void)decodeInt(value);
            (void)decodeNumber(value);
        });
    }
}

}  // namespace
}  // namespace tilvar
