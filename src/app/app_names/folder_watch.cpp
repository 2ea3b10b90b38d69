/*
 * Keeps one inotify descriptor and a map from watch descriptor to an optional awaited name.
 * watch() drops every old watch, drains the queue, then watches each existing folder and every
 * folder below it; for a missing folder it watches the nearest existing ancestor for the name of
 * the next path part. changed() drains pending events without blocking and sets a flag that stays
 * true until the next watch(), so callers watch again after acting on a change.
 */
#include "app/app_names/folder_watch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace tilvar {
namespace {

namespace fs = std::filesystem;

// IN_ONLYDIR makes the watch fail on anything but a directory; IN_CLOSE_WRITE catches a file
// rewritten in place.
constexpr std::uint32_t folderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                       IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr std::uint32_t parentEvents = IN_CREATE | IN_MOVED_TO | IN_ONLYDIR;

}  // namespace

// Non-blocking so changed() can read until EAGAIN; on failure fd_ stays -1 and available() is
// false.
FolderWatch::FolderWatch() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}

FolderWatch::FolderWatch(FolderWatch&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      changed_(other.changed_),
      watches_(std::move(other.watches_)) {}

FolderWatch& FolderWatch::operator=(FolderWatch&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = std::exchange(other.fd_, -1);
        changed_ = other.changed_;
        watches_ = std::move(other.watches_);
    }
    return *this;
}

FolderWatch::~FolderWatch() {
    close();
}

void FolderWatch::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    watches_.clear();
}

void FolderWatch::add(const fs::path& folder, std::optional<std::string> awaited) {
    std::uint32_t mask = awaited ? parentEvents : folderEvents;
    int wd = inotify_add_watch(fd_, folder.c_str(), mask);
    // Unreadable or gone: nothing to tell about it.
    if (wd >= 0) watches_[wd] = std::move(awaited);
}

void FolderWatch::watch(const std::vector<fs::path>& folders) {
    if (fd_ < 0) return;
    for (const auto& [wd, awaited] : watches_)
        inotify_rm_watch(fd_, wd);
    watches_.clear();
    // Drains events queued for the old watches so they are not counted against the new set.
    changed();  // what came before this watch is known to the caller
    changed_ = false;
    for (const fs::path& folder : folders) {
        std::error_code error;
        if (fs::is_directory(folder, error)) {
            add(folder, std::nullopt);
            fs::recursive_directory_iterator it(
                folder, fs::directory_options::skip_permission_denied, error);
            // An entry that fails is skipped; a failed step of the walk ends it.
            for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
                if (it->is_directory(error)) add(it->path(), std::nullopt);
                error.clear();
            }
            continue;
        }
        // The nearest folder above that exists, awaiting the next part's name.
        fs::path missing = folder;
        // E.g. with /a existing and /a/b/c asked for, /a/b is no folder, so /a is watched awaiting
        // "b". A relative path without an existing parent gets no watch.
        while (missing.has_parent_path() && missing.parent_path() != missing) {
            fs::path parent = missing.parent_path();
            if (fs::is_directory(parent, error)) {
                add(parent, missing.filename().string());
                break;
            }
            missing = parent;
        }
    }
}

bool FolderWatch::changed() {
    if (fd_ < 0) return true;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        ssize_t length = ::read(fd_, buffer, sizeof buffer);
        if (length <= 0) break;  // EAGAIN: nothing more
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event;
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof(inotify_event);
            // Each record is a header followed by event.len bytes of NUL-padded name; len is 0 for
            // events about the watched folder itself.
            offset += ssize_t(sizeof(inotify_event) + event.len);
            // Overflow means events were lost, so a change is assumed.
            if (event.mask & IN_Q_OVERFLOW) {
                changed_ = true;
                continue;
            }
            if (event.mask & IN_IGNORED) continue;
            auto found = watches_.find(event.wd);
            if (found == watches_.end()) continue;
            const std::optional<std::string>& awaited = found->second;
            if (!awaited || (event.len > 0 && *awaited == name)) changed_ = true;
        }
    }
    return changed_;
}

}  // namespace tilvar
