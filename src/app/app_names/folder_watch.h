#pragma once

// Tells whether anything changed in some folders since they were last
// watched, from inotify: asking costs one read of a descriptor, not a walk
// through the folders.

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tilvar {

class FolderWatch {
  public:
    FolderWatch();
    FolderWatch(FolderWatch&& other) noexcept;
    FolderWatch& operator=(FolderWatch&& other) noexcept;
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;
    ~FolderWatch();

    // False when the system offers no inotify (the caller must look itself).
    bool available() const { return fd_ >= 0; }
    // Watches `folders` and every folder below them, in place of what it
    // watched before. A folder that does not exist yet is watched for through
    // the nearest folder above it that does.
    void watch(const std::vector<std::filesystem::path>& folders);
    // Whether anything changed since watch(); also true once the kernel
    // dropped events.
    bool changed();

  private:
    void add(const std::filesystem::path& folder, std::optional<std::string> awaited);
    void close();

    int fd_ = -1;
    bool changed_ = false;
    // Each watch, with the name awaited in it when it stands in for a
    // folder still missing.
    std::map<int, std::optional<std::string>> watches_;
};

}  // namespace tilvar
