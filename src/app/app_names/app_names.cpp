/*
 * Maps an application id to the display name and icon of a desktop entry. load() walks each data
 * folder's applications/ tree in precedence order and parses one file per file id. It then builds
 * four lookup maps from the entries that are not hidden, and find() tries those maps in a fixed
 * order. Before every lookup, refreshIfChanged() reloads everything when the folder watch reports
 * a change. Without inotify, it reloads when the folders' modification times differ from those of
 * the last load. environmentAppNames wraps one shared instance in a callable.
 */
#include "app/app_names/app_names.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <system_error>

namespace tilvar {
namespace {

namespace fs = std::filesystem;

// Larger files are no desktop entries; reading them would only cost time.
constexpr std::uintmax_t largestEntry = 256 * 1024;

// Lowers bytewise; the unsigned char cast keeps tolower defined for bytes above 127.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable reads as empty, which the callers treat as absent.
    return value != nullptr ? value : "";
}

std::vector<fs::path> splitFolders(const std::string& list) {
    std::vector<fs::path> folders;
    std::stringstream stream(list);
    std::string part;
    // "/a::b:/c" yields /a and /c: empty parts and relative parts are dropped.
    while (std::getline(stream, part, ':')) {
        // Relative paths are invalid in these lists and ignored.
        if (!part.empty() && part.front() == '/') folders.emplace_back(part);
    }
    return folders;
}

std::optional<std::string> readSmallFile(const fs::path& path) {
    std::error_code error;
    auto size = fs::file_size(path, error);
    // A file whose size cannot be read, or that is larger than 256 KiB, is skipped; the load as a
    // whole goes on.
    if (error || size > largestEntry) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// "kde4/kate.desktop" below applications/ is the file id "kde4-kate".
std::string fileID(const fs::path& relative) {
    // The path ends in ".desktop" because entryFiles only lists such files. generic_string
    // separates with '/', so the replace gives the same id on every platform.
    std::string id = relative.generic_string();
    id.erase(id.size() - std::string_view(".desktop").size());
    std::replace(id.begin(), id.end(), '/', '-');
    return id;
}

// The .desktop files below `folder`, sorted, so the result never depends on
// the order the file system lists them in.
std::vector<fs::path> entryFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // The error overloads make a missing or unreadable folder give an empty list. A failure
    // partway through ends the walk with what it has found so far.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                        error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::path& path = it->path();
        if (path.extension() == ".desktop" && it->is_regular_file(error)) files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

AppNames::AppNames(std::vector<fs::path> dataFolders, std::vector<std::string> locales)
    : dataFolders_(std::move(dataFolders)), locales_(std::move(locales)) {}

AppNames AppNames::fromEnvironment() {
    std::vector<fs::path> folders;
    std::string dataHome = environment("XDG_DATA_HOME");
    // An unset or relative XDG_DATA_HOME falls back to HOME/.local/share; with neither set, the
    // user's folder is left out. An empty XDG_DATA_DIRS takes the system default.
    if (!dataHome.empty() && dataHome.front() == '/') {
        folders.emplace_back(dataHome);
    } else if (std::string home = environment("HOME"); !home.empty()) {
        folders.push_back(fs::path(home) / ".local/share");
    }
    std::string dataDirs = environment("XDG_DATA_DIRS");
    auto system = splitFolders(dataDirs.empty() ? "/usr/local/share:/usr/share" : dataDirs);
    folders.insert(folders.end(), system.begin(), system.end());
    // The first non-empty of the three counts; e.g. "de_DE.UTF-8" gives the keys de_DE and de.
    std::string locale = environment("LC_ALL");
    if (locale.empty()) locale = environment("LC_MESSAGES");
    if (locale.empty()) locale = environment("LANG");
    return AppNames(std::move(folders), localeKeys(locale));
}

std::optional<AppNames::App> AppNames::find(const std::string& appID) {
    refreshIfChanged();
    const std::string* id = nullptr;
    // The first index that holds the key decides. E.g. "Dolphin" matches no class and no file id,
    // so its lowered form "dolphin" is found by the last part of "org.kde.dolphin".
    for (const auto* index : {&byWMClass_, &byLowerWMClass_, &byLowerID_, &byLowerLastPart_}) {
        const std::string key = index == &byWMClass_ ? appID : lower(appID);
        auto found = index->find(key);
        if (found != index->end()) {
            id = &found->second;
            break;
        }
    }
    // An empty id never matches.
    if (id == nullptr || appID.empty()) return std::nullopt;
    // load() fills the indexes only with ids it also put into entries_, so at() finds the entry.
    const DesktopEntry& entry = entries_.at(*id);
    return App{entry.name, entry.icon};
}

std::optional<std::string> AppNames::displayName(const std::string& appID) {
    auto app = find(appID);
    return app ? std::optional(app->name) : std::nullopt;
}

std::vector<AppNames::FolderStamp> AppNames::stamps() const {
    // Each applications/ folder and every folder below it: adding, removing
    // or replacing an entry changes its folder's modification time.
    std::vector<FolderStamp> result;
    for (const fs::path& data : dataFolders_) {
        const fs::path folder = data / "applications";
        std::error_code error;
        auto modified = fs::last_write_time(folder, error);
        // A folder whose time cannot be read still gets a stamp, with no time. This way a folder
        // that appears or vanishes also changes the list.
        result.push_back({folder, error ? std::nullopt : std::optional(modified)});
        if (error) continue;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                            error);
        for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
            if (!it->is_directory(error)) continue;
            auto time = fs::last_write_time(it->path(), error);
            result.push_back({it->path(), error ? std::nullopt : std::optional(time)});
            // The error is cleared so that one unreadable subfolder does not end the walk at the
            // loop condition.
            error.clear();
        }
    }
    return result;
}

