#pragma once

// The Exec value of a desktop entry in both directions: a program written as
// its first argument, and the program read back from one. Two layers of
// escaping apply: the quoting rules of Exec, then the string escapes of the
// file format on top.

#include <optional>
#include <string>
#include <string_view>

namespace tilvar {

// `program` as an Exec argument, quoted when it holds anything but plain
// characters, ready to follow "Exec=".
std::string execArgument(const std::string& program);

struct ExecCommand {
    std::string program;  // the first argument, without quotes or escapes
    std::string rest;     // everything after it, as it stands in the file
};

// The program an Exec value (as it stands in the file) starts, and the
// arguments after it; absent for an empty value or an unclosed quote.
std::optional<ExecCommand> parseExec(std::string_view value);

}  // namespace tilvar
