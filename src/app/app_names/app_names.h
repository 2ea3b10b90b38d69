#pragma once

// Application display names and icons from the desktop entries in the
// applications/ folders of the XDG data folders. An application id (the
// class part of WM_CLASS) matches the entry whose StartupWMClass is the id
// (exactly, else letter case aside), else the entry whose file id, or the
// file id's last dotted part ("org.kde.dolphin"), is the id letter case aside. The entries
// are read once and again after one of those folders changed (inotify tells,
// so a lookup costs no walk through them).

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/app_names/desktop_entry.h"
#include "app/app_names/folder_watch.h"

namespace tilvar {

// A lookup of display names over one AppNames::fromEnvironment(), shared by
// its copies.
std::function<std::optional<std::string>(const std::string& appID)> environmentAppNames();

class AppNames {
  public:
    struct App {
        std::string name;
        std::string icon;  // may be empty
        friend bool operator==(const App&, const App&) = default;
    };

    // `dataFolders` in order of precedence (the user's first); `locales` as
    // localeKeys() gives them.
    AppNames(std::vector<std::filesystem::path> dataFolders, std::vector<std::string> locales);
    // $XDG_DATA_HOME (default ~/.local/share), then $XDG_DATA_DIRS (default
    // /usr/local/share:/usr/share); the locale of LC_ALL, LC_MESSAGES or LANG.
    static AppNames fromEnvironment();

    std::optional<App> find(const std::string& appID);
    // The entry's name; absent when no entry matches.
    std::optional<std::string> displayName(const std::string& appID);

  private:
    struct FolderStamp {
        std::filesystem::path path;
        std::optional<std::filesystem::file_time_type> modified;
        friend bool operator==(const FolderStamp&, const FolderStamp&) = default;
    };

    void refreshIfChanged();
    void load();
    std::vector<FolderStamp> stamps() const;

    std::vector<std::filesystem::path> dataFolders_;
    std::vector<std::string> locales_;
    // Without inotify, the folders' modification times are compared instead.
    FolderWatch watch_;
    std::vector<FolderStamp> loadedStamps_;
    bool loaded_ = false;
    // Entries by file id, the first folder's winning; and the lookups.
    std::map<std::string, DesktopEntry> entries_;
    std::map<std::string, std::string> byWMClass_, byLowerWMClass_, byLowerID_, byLowerLastPart_;
};

}  // namespace tilvar
