#include "app/settings/json_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>

#include "app/settings/atomic_file.h"

namespace tilvar {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Our own file is a few kilobytes and three levels deep; anything far beyond
// that is not ours, and a very deep document would exhaust the stack when
// written back.
constexpr std::size_t kMaxFileSize = 16 * 1024 * 1024;
constexpr int kMaxDepth = 64;
// An owner opens the store once, before its event loop runs: it can wait
// for another process's save to end.
constexpr std::chrono::milliseconds kOpeningLockWait{2000};

// Serialises read-modify-write cycles between processes sharing the file. The
// lock is held only while a save runs, so a bounded wait is enough; the
// kernel drops it when a holder dies.
class FolderLock {
  public:
    FolderLock(const fs::path& folder, std::chrono::milliseconds wait)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;  // no folder yet: nothing to share
        const auto deadline = Clock::now() + wait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) return;  // cannot lock here: go on
            if (Clock::now() >= deadline) {
                busy_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);  // closing releases the lock
    }
    bool busy() const { return busy_; }

  private:
    int fd_;
    bool busy_ = false;
};

struct Reading {
    enum class Kind {
        missing,
        object,
        unusable,  // a file that is no settings: kept aside by an owner
        special,   // not a regular file: never opened, never moved
    } kind;
    json values;
    std::string problem;
};

Reading unusable(std::string problem) {
    return {Reading::Kind::unusable, {}, std::move(problem)};
}

const char* kindOfSpecialFile(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    return "a special file";
}

