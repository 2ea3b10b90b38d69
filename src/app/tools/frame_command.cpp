/*
 * Adds the frame subcommand, which reads JSON requests line by line and answers each with the
 * rectangle a window action would give the window. answerFrameRequest decodes a request with a
 * RequestReader, starts from the standard engine and overrides its settings with any optional
 * keys, then either moves between two display areas or computes a frame within one area.
 * answerJsonLines runs the line loop and the output, and the CLI callback stores the exit status
 * in the shared result.
 */
#include "app/tools/frame_command.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "app/cli/json_lines.h"
#include "layout_engine/request_reader.h"
#include "layout_engine/window_action_engine.h"

namespace tilvar {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

namespace {

const char* const kFrameDescription =
    "Compute where a window action puts a window (JSON Lines in and out)";

const char* const kFrameFooter = R"(Request (one per line):
  {"action": "leftHalf", "window": Rect, "area": Rect, "repeatCount": 0, "gap": 8,
   "outerPadding": 8, "sizeStep": 32, "almostMaximizeFraction": 0.9,
   "minimumSize": {"w": 320, "h": 220}}
  Rect           {"x": 0, "y": 0, "w": 1440, "h": 900}
  "action"       leftHalf, rightHalf, centerHalf, topHalf, bottomHalf, topLeft, topRight,
                 bottomLeft, bottomRight, firstThird, centerThird, lastThird, firstTwoThirds,
                 centerTwoThirds, lastTwoThirds, firstFourth, secondFourth, thirdFourth,
                 lastFourth, firstThreeFourths, lastThreeFourths, topLeftSixth, topCenterSixth,
                 topRightSixth, bottomLeftSixth, bottomCenterSixth, bottomRightSixth, maximize,
                 almostMaximize, maximizeHeight, larger, smaller, center, moveLeft, moveRight,
                 moveUp, moveDown, restore, nextDisplay, previousDisplay
  "window"       the window's current frame
  "area"         the usable area of its display
  "from", "to"   for nextDisplay and previousDisplay in place of "area": the usable areas of
                 the display the window is on and of the target display
  "repeatCount"  how often the action was repeated just before (0 for a first press)
  "outerPadding" a number for all four sides, or {"top","left","bottom","right"}
  Only "action", "window" and "area" (or "from" and "to") are required; the values above
  are the defaults of the others.

Answer (one line per request):
  the target Rect, or null where the action has none (restore, and the display moves
  without "from" and "to")
  {"error": "line N: ..."} for a line that cannot be answered; the other lines still are,
  and the exit status is then 1

Example:
  $ echo '{"action": "leftHalf", "window": {"x": 300, "y": 200, "w": 800, "h": 600}, "area": {"x": 0, "y": 0, "w": 1440, "h": 900}}' | tilvar frame
  {"x":8,"y":8,"w":708,"h":884}
)";

constexpr double kDefaultGap = 8;
constexpr double kDefaultOuterPadding = 8;

// Accepts 8 as Insets::all(8) or an object passed to decodeInsets; anything else, such as a
// string, fails with a message.
Decoded<Insets> decodePadding(const json& j) {
    if (j.is_number()) {
        Decoded<double> all = decodeNumber(j);
        if (!all) return Decoded<Insets>::failure(all.error);
        return {Insets::all(*all.value), {}};
    }
    if (j.is_object()) return decodeInsets(j);
    return Decoded<Insets>::failure("expected a number or an object");
}

bool movesBetweenDisplays(WindowAction action) {
    return action == WindowAction::nextDisplay || action == WindowAction::previousDisplay;
}

}  // namespace

Decoded<ordered_json> answerFrameRequest(const json& request) {
    RequestReader reader(request);
    const std::optional<WindowAction> action = reader.required("action", decodeWindowAction);
    const std::optional<Rect> window = reader.required("window", decodeRect);
    // The engine is built before the optional keys are read, so each omitted key keeps the
    // engine's own value, e.g. sizeStep.
    WindowActionEngine engine = WindowActionEngine::standard(kDefaultGap, kDefaultOuterPadding);
    const int repeatCount = reader.optional("repeatCount", decodeInt, 0);
    engine.gap = reader.optional("gap", decodeNumber, engine.gap);
    engine.outerPadding = reader.optional("outerPadding", decodePadding, engine.outerPadding);
    engine.sizeStep = reader.optional("sizeStep", decodeNumber, engine.sizeStep);
    engine.almostMaximizeFraction =
        reader.optional("almostMaximizeFraction", decodeNumber, engine.almostMaximizeFraction);
    engine.minimumSize = reader.optional("minimumSize", decodeSize, engine.minimumSize);

    // The two-display form needs nextDisplay or previousDisplay plus "from" or "to"; with only one
    // of them present, the other is still required and its absence fails the line.
    const bool betweenDisplays =
        action && movesBetweenDisplays(*action) && (reader.has("from") || reader.has("to"));
    std::optional<Rect> area, from, to;
    if (betweenDisplays) {
        from = reader.required("from", decodeRect);
        to = reader.required("to", decodeRect);
    } else {
        area = reader.required("area", decodeRect);
    }
    reader.rejectUnaskedKeys();
    // Every required value passes through reader.ok() before the dereferences below.
    if (!reader.ok()) return Decoded<ordered_json>::failure(reader.error());

    // The two-display frame is always written as a rectangle, never as null.
    if (betweenDisplays) return {toJson(engine.frame(*window, *from, *to)), {}};
    const std::optional<Rect> frame = engine.frame(*action, *window, *area, repeatCount);
    // An absent frame, as for restore, is written as JSON null, not as an error.
    return {frame ? toJson(*frame) : ordered_json(nullptr), {}};
}

int runFrame(std::istream& in, std::ostream& out) {
    return answerJsonLines(in, out, answerFrameRequest);
}

void addFrameCommand(CLI::App& app, CommandResult& result) {
    CLI::App* frame = app.add_subcommand("frame", kFrameDescription);
    // The request help is followed by describeLimits for an empty argument, after a newline.
    frame->footer(std::string(kFrameFooter) + "\n" + describeLimits({}));
    // The callback captures result by reference, so result must outlive the parse that runs it.
    frame->callback([&result] { result.exitStatus = runFrame(std::cin, std::cout); });
}

}  // namespace tilvar
