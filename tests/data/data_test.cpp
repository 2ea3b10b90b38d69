// The bash completion and the man page against the program they describe, so
// a new command, option, layout or action cannot be left out of either.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layout_engine/layout_types.h"
#include "layout_engine/window_action.h"
#include "run_program.h"

namespace tilvar {
namespace {

using Words = std::set<std::string>;

// Runs the program and returns its standard output. When it exits non-zero, the test fails with
// the last argument and the error output.
std::string run(const std::vector<std::string>& argv) {
    testing::ProgramRun result = testing::runProgram(argv);
    EXPECT_EQ(result.status, 0) << argv.back() << "\n" << result.err;
    return result.out;
}

// The first word of each line of a section of CLI11's help ("Subcommands:",
// "Options:"), and for options each of its names ("-h,--help" gives both).
Words helpSection(const std::string& help, const std::string& title, bool options) {
    Words words;
    std::istringstream lines(help);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
        // Any non-empty line that does not start with a space is a heading. It decides whether the
        // indented lines after it belong to the wanted section.
        if (!line.empty() && line[0] != ' ') inside = line.starts_with(title);
        // Only lines indented by exactly two spaces start an entry, since deeper lines continue a
        // description. The length check makes sure index 2 exists.
        if (!inside || !line.starts_with("  ") || line.size() < 3 || line[2] == ' ') continue;
        // When no space follows the word, find returns npos. The length npos − 2 is still huge, so
        // substr takes the rest of the line.
        std::string first = line.substr(2, line.find(' ', 2) - 2);
        if (!options) {
            words.insert(first);
            continue;
        }
        std::istringstream names(first);
        // Only names starting with "--" are kept, so "-h,--help" adds just "--help".
        for (std::string name; std::getline(names, name, ',');)
            if (name.starts_with("--")) words.insert(name);
    }
    return words;
}

Words subcommands() {
    return helpSection(run({TILVAR_EXECUTABLE, "--help"}), "Subcommands:", false);
}

Words optionsOf(const std::string& command) {
    return helpSection(run({TILVAR_EXECUTABLE, command, "--help"}), "Options:", true);
}

Words layouts() {
    Words names;
    for (LayoutID id : allLayoutIDs)
        names.emplace(rawValue(id));
    return names;
}

Words actions() {
    Words names;
    for (WindowAction action : allWindowActions)
        names.emplace(rawValue(action));
    return names;
}

Words startingWith(const Words& words, const std::string& prefix) {
    Words found;
    std::copy_if(words.begin(), words.end(), std::inserter(found, found.end()),
                 [&](const std::string& word) { return word.starts_with(prefix); });
    return found;
}

// Set union, used to build expected completions such as the subcommands plus "--help" and
// "--version".
Words operator+(Words a, const Words& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// What the completion offers for a command line whose last word is being typed.
Words completions(const std::vector<std::string>& words) {
    // Sources the completion script, sets COMP_WORDS and sets COMP_CWORD to the last word, then
    // calls _tilvar and prints each reply on its own line. For example, {"tilvar", "ne"} gives
    // COMP_CWORD=1. The single quotes keep an empty word as its own element.
    std::string script = std::string("source '") + TILVAR_COMPLETION + "'; COMP_WORDS=(";
    for (const std::string& word : words)
        script += "'" + word + "' ";
    script += "); COMP_CWORD=" + std::to_string(words.size() - 1) +
              "; _tilvar; printf '%s\\n' \"${COMPREPLY[@]}\"";
    Words offered;
    // The --norc flag keeps the user's startup file from changing what is offered.
    std::istringstream lines(run({"/bin/bash", "--norc", "-c", script}));
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) offered.insert(line);
    return offered;
}

TEST(Completion, OffersWhatTheProgramTakes) {
    struct Case {
        std::vector<std::string> words;
        Words expected;
    } cases[] = {
        {{"tilvar", ""}, subcommands() + Words{"--help", "--version"}},
        {{"tilvar", "ne"}, startingWith(subcommands(), "ne")},
        {{"tilvar", "action", ""}, actions()},
        {{"tilvar", "action", "top"}, startingWith(actions(), "top")},
        {{"tilvar", "action", "leftHalf", ""}, optionsOf("action")},
        {{"tilvar", "layout", ""}, layouts()},
        {{"tilvar", "arrange", "--layout", ""}, layouts()},
        {{"tilvar", "arrange", "--dry-run", "--layout", "m"}, startingWith(layouts(), "m")},
        {{"tilvar", "status", "-"}, optionsOf("status")},
    };
    for (const Case& row : cases) {
        std::string line;
        for (const std::string& word : row.words)
            line += word + " ";
        SCOPED_TRACE(line);
        EXPECT_EQ(completions(row.words), row.expected);
    }
}

TEST(Completion, OffersEveryOptionOfEveryCommand) {
    for (const std::string& command : subcommands()) {
        SCOPED_TRACE(command);
        Words offered = completions({"tilvar", command, "--"});
        // The layout and action commands take a value first. Filling it with "x" makes "--"
        // complete options rather than values.
        if (command == "layout" || command == "action") {
            offered = completions({"tilvar", command, "x", "--"});
        }
        EXPECT_EQ(offered, optionsOf(command));
    }
}

std::string manPage() {
    std::ifstream stream(TILVAR_MAN_PAGE);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// "next-layout" as roff writes it, "next\-layout".
std::string roff(const std::string& word) {
    std::string escaped;
    for (char c : word)
        escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

// The text of one section (.SH NAME) of the page.
std::string section(const std::string& page, const std::string& name) {
    // A section starts at its heading line and runs to the next ".SH" or to the end of the page. A
    // missing section gives an empty string, so any search in it fails.
    auto start = page.find("\n.SH " + name + "\n");
    if (start == std::string::npos) return {};
    auto end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(ManPage, DescribesEveryCommandOptionLayoutAndAction) {
    std::string page = manPage();
    ASSERT_FALSE(page.empty()) << TILVAR_MAN_PAGE;
    std::string commands = section(page, "COMMANDS");
    for (const std::string& command : subcommands()) {
        SCOPED_TRACE(command);
        // Commands must be named in the COMMANDS section, while their options may appear anywhere
        // in the page.
        EXPECT_NE(commands.find(roff(command)), std::string::npos);
        for (const std::string& option : optionsOf(command))
            EXPECT_NE(page.find(roff(option)), std::string::npos) << option;
    }
    for (const std::string& layout : layouts())
        EXPECT_NE(section(page, "LAYOUTS").find(layout), std::string::npos) << layout;
    for (const std::string& action : actions())
        EXPECT_NE(section(page, "WINDOW ACTIONS").find(action), std::string::npos) << action;
    // Each of these sections must exist and have some text.
    for (const char* name : {"KEY BINDINGS", "FILES", "EXIT STATUS"})
        EXPECT_FALSE(section(page, name).empty()) << name;
}

}  // namespace
}  // namespace tilvar
