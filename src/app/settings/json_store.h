#pragma once

// The settings file: one JSON object of named values, shared by the settings
// and the shortcut storage, so that each keeps the other's entries (and any
// entries a newer version wrote) when it saves its own.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "app/settings/write_result.h"

namespace tilvar {

class JsonStore {
  public:
    // How the file was found when the store was opened.
    struct Opening {
        enum class Kind {
            missing,    // no file yet: every value is absent
            loaded,     // read and used
            keptAside,  // unreadable or corrupt: renamed to keptAsidePath, values absent
            ignored,    // unreadable or corrupt and could not be renamed: left in place
        };
        Kind kind = Kind::missing;
        std::filesystem::path keptAsidePath;
        std::string problem;  // why the file was not used, for the user
    };

    // Reads `file` once. Nothing is written here, except that a file that
    // cannot be used is renamed to "<name>.corrupt-<UTC time>".
    explicit JsonStore(std::filesystem::path file);
    JsonStore(const JsonStore&) = delete;
    JsonStore& operator=(const JsonStore&) = delete;

    const std::filesystem::path& file() const { return file_; }
    const Opening& opening() const { return opening_; }

    // The value under a top-level key, or nullptr.
    const nlohmann::json* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Change one top-level key in memory and save the file. The save re-reads
    // the file first and replaces only the keys changed here, so another
    // instance's or a newer version's entries survive. After a failed save the
    // change stays in memory and goes to disk with the next successful one.
    WriteResult set(const std::string& key, nlohmann::json value);
    WriteResult erase(const std::string& key);

    // The error of the last save, empty when it succeeded (or none was made).
    const std::string& lastWriteError() const { return lastWriteError_; }

  private:
    WriteResult save();

    std::filesystem::path file_;
    Opening opening_;
    nlohmann::json values_ = nlohmann::json::object();
    std::set<std::string> unsaved_;  // keys changed here and not yet on disk
    std::string lastWriteError_;
};

}  // namespace tilvar