// Reads the whole of a regular file; anything else is refused before it is
// opened, since opening a FIFO waits for a writer and opening a device can
// have effects of its own.
Reading readContents(const fs::path& file, std::string& contents) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {  // follows links; a dangling one is missing
        if (errno == ENOENT || errno == ENOTDIR) return {Reading::Kind::missing, {}, {}};
        return unusable(std::strerror(errno));
    }
    if (S_ISDIR(info.st_mode)) return unusable("it is a folder");
    if (!S_ISREG(info.st_mode))
        return {
            Reading::Kind::special, {}, std::string("it is ") + kindOfSpecialFile(info.st_mode)};
    // Non-blocking and checked again once open: it may have been swapped for
    // a FIFO in between.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return unusable(std::strerror(errno));
    Reading result{Reading::Kind::object, {}, {}};
    if (::fstat(fd, &info) != 0) {
        result = unusable(std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        result = {
            Reading::Kind::special, {}, std::string("it is ") + kindOfSpecialFile(info.st_mode)};
    } else {
        char buffer[64 * 1024];
        while (true) {
            ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                result = unusable(std::strerror(errno));
                break;
            }
            if (got == 0) break;
            contents.append(buffer, static_cast<std::size_t>(got));
            if (contents.size() > kMaxFileSize) {
                result = unusable("the file is too large");
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

Reading read(const fs::path& file) {
    std::string contents;
    Reading reading = readContents(file, contents);
    if (reading.kind != Reading::Kind::object) return reading;

    bool tooDeep = false;
    auto limitDepth = [&](int depth, json::parse_event_t, json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    json values = json::parse(contents, limitDepth, /*allow_exceptions=*/false);
    if (tooDeep) return unusable("it is nested too deeply");
    if (values.is_discarded()) return unusable("it is not valid JSON");
    if (!values.is_object()) return unusable("it is not a JSON object");
    return {Reading::Kind::object, std::move(values), {}};
}

std::string utcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

// Renames an unusable file out of the way so that the next save cannot
// overwrite what the user may still want to recover.
std::optional<fs::path> keepAside(const fs::path& file) {
    const std::string stem = file.string() + ".corrupt-" + utcStamp();
    fs::path target = stem;
    std::error_code error;
    for (int n = 2; fs::exists(fs::symlink_status(target, error)); ++n) {
        target = stem + "-" + std::to_string(n);
    }
    fs::rename(file, target, error);
    if (error) return std::nullopt;
    return target;
}

// Leftovers of writers that were killed between creating and renaming their
// temporary file. Only called under the lock, so no save is running.
void removeStaleTemporaries(const fs::path& file) {
    std::error_code error;
    const std::string prefix = file.filename().string() + ".tmp-";
    for (const auto& entry : fs::directory_iterator(file.parent_path(), error)) {
        if (entry.path().filename().string().starts_with(prefix)) fs::remove(entry.path(), error);
    }
}

fs::path folderOf(const fs::path& file) {
    return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

}  // namespace

JsonStore::JsonStore(fs::path file, Access access) : file_(std::move(file)), access_(access) {
    Reading reading = read(file_);
    std::optional<fs::path> aside;
    if (access_ == Access::owner && reading.kind != Reading::Kind::special) {
        const fs::path target = resolvedWriteTarget(file_);
        FolderLock lock(folderOf(target), kOpeningLockWait);
        if (!lock.busy()) removeStaleTemporaries(target);
        if (reading.kind == Reading::Kind::unusable) {
            reading = read(file_);  // another instance may have saved a good one meanwhile
            if (reading.kind == Reading::Kind::unusable) aside = keepAside(target);
        }
    }
    opening_.problem = reading.problem;
    switch (reading.kind) {
        case Reading::Kind::missing:
            opening_.kind = Opening::Kind::missing;
            break;
        case Reading::Kind::object:
            opening_.kind = Opening::Kind::loaded;
            values_ = std::move(reading.values);
            break;
        case Reading::Kind::unusable:
            opening_.kind = aside ? Opening::Kind::keptAside : Opening::Kind::ignored;
            opening_.keptAsidePath = aside.value_or(fs::path());
            break;
        case Reading::Kind::special:
            opening_.kind = Opening::Kind::refused;
            break;
    }
}

const json* JsonStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

WriteResult JsonStore::set(const std::string& key, json value) {
    auto held = values_.find(key);
    if (held != values_.end() && *held == value && !unsaved_.contains(key))
        return WriteResult::success();
    values_[key] = std::move(value);
    unsaved_.insert(key);
    return save();
}

WriteResult JsonStore::erase(const std::string& key) {
    if (!values_.contains(key) && !unsaved_.contains(key)) return WriteResult::success();
    values_.erase(key);
    unsaved_.insert(key);
    return save();
}

WriteResult JsonStore::saveUnsaved() {
    return unsaved_.empty() ? WriteResult::success() : save();
}

WriteResult JsonStore::save() {
    if (access_ == Access::readOnly) {
        lastWriteError_ = "Not saved: " + file_.string() + " was opened only for reading";
        return WriteResult::failure(lastWriteError_);
    }
    const fs::path target = resolvedWriteTarget(file_);
    FolderLock lock(folderOf(target), kSaveLockWait);
    if (lock.busy()) {
        lastWriteError_ = "Couldn't save " + file_.string() + ": another program keeps it locked";
        return WriteResult::locked(lastWriteError_);
    }

    // Start from what is on disk now; if there is nothing usable there, from
    // everything this process knows.
    Reading reading = read(file_);
    if (reading.kind == Reading::Kind::special) {
        lastWriteError_ = "Couldn't save " + file_.string() + ": " + reading.problem +
                          ", not a regular file, and tilvar leaves it alone";
        return WriteResult::failure(lastWriteError_);
    }
    if (reading.kind == Reading::Kind::unusable) keepAside(target);
    json document = reading.kind == Reading::Kind::object ? std::move(reading.values) : values_;
    for (const std::string& key : unsaved_) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            document.erase(key);
        } else {
            document[key] = *it;
        }
    }

    // Text from other programs (application ids, for one) may not be valid
    // UTF-8; it is written with replacement characters rather than refused.
    std::string text = document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    WriteResult result = writeFileAtomically(file_, text);
    if (!result.ok()) {
        lastWriteError_ = result.error;
        return result;
    }
    values_ = std::move(document);
    unsaved_.clear();
    lastWriteError_.clear();
    return result;
}

}  // namespace tilvar
