#include "app/settings/json_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "app/settings/atomic_file.h"

namespace tilvar {

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Our own file is a few kilobytes and three levels deep; anything far beyond
// that is not ours, and a very deep document would exhaust the stack when
// written back.
constexpr std::uintmax_t kMaxFileSize = 16 * 1024 * 1024;
constexpr int kMaxDepth = 64;

// Serialises read-modify-write cycles between processes sharing the file. The
// lock is held only while a save runs, so a bounded wait is enough; the
// kernel drops it when a holder dies.
class FolderLock {
  public:
    explicit FolderLock(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        if (fd_ < 0) return;  // no folder yet: nothing to share
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
            if (errno != EWOULDBLOCK && errno != EINTR) return;  // cannot lock here: go on
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        busy_ = true;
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
    enum class Kind { missing, object, unusable } kind;
    json values;
    std::string problem;
};

std::optional<std::string> readContents(const fs::path& file, std::string& problem) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    std::error_code error;
    auto size = fs::file_size(file, error);
    if (error) {
        problem = error.message();
        return std::nullopt;
    }
    if (size > kMaxFileSize) {
        problem = "the file is too large";
        return std::nullopt;
    }
    std::ostringstream contents;
    contents << stream.rdbuf();
    if (stream.bad()) {
        problem = "it could not be read";
        return std::nullopt;
    }
    return contents.str();
}

Reading read(const fs::path& file) {
    std::error_code error;
    auto status = fs::status(file, error);  // a dangling link counts as missing
    if (status.type() == fs::file_type::not_found) return {Reading::Kind::missing, {}, {}};
    if (error) return {Reading::Kind::unusable, {}, error.message()};
    std::string problem;
    auto contents = readContents(file, problem);
    if (!contents) return {Reading::Kind::unusable, {}, problem};

    bool tooDeep = false;
    auto limitDepth = [&](int depth, json::parse_event_t, json&) {
        if (depth > kMaxDepth) tooDeep = true;
        return !tooDeep;
    };
    json values = json::parse(*contents, limitDepth, /*allow_exceptions=*/false);
    if (tooDeep) return {Reading::Kind::unusable, {}, "it is nested too deeply"};
    if (values.is_discarded()) return {Reading::Kind::unusable, {}, "it is not valid JSON"};
    if (!values.is_object()) return {Reading::Kind::unusable, {}, "it is not a JSON object"};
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

JsonStore::JsonStore(fs::path file) : file_(std::move(file)) {
    const fs::path target = resolvedWriteTarget(file_);
    FolderLock lock(folderOf(target));
    if (!lock.busy()) removeStaleTemporaries(target);

    Reading reading = read(file_);
    switch (reading.kind) {
        case Reading::Kind::missing:
            opening_.kind = Opening::Kind::missing;
            break;
        case Reading::Kind::object:
            opening_.kind = Opening::Kind::loaded;
            values_ = std::move(reading.values);
            break;
        case Reading::Kind::unusable:
            opening_.problem = reading.problem;
            if (auto aside = keepAside(target)) {
                opening_.kind = Opening::Kind::keptAside;
                opening_.keptAsidePath = *aside;
            } else {
                opening_.kind = Opening::Kind::ignored;
            }
            break;
    }
}

const json* JsonStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

WriteResult JsonStore::set(const std::string& key, json value) {
    values_[key] = std::move(value);
    unsaved_.insert(key);
    return save();
}

WriteResult JsonStore::erase(const std::string& key) {
    values_.erase(key);
    unsaved_.insert(key);
    return save();
}

WriteResult JsonStore::save() {
    const fs::path target = resolvedWriteTarget(file_);
    FolderLock lock(folderOf(target));
    if (lock.busy()) {
        lastWriteError_ = "Couldn't save " + file_.string() + ": another program keeps it locked";
        return WriteResult::failure(lastWriteError_);
    }

    // Start from what is on disk now; if there is nothing usable there, from
    // everything this process knows.
    Reading reading = read(file_);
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
