/*
 * Converts between a program path and the first argument of a desktop entry's Exec value. Writing
 * applies the Exec quoting first (quoted), then the file's string escapes (escapedForFile).
 * parseExec undoes them character by character: unescapedFromFile removes a file escape, and then,
 * inside quotes, a backslash keeps the next character literally.
 */
#include "app/settings/desktop_exec.h"

namespace tilvar {
namespace {

bool isPlain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._+-").find(c) != std::string_view::npos;
}

std::string quoted(const std::string& argument) {
    // An empty argument is never plain, so it is written as a pair of quotes rather than vanishing
    // from the command line.
    bool plain = !argument.empty();
    for (char c : argument)
        plain = plain && isPlain(c);
    if (plain) return argument;
    std::string text = "\"";
    for (char c : argument) {
        // Example: a$b becomes "a\$b" here, and escapedForFile then doubles that backslash when it
        // goes into the file.
        if (c == '"' || c == '`' || c == '$' || c == '\\') text += '\\';
        text += c;
    }
    return text + '"';
}

// The file format's string escapes; % is doubled too, as Exec reserves it for
// field codes.
std::string escapedForFile(std::string_view text) {
    std::string value;
    for (char c : text) {
        switch (c) {
            case '\\':
                value += "\\\\";
                break;
            case '\n':
                value += "\\n";
                break;
            case '\t':
                value += "\\t";
                break;
            case '\r':
                value += "\\r";
                break;
            case '%':
                value += "%%";
                break;
            default:
                value += c;
        }
    }
    return value;
}

// Undoes escapedForFile for one character at `value[i]`, advancing `i`.
char unescapedFromFile(std::string_view value, std::size_t& i) {
    char c = value[i++];
    if (c == '%' && i < value.size() && value[i] == '%') {
        ++i;
        return '%';
    }
    // A lone backslash at the end of the value is kept as itself; \s, which escapedForFile never
    // writes, still reads back as a space.
    if (c != '\\' || i == value.size()) return c;
    switch (char next = value[i++]) {
        case 's':
            return ' ';
        case 'n':
            return '\n';
        case 't':
            return '\t';
        case 'r':
            return '\r';
        default:
            return next;
    }
}

}  // namespace

std::string execArgument(const std::string& program) {
    return escapedForFile(quoted(program));
}

std::optional<ExecCommand> parseExec(std::string_view value) {
    std::size_t i = value.find_first_not_of(' ');
    if (i == std::string_view::npos) return std::nullopt;
    std::string program;
    if (value[i] != '"') {
        while (i < value.size() && value[i] != ' ')
            program += unescapedFromFile(value, i);
        // Unquoted, the program ends at the first space, and rest starts at that space (or is
        // empty at the end of the value).
        return ExecCommand{program, std::string(value.substr(i))};
    }
    ++i;
    while (i < value.size()) {
        char c = unescapedFromFile(value, i);
        if (c == '"') return ExecCommand{program, std::string(value.substr(i))};
        // Inside quotes a backslash keeps the next character as it is.
        if (c == '\\' && i < value.size()) c = unescapedFromFile(value, i);
        program += c;
    }
    return std::nullopt;
}

}  // namespace tilvar
