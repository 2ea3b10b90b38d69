#pragma once

// The edits of an ordered list of application ids that the Apps pane
// offers, and what its "Add App" menu and "Choose…" add.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilvar {

// tilvar's own application id (WM_CLASS), never offered for a list.
inline constexpr std::string_view kOwnAppID = "tilvar";

bool canMoveUp(std::size_t index, std::size_t size);
bool canMoveDown(std::size_t index, std::size_t size);
// The list with the entry at `index` swapped with the one before (after);
// unchanged at the ends and for an index beyond the list.
std::vector<std::string> movedUp(std::vector<std::string> ids, std::size_t index);
std::vector<std::string> movedDown(std::vector<std::string> ids, std::size_t index);
// The entry at `from` taken out and put back so that it ends up at `to`
// (a drag); unchanged for indexes beyond the list.
std::vector<std::string> moved(std::vector<std::string> ids, std::size_t from, std::size_t to);
// Where a dragged entry lands: `middles` are the rows' vertical middles in
// list order, `y` where it is dropped; the result is the index for moved().
std::size_t dragTarget(std::size_t from, const std::vector<int>& middles, int y);
// Every occurrence of `id` gone.
std::vector<std::string> removedAll(std::vector<std::string> ids, const std::string& id);
// `ids` appended in order, skipping those already listed (or given twice).
std::vector<std::string> withAppended(std::vector<std::string> ids,
                                      const std::vector<std::string>& added);

struct RunningApp {
    std::string name;
    std::string id;
    friend bool operator==(const RunningApp&, const RunningApp&) = default;
};
// The running applications "Add App" offers: not yet listed, never tilvar,
// each once, sorted by name without regard to letter case.
std::vector<RunningApp> addAppChoices(std::vector<RunningApp> running,
                                      const std::vector<std::string>& listed);

// The application id a desktop entry names: its StartupWMClass, else its
// file name without ".desktop"; absent for a file that is no application
// entry (or larger than any desktop entry is).
std::optional<std::string> appIDOfDesktopEntry(std::string_view text, const std::string& fileName);
std::optional<std::string> appIDOfDesktopFile(const std::filesystem::path& file);

}  // namespace tilvar