void AppNames::refreshIfChanged() {
    // The first call loads in either branch, because loaded_ is still false.
    if (watch_.available()) {
        if (loaded_ && !watch_.changed()) return;
        // Watched before reading: a change meanwhile is read next time.
        std::vector<fs::path> folders;
        for (const fs::path& data : dataFolders_)
            folders.push_back(data / "applications");
        watch_.watch(folders);
        load();
        return;
    }
    auto now = stamps();
    // The whole list is compared, so a changed time, or a folder added or gone, anywhere reloads
    // everything.
    if (loaded_ && now == loadedStamps_) return;
    loadedStamps_ = std::move(now);
    load();
}

void AppNames::load() {
    // Set first, so that a load that finds no entries still counts and is not repeated until
    // something changes.
    loaded_ = true;
    entries_.clear();
    byWMClass_.clear();
    byLowerWMClass_.clear();
    byLowerID_.clear();
    byLowerLastPart_.clear();
    std::vector<std::string> precedence;
    for (const fs::path& data : dataFolders_) {
        const fs::path folder = data / "applications";
        for (const fs::path& file : entryFiles(folder)) {
            std::string id = fileID(file.lexically_relative(folder));
            // An earlier folder's entry of the same id wins, even a hidden one.
            if (entries_.count(id) != 0) continue;
            auto text = readSmallFile(file);
            if (!text) continue;
            auto entry = parseDesktopEntry(*text, id, locales_);
            if (!entry) continue;
            // `precedence` keeps the order of folder and then sorted path, which entries_, sorted
            // by id, loses.
            precedence.push_back(id);
            entries_.emplace(std::move(id), std::move(*entry));
        }
    }
    // Several entries may claim one class; the first in precedence wins.
    for (const std::string& id : precedence) {
        const DesktopEntry& entry = entries_.at(id);
        if (entry.isHidden) continue;
        if (entry.startupWMClass) {
            // emplace leaves an existing key alone, which is how the first entry in precedence
            // keeps a class.
            byWMClass_.emplace(*entry.startupWMClass, id);
            byLowerWMClass_.emplace(lower(*entry.startupWMClass), id);
        }
        byLowerID_.emplace(lower(id), id);
        // "org.kde.dolphin" for the class "dolphin".
        if (auto dot = id.rfind('.'); dot != std::string::npos && dot + 1 < id.size()) {
            byLowerLastPart_.emplace(lower(id.substr(dot + 1)), id);
        }
    }
}

std::function<std::optional<std::string>(const std::string& appID)> environmentAppNames() {
    // The shared_ptr lets every copy of the returned function use one cache and one watch.
    auto names = std::make_shared<AppNames>(AppNames::fromEnvironment());
    return [names](const std::string& appID) { return names->displayName(appID); };
}

}  // namespace tilvar
