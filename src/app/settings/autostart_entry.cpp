#include "app/settings/autostart_entry.h"

#include <unistd.h>

#include <functional>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/settings/atomic_file.h"
#include "app/settings/desktop_exec.h"
#include "app/settings/user_file.h"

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

// An entry is a few hundred bytes; a file far larger is none of ours.
constexpr std::size_t kMaxEntryBytes = 64 * 1024;
constexpr std::string_view kOwnMarker = "X-tilvar-Autostart=true";

// The entry's text: absent when there is none, or a failure that names the
// file when something else (a FIFO, a device, a folder) is in its place.
struct EntryRead {
    std::optional<std::string> text;
    std::optional<WriteResult> problem;
};

EntryRead readEntry(const std::filesystem::path& file) {
    UserFileRead read = readUserFile(file, kMaxEntryBytes);
    switch (read.outcome) {
        case UserFileRead::Outcome::read:
            return {std::move(read.contents), std::nullopt};
        case UserFileRead::Outcome::missing:
            return {};
        case UserFileRead::Outcome::refused:
            return {std::nullopt,
                    WriteResult::failure(file.string() + " is not an autostart entry: " +
                                         read.problem + ", and tilvar leaves it alone")};
        case UserFileRead::Outcome::tooLarge:
        case UserFileRead::Outcome::failed:
            break;
    }
    return {std::nullopt,
            WriteResult::failure("Couldn't read " + file.string() + ": " + read.problem)};
}

bool isHiddenKey(const std::optional<EntryKey>& entry) {
    return entry && entry->key == "Hidden" && entry->value == "true";
}

bool isEnabledText(std::string_view text) {
    bool inMainGroup = false;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        if (isHiddenKey(mainGroupKey(line, inMainGroup))) return false;
    }
    return true;
}

std::optional<ExecCommand> mainGroupExec(std::string_view text) {
    bool inMainGroup = false;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        auto entry = mainGroupKey(line, inMainGroup);
        if (entry && entry->key == "Exec") return parseExec(entry->value);
    }
    return std::nullopt;
}

// The text with every line of the main group dropped that `drop` picks.
std::string withoutMainGroupLines(std::string_view text,
                                  const std::function<bool(const std::optional<EntryKey>&)>& drop) {
    std::string kept;
    bool inMainGroup = false;
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        lineEnd = lineEnd == std::string_view::npos ? text.size() : lineEnd + 1;
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        std::string_view content = line.substr(0, line.find('\n'));
        if (!drop(mainGroupKey(content, inMainGroup))) kept += line;
        lineStart = lineEnd;
    }
    return kept;
}

// "Hidden=true" right under the main group's header, as desktops write it
// to switch an entry off; everything else stays.
std::string withHiddenKey(std::string_view text) {
    auto header = text.find("[Desktop Entry]");
    if (header == std::string_view::npos) return std::string(text) + "\nHidden=true\n";
    auto lineEnd = text.find('\n', header);
    if (lineEnd == std::string_view::npos) return std::string(text) + "\nHidden=true\n";
    return std::string(text.substr(0, lineEnd + 1)) + "Hidden=true\n" +
           std::string(text.substr(lineEnd + 1));
}

// The text tilvar wrote for `program`, now or before entries carried their
// marker: an entry nobody has changed since, which tilvar may remove whole.
bool isUntouchedEntry(std::string_view text) {
    auto command = mainGroupExec(text);
    if (!command || !command->rest.empty()) return false;
    const std::string written = autostartEntryText(command->program);
    const std::string marker = std::string(kOwnMarker) + "\n";
    std::string earlier = written;
    earlier.erase(earlier.find(marker), marker.size());
    return text == written || text == earlier;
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
           "X-GNOME-Autostart-enabled=true\n" +
           std::string(kOwnMarker) + "\n";
}

AutostartOwner autostartEntryOwner(std::string_view text) {
    bool inMainGroup = false;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        auto entry = mainGroupKey(line, inMainGroup);
        if (entry && entry->key == "X-tilvar-Autostart" && entry->value == "true")
            return AutostartOwner::tilvar;
    }
    auto command = mainGroupExec(text);
    if (command && fileName(command->program) == "tilvar") return AutostartOwner::tilvar;
    return AutostartOwner::other;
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
    EntryRead entry = readEntry(file);
    return entry.text && isEnabledText(*entry.text);
}

namespace {

WriteResult notOurs(const std::filesystem::path& file, std::string_view text) {
    auto command = mainGroupExec(text);
    const std::string starts = command ? "it starts " + command->program : "it starts no program";
    return WriteResult::failure(file.string() + " is not tilvar's own autostart entry (" + starts +
                                "), and tilvar leaves it as it is");
}

WriteResult enable(const AutostartEntry& entry, const std::string& text) {
    if (autostartEntryOwner(text) != AutostartOwner::tilvar) return notOurs(entry.file, text);
    // The user's own keys (a delay, a translation) stay; only the switch and
    // the program are tilvar's.
    std::string updated = withoutMainGroupLines(text, isHiddenKey);
    if (auto here = autostartTextStarting(updated, entry.executable)) updated = *here;
    if (updated == text) return WriteResult::success();
    return writeFileAtomically(entry.file, updated, 0644);
}

WriteResult disable(const AutostartEntry& entry, const std::string& text) {
    if (!isEnabledText(text)) return WriteResult::success();
    if (autostartEntryOwner(text) != AutostartOwner::tilvar) return notOurs(entry.file, text);
    if (!isUntouchedEntry(text)) return writeFileAtomically(entry.file, withHiddenKey(text), 0644);
    std::error_code error;
    std::filesystem::remove(entry.file, error);
    if (error) {
        return WriteResult::failure("Couldn't remove " + entry.file.string() + ": " +
                                    error.message());
    }
    return WriteResult::success();
}

}  // namespace

WriteResult setAutostartEnabled(const AutostartEntry& entry, bool enabled) {
    EntryRead existing = readEntry(entry.file);
    if (existing.problem) return *existing.problem;
    if (!existing.text) {
        if (!enabled) return WriteResult::success();
        return writeFileAtomically(entry.file, autostartEntryText(entry.executable), 0644);
    }
    return enabled ? enable(entry, *existing.text) : disable(entry, *existing.text);
}

WriteResult pointAutostartAtExecutable(const AutostartEntry& entry) {
    EntryRead existing = readEntry(entry.file);
    if (existing.problem) return *existing.problem;
    if (!existing.text) return WriteResult::success();  // launch at login is off
    if (autostartEntryOwner(*existing.text) != AutostartOwner::tilvar)
        return WriteResult::success();  // someone else's: not ours to follow
    auto updated = autostartTextStarting(*existing.text, entry.executable);
    if (!updated) return WriteResult::success();
    return writeFileAtomically(entry.file, *updated, 0644);
}

}  // namespace tilvar
