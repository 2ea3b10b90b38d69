#include "app/settings/autostart_entry.h"

#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/settings/atomic_file.h"
#include "app/settings/desktop_exec.h"

namespace tilvar {

namespace {

std::string_view trimmed(std::string_view text) {
    const char* blanks = " \t\r";
    auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

struct EntryKey {
    std::string_view key;
    std::string_view value;
};

// The key and value of a line of the [Desktop Entry] group; absent for other
// lines. `inMainGroup` follows the group headers line by line.
std::optional<EntryKey> mainGroupKey(std::string_view line, bool& inMainGroup) {
    std::string_view text = trimmed(line);
    if (text.starts_with('[')) {
        inMainGroup = text == "[Desktop Entry]";
        return std::nullopt;
    }
    auto equals = text.find('=');
    if (!inMainGroup || equals == std::string_view::npos) return std::nullopt;
    return EntryKey{trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))};
}

std::optional<std::string> readText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    if (stream.bad()) return std::nullopt;
    return text.str();
}

bool isEnabledText(std::string_view text) {
    bool inMainGroup = false;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        auto entry = mainGroupKey(line, inMainGroup);
        if (entry && entry->key == "Hidden" && entry->value == "true") return false;
    }
    return true;
}

// "/usr/bin/tilvar" -> "tilvar"; a bare name is its own.
std::string_view fileName(std::string_view program) {
    auto slash = program.rfind('/');
    return slash == std::string_view::npos ? program : program.substr(slash + 1);
}

}  // namespace

std::string runningExecutable() {
    std::vector<char> buffer(4096);
    ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return "tilvar";
    std::string path(buffer.data(), static_cast<std::size_t>(length));
    // A package upgrade replaces the file under the running program; the new
    // one sits at the old path.
    constexpr std::string_view deleted = " (deleted)";
    if (path.ends_with(deleted)) path.resize(path.size() - deleted.size());
    return path.starts_with('/') ? path : "tilvar";
}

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

std::optional<std::string> autostartTextStarting(std::string_view text,
                                                 const std::string& executable) {
    if (!executable.starts_with('/') || !isEnabledText(text)) return std::nullopt;
    bool inMainGroup = false;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        auto entry = mainGroupKey(line, inMainGroup);
        if (entry && entry->key == "Exec") {
            auto command = parseExec(entry->value);
            // Another program (a wrapper, say) is the user's choice; only
            // tilvar from another place is moved to this one.
            if (!command || command->program == executable ||
                fileName(command->program) != fileName(executable)) {
                return std::nullopt;
            }
            // The line keeps its own ending (a \r of a file written on Windows).
            std::string_view ending = line.ends_with('\r') ? "\r" : "";
            return std::string(text.substr(0, lineStart)) + "Exec=" + execArgument(executable) +
                   command->rest + std::string(ending) + std::string(text.substr(lineEnd));
        }
        lineStart = lineEnd + 1;
    }
    return std::nullopt;
}

bool isAutostartEnabled(const std::filesystem::path& file) {
    // A folder opens as a stream too, and would read as an entry without Hidden.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return false;
    auto text = readText(file);
    return text && isEnabledText(*text);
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

WriteResult pointAutostartAtExecutable(const AutostartEntry& entry) {
    auto text = readText(entry.file);
    if (!text) return WriteResult::success();  // launch at login is off
    auto updated = autostartTextStarting(*text, entry.executable);
    if (!updated) return WriteResult::success();
    return writeFileAtomically(entry.file, *updated, 0644);
}

}  // namespace tilvar
