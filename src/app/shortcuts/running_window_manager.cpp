/*
 * Finds a running window-arranging program by two lookups: the given application ids against a
 * fixed id table, then this user's processes under a proc-style root against a table of process
 * names. Processes are scanned in ascending numeric id. Each process's comm and cmdline yield
 * candidate names, and the first candidate found in the table decides. Reads are capped, and a
 * failed open gives empty text, so an unreadable process matches nothing.
 */
#include "app/shortcuts/running_window_manager.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <vector>

namespace tilvar {

namespace {

namespace fs = std::filesystem;

constexpr std::array<KnownWindowManager, 6> kApplications{{
    {"com.knollsoft.Rectangle", "Rectangle"},
    {"com.knollsoft.Hookshot", "Rectangle Pro"},
    {"com.divisiblebyzero.Spectacle", "Spectacle"},
    {"com.crowdcafe.windowmagnet", "Magnet"},
    {"com.manytricks.Moom", "Moom"},
    {"com.hegenberg.BetterSnapTool", "BetterSnapTool"},
}};

constexpr std::array<KnownWindowManager, 2> kProcesses{{
    {"winwrangler", "WinWrangler"},
    {"quicktile", "QuickTile"},
}};

std::optional<std::string_view> nameOf(std::span<const KnownWindowManager> table,
                                       std::string_view id) {
    for (const KnownWindowManager& entry : table) {
        if (entry.id == id) return entry.name;
    }
    return std::nullopt;
}

std::string readSmallFile(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::string text;
    constexpr std::size_t kLimit = 4096;  // argv can be huge; the first two words suffice
    text.resize(kLimit);
    stream.read(text.data(), kLimit);
    // gcount is what was actually read, so a short file shrinks the buffer to its length, and a
    // failed open leaves it empty.
    text.resize(static_cast<std::size_t>(stream.gcount()));
    return text;
}

// The text after the last slash, or all of it when there is none; "/usr/bin/python3" gives
// "python3".
std::string_view baseName(std::string_view path) {
    auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Scripts started through "/usr/bin/env python3" show the interpreter as the
// process name and the script as its first argument.
std::vector<std::string_view> candidateNames(std::string_view comm, std::string_view cmdline) {
    // cmdline is NUL-separated with argv[0] first. For example, comm "python3" with cmdline
    // "/usr/bin/python3\0/opt/quicktile\0" gives "python3", "python3", "quicktile". Without any
    // NUL, find returns npos, the whole text is argv[0], and no script is looked up.
    std::vector<std::string_view> names{comm};
    auto end = cmdline.find('\0');
    std::string_view first = cmdline.substr(0, end);
    names.push_back(baseName(first));
    if (baseName(first).starts_with("python") && end != std::string_view::npos) {
        std::string_view rest = cmdline.substr(end + 1);
        names.push_back(baseName(rest.substr(0, rest.find('\0'))));
    }
    return names;
}

// Keeps only entries whose whole name parses as a number, so entries like "self" are skipped. The
// error_code form makes a root that cannot be opened yield no ids, and sorting gives the
// process-id order the search uses.
std::vector<long> processIDs(const fs::path& procRoot) {
    std::vector<long> ids;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(procRoot, error)) {
        std::string name = entry.path().filename().string();
        long id = 0;
        auto [end, problem] = std::from_chars(name.data(), name.data() + name.size(), id);
        if (problem == std::errc() && end == name.data() + name.size()) ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Compares the folder owner with the real user id, so only this user's processes are examined.
bool ownedByUs(const fs::path& processFolder) {
    struct stat info {};
    return ::stat(processFolder.c_str(), &info) == 0 && info.st_uid == ::getuid();
}

std::optional<std::string> runningProcess(const fs::path& procRoot) {
    for (long id : processIDs(procRoot)) {
        const fs::path folder = procRoot / std::to_string(id);
        if (!ownedByUs(folder)) continue;
        std::string comm = readSmallFile(folder / "comm");
        // comm ends in a newline, which would make the exact comparison in nameOf fail.
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        const std::string cmdline = readSmallFile(folder / "cmdline");
        for (std::string_view candidate : candidateNames(comm, cmdline)) {
            if (auto name = nameOf(kProcesses, candidate)) return std::string(*name);
        }
    }
    return std::nullopt;
}

}  // namespace

std::span<const KnownWindowManager> knownWindowManagers() {
    return kApplications;
}

std::span<const KnownWindowManager> knownWindowManagerProcesses() {
    return kProcesses;
}

// A known application id wins over any process: the first known id in the caller's order returns
// at once, and procRoot is read only when none matches.
std::optional<std::string> runningWindowManager(std::span<const std::string> applicationIDs,
                                                const fs::path& procRoot) {
    for (const std::string& id : applicationIDs) {
        if (auto name = nameOf(kApplications, id)) return std::string(*name);
    }
    return runningProcess(procRoot);
}

}  // namespace tilvar
