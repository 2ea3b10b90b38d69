#pragma once

// Every command that runs something goes through here: to the tilvar running
// on $DISPLAY over its control socket, or, when none runs, once on its own
// through the same delegate. Either way the answer has one form
// (app/session/command_answer.h, plus "running") and is printed the same way.

#include <functional>
#include <iosfwd>
#include <nlohmann/json.hpp>

namespace tilvar {

// Carries `request` out and prints its answer: the message and the windows
// that didn't fit (or planned, for a dry run), or with `asJson` the answer as
// one line. Returns the exit status.
int relay(const nlohmann::json& request, bool asJson);
// The same with a printer of its own for the text form of the answer.
using AnswerPrinter = std::function<void(const nlohmann::json& answer, std::ostream& out)>;
int relay(const nlohmann::json& request, bool asJson, const AnswerPrinter& print);

// Asks the running app to carry out `request`, which only a running app can
// (open its menu, a window): without one, prints `notRunning` and returns
// "nothing to do". Returns the exit status: done once the app accepted it.
int relayToRunning(const nlohmann::json& request, const char* notRunning);

// The help paragraph of every command that acts on the display.
extern const char* const kResidentProcessNote;
// Said when a command ran once on its own because the app does not run.
extern const char* const kNotRunningNote;

}  // namespace tilvar
