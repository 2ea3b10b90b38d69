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
#include "app/settings/user_file.h"
#include "layout_engine/bounded_json.h"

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

// Reads the whole of a regular file; anything else is refused unopened (see
// user_file.h) and left where it is.
Reading readContents(const fs::path& file, std::string& contents) {
    UserFileRead read = readUserFile(file, kMaxFileSize);
    switch (read.outcome) {
        case UserFileRead::Outcome::read:
            contents = std::move(read.contents);
            return {Reading::Kind::object, {}, {}};
        case UserFileRead::Outcome::missing:
            return {Reading::Kind::missing, {}, {}};
        case UserFileRead::Outcome::refused:
            return {Reading::Kind::special, {}, std::move(read.problem)};
        case UserFileRead::Outcome::tooLarge:
        case UserFileRead::Outcome::failed:
            break;
    }
    return unusable(std::move(read.problem));
}

Reading read(const fs::path& file) {
    std::string contents;
    Reading reading = readContents(file, contents);
    if (reading.kind != Reading::Kind::object) return reading;

    BoundedJson parsed = parseBoundedJson(contents, kMaxDepth);
    if (parsed.outcome == BoundedJson::Outcome::tooDeep) return unusable("it is nested too deeply");
    if (parsed.outcome == BoundedJson::Outcome::invalid) return unusable("it is not valid JSON");
    json& values = parsed.value;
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

// Indented for people who edit the file by hand, unless that would make it
// too large to read back: then compact. Absent when even that is too large,
// so that a save never leaves a file the next start refuses. Text from other
// programs (application ids, for one) may not be valid UTF-8; it is written
// with replacement characters rather than refused.
std::optional<std::string> fileText(const json& document) {
    for (int indent : {2, -1}) {
        std::string text = document.dump(indent, ' ', false, json::error_handler_t::replace) + "\n";
        if (text.size() <= kMaxFileSize) return text;
    }
    return std::nullopt;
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

WriteResult JsonStore::setEntries(const std::string& key,
                                  const std::map<std::string, std::optional<json>>& changes) {
    if (!values_.contains(key)) values_[key] = json::object();
    json& object = values_[key];
    if (!object.is_object()) {
        object = json::object();
        unsaved_.insert(key);  // a value of another kind is replaced whole, on disk too
    }
    bool changed = false;
    for (const auto& [name, value] : changes) {
        auto held = object.find(name);
        const bool same = value ? held != object.end() && *held == *value : held == object.end();
        if (same) continue;
        if (value) {
            object[name] = *value;
        } else {
            object.erase(name);
        }
        unsavedEntries_[key].insert(name);
        changed = true;
    }
    if (!changed && !unsaved_.contains(key)) return saveUnsaved();
    return save();
}

WriteResult JsonStore::erase(const std::string& key) {
    if (!values_.contains(key) && !unsaved_.contains(key)) return WriteResult::success();
    values_.erase(key);
    unsaved_.insert(key);
    return save();
}

WriteResult JsonStore::saveUnsaved() {
    return hasUnsavedChanges() ? save() : WriteResult::success();
}

// Only what this process changed goes over what is on disk: whole keys, and
// single entries of an object whose other entries another instance may be
// changing at the same time.
void JsonStore::mergeUnsaved(json& document) const {
    for (const std::string& key : unsaved_) {
        auto it = values_.find(key);
        if (it == values_.end()) {
            document.erase(key);
        } else {
            document[key] = *it;
        }
    }
    for (const auto& [key, names] : unsavedEntries_) {
        if (unsaved_.contains(key)) continue;  // written whole above
        auto mine = values_.find(key);
        json& theirs = document[key];
        if (!theirs.is_object() || mine == values_.end() || !mine->is_object()) {
            theirs = mine == values_.end() ? json::object() : *mine;
            continue;
        }
        for (const std::string& name : names) {
            auto entry = mine->find(name);
            if (entry == mine->end()) {
                theirs.erase(name);
            } else {
                theirs[name] = *entry;
            }
        }
    }
}

WriteResult JsonStore::save() {
    if (access_ == Access::readOnly) {
        lastWriteError_ = "Not saved: " + file_.string() + " was opened only for reading";
        return WriteResult::failure(lastWriteError_);
    }
    const fs::path target = resolvedWriteTarget(file_);
    // The folder is made first, so that even the very first save is under
    // the lock: another instance's start clears leftover temporary files
    // under it and must not take this save's for one.
    makePrivateFolders(folderOf(target));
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
    mergeUnsaved(document);

    std::optional<std::string> text = fileText(document);
    if (!text) {
        lastWriteError_ = "Couldn't save " + file_.string() +
                          ": the settings would be larger than tilvar reads back (" +
                          std::to_string(kMaxFileSize / (1024 * 1024)) + " MiB)";
        return WriteResult::failure(lastWriteError_);
    }
    WriteResult result = writeFileAtomically(file_, *text);
    if (!result.ok()) {
        lastWriteError_ = result.error;
        return result;
    }
    values_ = std::move(document);
    unsaved_.clear();
    unsavedEntries_.clear();
    lastWriteError_.clear();
    return result;
}

}  // namespace tilvar
