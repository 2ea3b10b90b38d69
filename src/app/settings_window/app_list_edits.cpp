/*
 * The list edits take the ids by value and return the edited copy, leaving it unchanged when the
 * edit does not apply. The list widget combines them: canMoveUp and canMoveDown gate the row
 * actions, the moved, removed and appended variants produce the list to write, and dragTarget maps
 * a drop height to an index for moved(). addAppChoices and the desktop-entry readers supply what
 * Add App offers.
 */
#include "app/settings_window/app_list_edits.h"

#include <QCollator>
#include <QString>
#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "app/app_names/desktop_entry.h"

namespace tilvar {
namespace {

// Desktop entries are a few kilobytes; anything far larger is no entry.
constexpr std::uintmax_t kMaxDesktopEntryBytes = 1024 * 1024;

}  // namespace

bool canMoveUp(std::size_t index, std::size_t size) {
    // index < size also rules out an index past the end, so movedUp never reads beyond the list.
    return index > 0 && index < size;
}

bool canMoveDown(std::size_t index, std::size_t size) {
    // Written as index + 1 < size so that a size of 0 cannot wrap around as size - 1 would.
    return index + 1 < size;
}

std::vector<std::string> movedUp(std::vector<std::string> ids, std::size_t index) {
    if (canMoveUp(index, ids.size())) std::swap(ids[index - 1], ids[index]);
    return ids;
}

std::vector<std::string> movedDown(std::vector<std::string> ids, std::size_t index) {
    if (canMoveDown(index, ids.size())) std::swap(ids[index], ids[index + 1]);
    return ids;
}

std::vector<std::string> moved(std::vector<std::string> ids, std::size_t from, std::size_t to) {
    // E.g. [a, b, c] from 0 to 2: the erase leaves [b, c], and inserting at 2 gives [b, c, a]; to
    // is at most size - 1, which is still a valid insert point after the erase.
    if (from >= ids.size() || to >= ids.size() || from == to) return ids;
    std::string id = std::move(ids[from]);
    ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(from));
    ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(to), std::move(id));
    return ids;
}

std::size_t dragTarget(std::size_t from, const std::vector<int>& middles, int y) {
    std::size_t above = 0;
    for (int middle : middles) {
        // Counts the rows whose middle lies strictly above the drop point.
        if (middle < y) ++above;
    }
    // The dragged row itself leaves its place first.
    if (above > from) --above;
    // Clamped to the last index; with no rows the result is 0, which moved() then ignores for an
    // empty list.
    return std::min(above, middles.empty() ? std::size_t{0} : middles.size() - 1);
}

std::vector<std::string> removedAll(std::vector<std::string> ids, const std::string& id) {
    std::erase(ids, id);
    return ids;
}

std::vector<std::string> withAppended(std::vector<std::string> ids,
                                      const std::vector<std::string>& added) {
    for (const std::string& id : added) {
        // A linear search per added id; a repeat within added is skipped because its first copy
        // was already pushed.
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

std::vector<RunningApp> addAppChoices(std::vector<RunningApp> running,
                                      const std::vector<std::string>& listed) {
    std::set<std::string> seen(listed.begin(), listed.end());
    seen.insert(std::string(kOwnAppID));
    std::erase_if(running, [&seen](const RunningApp& app) {
        // insert fails for an id already seen, so the first running instance of an id is kept and
        // later ones dropped; empty ids are dropped outright.
        return app.id.empty() || !seen.insert(app.id).second;
    });
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // stable_sort keeps apps with equal names in their running order.
    std::stable_sort(running.begin(), running.end(),
                     [&collator](const RunningApp& a, const RunningApp& b) {
                         return collator.compare(QString::fromStdString(a.name),
                                                 QString::fromStdString(b.name)) < 0;
                     });
    return running;
}

std::optional<std::string> appIDOfDesktopEntry(std::string_view text, const std::string& fileName) {
    std::string stem = fileName;
    // Strips the eight characters of ".desktop".
    if (stem.ends_with(".desktop")) stem.resize(stem.size() - 8);
    auto entry = parseDesktopEntry(text, stem, {});
    if (!entry) return std::nullopt;
    // A non-empty StartupWMClass takes precedence over the file name.
    if (entry->startupWMClass && !entry->startupWMClass->empty()) return *entry->startupWMClass;
    // A file named just ".desktop" leaves an empty stem and gives no id.
    if (stem.empty()) return std::nullopt;
    return stem;
}

std::optional<std::string> appIDOfDesktopFile(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // A file whose size cannot be read, or that is over 1 MiB, is rejected before reading.
    if (error || size > kMaxDesktopEntryBytes) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::ostringstream text;
    // Reads the whole file at once.
    text << stream.rdbuf();
    return appIDOfDesktopEntry(text.str(), file.filename().string());
}

}  // namespace tilvar
