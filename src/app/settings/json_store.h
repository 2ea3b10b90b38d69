#pragma once

// The settings file: one JSON object of named values, shared by the settings
// and the shortcut storage, so that each keeps the other's entries (and any
// entries a newer version wrote) when it saves its own.

#include <chrono>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/settings/write_result.h"

namespace tilvar {

class JsonStore {
  public:
    // Only the resident app, and a command that changes a setting, own the
    // file. Everything else reads it and leaves it exactly as it found it, so
    // that a look at the desktop never changes what the app finds at its start.
    enum class Access { readOnly, owner };

    // How the file was found when the store was opened.
    struct Opening {
        enum class Kind {
            missing,    // no file yet: every value is absent
            loaded,     // read and used
            keptAside,  // unreadable or corrupt: renamed to keptAsidePath, values absent
            ignored,    // unreadable or corrupt, left in place (read only, or the rename
                        // failed): values absent
            refused,    // not a regular file (a FIFO, a socket, a device): never opened,
                        // left alone, values absent
        };
        Kind kind = Kind::missing;
        std::filesystem::path keptAsidePath;
        std::string problem;  // why the file was not used, for the user: "it is not valid JSON"
    };

    // Reads `file` once; a symbolic link is read through to its target. Only
    // an owner writes anything here: it renames a file that cannot be used to
    // "<name>.corrupt-<UTC time>" beside it (beside the target of a link).
    explicit JsonStore(std::filesystem::path file, Access access = Access::owner);
    JsonStore(const JsonStore&) = delete;
    JsonStore& operator=(const JsonStore&) = delete;

    const std::filesystem::path& file() const { return file_; }
    const Opening& opening() const { return opening_; }
    Access access() const { return access_; }

    // The value under a top-level key, or nullptr.
    const nlohmann::json* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Change one top-level key in memory and save the file; a value equal to
    // the one held changes nothing and writes nothing. The save re-reads the
    // file first and replaces only the keys changed here, so another
    // instance's or a newer version's entries survive. After a failed save
    // the change stays in memory and goes to disk with the next successful
    // one. A read-only store never saves: its changes stay in memory and the
    // result says so.
    WriteResult set(const std::string& key, nlohmann::json value);
    WriteResult erase(const std::string& key);
    // Changes single entries of the object under `key`: each name gets its
    // value, or is removed when the value is absent. Like set(), but the save
    // replaces only these entries, so another instance's entries of the same
    // object survive (two residents remembering layouts for their displays).
    WriteResult setEntries(const std::string& key,
                           const std::map<std::string, std::optional<nlohmann::json>>& changes);
    // Saves the changes that have not reached the disk yet; success when there are none.
    WriteResult saveUnsaved();
    bool hasUnsavedChanges() const { return !unsaved_.empty() || !unsavedEntries_.empty(); }

    // The error of the last save, empty when it succeeded (or none was made).
    const std::string& lastWriteError() const { return lastWriteError_; }

    // How long a save waits for another process's save of the same file to
    // end. It runs on the app's event loop, so this is short: a save that
    // finds the file busy fails as `busy` and can be tried again.
    static constexpr std::chrono::milliseconds kSaveLockWait{5};

  private:
    WriteResult save();
    void mergeUnsaved(nlohmann::json& document) const;

    std::filesystem::path file_;
    Access access_;
    Opening opening_;
    nlohmann::json values_ = nlohmann::json::object();
    std::set<std::string> unsaved_;  // keys changed here and not yet on disk
    // Entries changed here and not yet on disk, by the key of their object.
    std::map<std::string, std::set<std::string>> unsavedEntries_;
    std::string lastWriteError_;
};

}  // namespace tilvar
