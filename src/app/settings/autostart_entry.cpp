#include "app/settings/autostart_entry.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string_view>

#include "app/settings/atomic_file.h"

namespace tilvar {

namespace {

std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t\r";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool isPlain(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("/._+-").find(c) != std::string_view::npos;
}

// An Exec argument: quoted when it holds anything but plain characters, with
// the quoting escapes inside quotes, then the value escapes of the file
// format on top (so a backslash ends up doubled twice), and % doubled.
std::string execArgument(const std::string& argument) {
    bool plain = !argument.empty();
    for (char c : argument)
        plain = plain && isPlain(c);
    std::string quoted;
    if (plain) {
        quoted = argument;
    } else {
        quoted = "\"";
        for (char c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    }
    std::string value;
    for (char c : quoted) {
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

}  // namespace

std::string autostartEntryText(const std::string& executable) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=tilvar\n"
           "Comment=Arrange the windows of a display with one keystroke\n"
           "Exec=" +
           execArgument(executable) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool isAutostartEnabled(const std::filesystem::path& file) {
    // A folder opens as a stream too, and would read as an entry without Hidden.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    std::ifstream stream(file);
    if (!stream) return false;
    bool inMainGroup = false;
    for (std::string line; std::getline(stream, line);) {
        std::string_view text = trimmed(line);
        if (text.starts_with('[')) {
            inMainGroup = text == "[Desktop Entry]";
            continue;
        }
        auto equals = text.find('=');
        if (!inMainGroup || equals == std::string_view::npos) continue;
        if (trimmed(text.substr(0, equals)) == "Hidden" &&
            trimmed(text.substr(equals + 1)) == "true") {
            return false;
        }
    }
    return true;
}

WriteResult setAutostartEnabled(const AutostartEntry& entry, bool enabled) {
    if (enabled) return writeFileAtomically(entry.file, autostartEntryText(entry.executable), 0644);
    std::error_code error;
    std::filesystem::remove(entry.file, error);
    if (error) {
        return WriteResult::failure("Couldn't remove " + entry.file.string() + ": " +
                                    error.message());
    }
    return WriteResult::success();
}

}  // namespace tilvar
