#include "app/settings/json_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/settings_file_report.h"
#include "child_within.h"
#include "growth_factor.h"
#include "read_only_folder.h"
#include "temp_folder.h"

namespace tilvar {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::inChildWithin;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

json fileContents(const fs::path& file) {
    return json::parse(readText(file), nullptr, /*allow_exceptions=*/false);
}

std::vector<fs::path> filesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(prefix)) found.push_back(entry.path());
    }
    return found;
}

// What identifies one version of a file: every save writes a new file and
// renames it into place.
struct FileIdentity {
    ino_t inode = 0;
    std::int64_t modified = 0;
    bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const fs::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return {};
    return {info.st_ino, std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

// Holds the lock that saves of files in `folder` take, as another process's
// save does while it runs.
class HeldFolderLock {
  public:
    explicit HeldFolderLock(const fs::path& folder)
        : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        EXPECT_EQ(::flock(fd_, LOCK_EX | LOCK_NB), 0);
    }
    HeldFolderLock(const HeldFolderLock&) = delete;
    HeldFolderLock& operator=(const HeldFolderLock&) = delete;
    ~HeldFolderLock() { ::close(fd_); }

  private:
    int fd_;
};

class JsonStoreTest : public ::testing::Test {
  protected:
    TempFolder temp;
    fs::path folder = temp / "tilvar";
    fs::path file = folder / "settings.json";
};

TEST_F(JsonStoreTest, MissingFileGivesEmptyStoreAndCreatesNothingUntilASave) {
    JsonStore store(file);
    EXPECT_EQ(store.opening().kind, JsonStore::Opening::Kind::missing);
    EXPECT_FALSE(store.contains("gap"));
    EXPECT_FALSE(fs::exists(folder));

    ASSERT_TRUE(store.set("gap", 4).ok());
    EXPECT_EQ(fileContents(file), json({{"gap", 4}}));
}

TEST_F(JsonStoreTest, KeysItDoesNotKnowSurviveASave) {
    writeText(file, R"({"fromNewerVersion": {"nested": [1, "two", null]}, "gap": 3})");
    JsonStore store(file);
    ASSERT_EQ(store.opening().kind, JsonStore::Opening::Kind::loaded);

    ASSERT_TRUE(store.set("gap", 5).ok());
    EXPECT_EQ(fileContents(file),
              json::parse(R"({"fromNewerVersion": {"nested": [1, "two", null]}, "gap": 5})"));
}

// Two instances (two displays of one user) share the file: each save replaces
// only its own keys, so neither undoes the other's changes.
TEST_F(JsonStoreTest, SavesOfTwoInstancesDoNotUndoEachOther) {
    JsonStore first(file);
    JsonStore second(file);
    ASSERT_TRUE(first.set("a", 1).ok());
    ASSERT_TRUE(second.set("b", 2).ok());
    ASSERT_TRUE(first.set("a", 3).ok());
    ASSERT_TRUE(second.erase("missing").ok());
    EXPECT_EQ(fileContents(file), json({{"a", 3}, {"b", 2}}));
}

TEST_F(JsonStoreTest, UnusableFileIsKeptAsideAndDefaultsApply) {
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    struct Case {
        const char* name;
        std::string contents;
    } cases[] = {
        {"not JSON", R"({"gap": 4,)"},
        {"empty", ""},
        {"an array", "[1, 2]"},
        {"a text", R"("gap")"},
        {"nested far too deeply", R"({"a": )" + deep + "}"},
        {"binary", std::string("\0\xff\xfe{", 4)},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TempFolder rowTemp;
        fs::path rowFile = rowTemp / "settings.json";
        writeText(rowFile, row.contents);

        JsonStore store(rowFile);
        EXPECT_EQ(store.opening().kind, JsonStore::Opening::Kind::keptAside);
        EXPECT_FALSE(store.opening().problem.empty());
        EXPECT_FALSE(store.contains("gap"));
        EXPECT_FALSE(fs::exists(rowFile));
        auto aside = filesStartingWith(rowTemp.path(), "settings.json.corrupt-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0], store.opening().keptAsidePath);
        EXPECT_EQ(readText(aside[0]), row.contents);

        // The next save starts afresh and leaves the kept copy alone.
        ASSERT_TRUE(store.set("gap", 6).ok());
        EXPECT_EQ(fileContents(rowFile), json({{"gap", 6}}));
        EXPECT_EQ(readText(aside[0]), row.contents);
    }
}

// `tilvar status`, `windows` and a one-shot `arrange` read the settings too;
// the resident app started later must still find the file as the user left it.
TEST_F(JsonStoreTest, ReadOnlyOpeningLeavesAnUnusableFileWhereItIs) {
    struct Case {
        const char* name;
        std::string contents;
    } cases[] = {
        {"not JSON", R"({"gap": 4,)"},
        {"an array", "[1, 2]"},
        {"empty", ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TempFolder rowTemp;
        fs::path rowFile = rowTemp / "settings.json";
        writeText(rowFile, row.contents);
        writeText(rowTemp / "settings.json.tmp-abc123", "left by a killed writer");

        JsonStore store(rowFile, JsonStore::Access::readOnly);
        EXPECT_EQ(store.opening().kind, JsonStore::Opening::Kind::ignored);
        EXPECT_FALSE(store.opening().problem.empty());
        EXPECT_FALSE(store.contains("gap"));
        WriteResult refused = store.set("gap", 5);
        EXPECT_FALSE(refused.ok());
        EXPECT_EQ(*store.find("gap"), 5) << "the value holds in memory";

        EXPECT_EQ(readText(rowFile), row.contents);
        EXPECT_TRUE(filesStartingWith(rowTemp.path(), "settings.json.corrupt-").empty());
        EXPECT_EQ(filesStartingWith(rowTemp.path(), "settings.json.tmp-").size(), 1u);

        // The owner that opens it next keeps it aside, as ever.
        JsonStore owner(rowFile, JsonStore::Access::owner);
        EXPECT_EQ(owner.opening().kind, JsonStore::Opening::Kind::keptAside);
        EXPECT_EQ(readText(owner.opening().keptAsidePath), row.contents);
    }
}

// A FIFO in place of the file once hung every command that read the
// settings; a device or socket there is no settings file either.
TEST_F(JsonStoreTest, FileThatIsNotRegularIsRefusedUnopenedAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* kind;
    } cases[] = {
        {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"socket",
         [](const fs::path& p) {
             int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, p.c_str(), sizeof address.sun_path - 1);
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         "a socket"},
        {"link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         "a device"},
    };
    for (const Case& row : cases) {
        for (auto access : {JsonStore::Access::readOnly, JsonStore::Access::owner}) {
            SCOPED_TRACE(std::string(row.name) +
                         (access == JsonStore::Access::owner ? ", owner" : ", read only"));
            TempFolder rowTemp;
            fs::path rowFile = rowTemp / "settings.json";
            row.make(rowFile);
            const auto before = fs::symlink_status(rowFile).type();

            std::string problem = inChildWithin(5, [&]() -> std::string {
                JsonStore store(rowFile, access);
                if (store.opening().kind != JsonStore::Opening::Kind::refused) return "not refused";
                if (store.opening().problem != std::string("it is ") + row.kind)
                    return "problem: " + store.opening().problem;
                WriteResult save = store.set("gap", 3);
                if (save.ok()) return "a save replaced it";
                if (access == JsonStore::Access::owner &&
                    save.error.find(rowFile.string()) == std::string::npos)
                    return "save error: " + save.error;
                return {};
            });
            EXPECT_EQ(problem, "");
            EXPECT_EQ(fs::symlink_status(rowFile).type(), before);
            EXPECT_TRUE(filesStartingWith(rowTemp.path(), "settings.json.corrupt-").empty());
        }
    }
}

TEST_F(JsonStoreTest, ReportNamesTheFileWhatBecameOfItAndThatDefaultsApply) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        JsonStore::Access access;
        std::vector<std::string> says;  // empty: nothing to report
    } cases[] = {
        {"good", [](const fs::path& p) { writeText(p, "{}"); }, JsonStore::Access::owner, {}},
        {"missing", [](const fs::path&) {}, JsonStore::Access::owner, {}},
        {"corrupt, opened by the app",
         [](const fs::path& p) { writeText(p, "{"); },
         JsonStore::Access::owner,
         {"it is not valid JSON", "It was moved to ", ".corrupt-", "default settings"}},
        {"corrupt, read by a command",
         [](const fs::path& p) { writeText(p, "[]"); },
         JsonStore::Access::readOnly,
         {"it is not a JSON object", "left as it is", "default settings"}},
        {"a FIFO",
         [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); },
         JsonStore::Access::owner,
         {"it is a FIFO", "left alone", "default settings"}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TempFolder rowTemp;
        fs::path rowFile = rowTemp / "settings.json";
        row.make(rowFile);
        JsonStore store(rowFile, row.access);
        auto report = settingsFileReport(store);
        if (row.says.empty()) {
            EXPECT_EQ(report, std::nullopt);
            continue;
        }
        ASSERT_TRUE(report.has_value());
        EXPECT_EQ(report->rfind("The settings file " + rowFile.string() + " ", 0), 0u) << *report;
        for (const std::string& part : row.says)
            EXPECT_NE(report->find(part), std::string::npos) << *report;
        if (store.opening().kind == JsonStore::Opening::Kind::keptAside) {
            EXPECT_NE(report->find(store.opening().keptAsidePath.string()), std::string::npos);
        }
    }
}

TEST_F(JsonStoreTest, SameValueAgainWritesNothing) {
    JsonStore store(file);
    ASSERT_TRUE(store.set("gap", 4).ok());
    ASSERT_TRUE(store.set("layouts", json{{"DP-1#2", "grid"}}).ok());
    const FileIdentity written = identityOf(file);

    EXPECT_TRUE(store.set("gap", 4.0).ok());
    EXPECT_TRUE(store.set("layouts", json{{"DP-1#2", "grid"}}).ok());
    EXPECT_TRUE(store.erase("never there").ok());
    EXPECT_TRUE(store.saveUnsaved().ok());
    EXPECT_EQ(identityOf(file), written);

    ASSERT_TRUE(store.set("gap", 5).ok());
    EXPECT_NE(identityOf(file), written);
}

// Saves run on the app's event loop: one that finds another process saving
// gives up at once, says it was only busy, and goes out with a later save.
TEST_F(JsonStoreTest, SaveThatFindsTheFileLockedFailsAsBusyAndGoesOutLater) {
    JsonStore store(file);
    ASSERT_TRUE(store.set("gap", 1).ok());
    {
        HeldFolderLock otherSave(folder);
        WriteResult locked = store.set("gap", 2);
        EXPECT_FALSE(locked.ok());
        EXPECT_TRUE(locked.busy);
        EXPECT_NE(locked.error.find("locked"), std::string::npos) << locked.error;
        EXPECT_TRUE(store.hasUnsavedChanges());
        EXPECT_EQ(fileContents(file), json({{"gap", 1}}));
    }
    EXPECT_TRUE(store.saveUnsaved().ok());
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(fileContents(file), json({{"gap", 2}}));
}

TEST_F(JsonStoreTest, SecondCorruptFileDoesNotReplaceTheFirstKeptCopy) {
    writeText(file, "first {");
    JsonStore first(file);
    writeText(file, "second {");
    JsonStore second(file);
    auto aside = filesStartingWith(folder, "settings.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(readText(aside[0]), readText(aside[1]));
}

// A folder is no settings file either: it is refused like a FIFO and left
// where it is, with everything in it (it was once moved aside).
TEST_F(JsonStoreTest, FolderInPlaceOfTheFileIsRefusedAndLeftAlone) {
    fs::create_directories(file);
    writeText(file / "inside", "mine");
    JsonStore store(file);
    EXPECT_EQ(store.opening().kind, JsonStore::Opening::Kind::refused);
    EXPECT_EQ(store.opening().problem, "it is a folder");
    WriteResult save = store.set("gap", 1);
    EXPECT_FALSE(save.ok());
    EXPECT_NE(save.error.find(file.string()), std::string::npos) << save.error;
    EXPECT_EQ(readText(file / "inside"), "mine");
    EXPECT_TRUE(filesStartingWith(folder, "settings.json.corrupt-").empty());
}

TEST_F(JsonStoreTest, ReadOnlyFolderFailsVisiblyAndKeepsTheOldFile) {
    const std::string old = R"({"gap": 3, "other": true})";
    writeText(file, old);
    std::string problem = testing::withReadOnlyFolder(folder, [&]() -> std::string {
        JsonStore store(file);
        if (store.opening().kind != JsonStore::Opening::Kind::loaded) return "not loaded";
        WriteResult result = store.set("gap", 9);
        if (result.ok()) return "the save was reported as done";
        if (result.error.find(file.string()) == std::string::npos) return "error: " + result.error;
        if (store.lastWriteError() != result.error) return "lastWriteError differs";
        // The value holds in memory even though it is not on disk.
        if (*store.find("gap") != 9) return "value lost in memory";
        return {};
    });
    if (problem == testing::kCannotDropPrivileges) GTEST_SKIP() << problem;
    EXPECT_EQ(problem, "");
    EXPECT_EQ(readText(file), old);
    EXPECT_EQ(filesStartingWith(folder, "settings.json.tmp-").size(), 0u);
}

TEST_F(JsonStoreTest, ChangeThatFailedToSaveGoesOutWithTheNextSave) {
    JsonStore store(file);
    writeText(folder, "a file where the folder belongs");
    WriteResult failed = store.set("a", 1);
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(store.lastWriteError().empty());

    fs::remove(folder);
    ASSERT_TRUE(store.set("b", 2).ok());
    EXPECT_TRUE(store.lastWriteError().empty());
    EXPECT_EQ(fileContents(file), json({{"a", 1}, {"b", 2}}));
}

// A settings file kept with the user's dotfiles is a link; it stays one
// whatever state its target is in.
TEST_F(JsonStoreTest, SymbolicLinkIsFollowedAndKept) {
    struct Case {
        const char* name;
        const char* link;                   // as written in the link, relative to the folder
        std::optional<std::string> target;  // its contents; absent: no target yet
        JsonStore::Opening::Kind opening;
        json saved;
    } cases[] = {
        {"to a good file",
         "../dotfiles/settings.json",
         R"({"gap": 1, "mine": true})",
         JsonStore::Opening::Kind::loaded,
         {{"gap", 2}, {"mine", true}}},
        {"through a second link",
         "second-link",
         R"({"gap": 1})",
         JsonStore::Opening::Kind::loaded,
         {{"gap", 2}}},
        {"to a file not made yet",
         "../dotfiles/settings.json",
         std::nullopt,
         JsonStore::Opening::Kind::missing,
         {{"gap", 2}}},
        {"to a corrupt file",
         "../dotfiles/settings.json",
         "{not json",
         JsonStore::Opening::Kind::keptAside,
         {{"gap", 2}}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        TempFolder rowTemp;
        const fs::path rowFolder = rowTemp / "tilvar";
        const fs::path rowFile = rowFolder / "settings.json";
        const fs::path real = rowTemp / "dotfiles" / "settings.json";
        fs::create_directories(real.parent_path());
        fs::create_directories(rowFolder);
        if (row.target) writeText(real, *row.target);
        fs::create_symlink("../dotfiles/settings.json", rowFolder / "second-link");
        fs::create_symlink(row.link, rowFile);

        JsonStore store(rowFile);
        EXPECT_EQ(store.opening().kind, row.opening);
        if (row.opening == JsonStore::Opening::Kind::keptAside) {
            EXPECT_EQ(store.opening().keptAsidePath.parent_path(), real.parent_path());
            EXPECT_EQ(readText(store.opening().keptAsidePath), *row.target);
        }
        ASSERT_TRUE(store.set("gap", 2).ok()) << store.lastWriteError();
        EXPECT_TRUE(fs::is_symlink(rowFile));
        EXPECT_EQ(fs::read_symlink(rowFile), row.link);
        EXPECT_EQ(fileContents(real), row.saved);
        EXPECT_EQ(filesStartingWith(rowFolder, "settings.json.").size(), 0u);
    }
}

TEST_F(JsonStoreTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
    JsonStore store(file);
    ASSERT_TRUE(store.set("primaryApps", json::array({std::string("bad\xff")})).ok());
    json saved = fileContents(file);
    ASSERT_FALSE(saved.is_discarded());
    EXPECT_EQ(saved["primaryApps"][0], "bad\xEF\xBF\xBD");
}

// The file as it is after `counter` saves of the writer below.
json writtenState(int counter) {
    json padding = json::array();
    for (int i = 0; i < 4000; ++i)
        padding.push_back("padding entry " + std::to_string(i));
    return {{"counter", counter}, {"padding", padding}, {"untouched", "kept"}};
}

// A writer killed at an arbitrary moment leaves the previous file or the
// new one, whole; the next start also clears its temporary file away.
TEST_F(JsonStoreTest, WriterKilledMidWriteLeavesAWholeFile) {
    {
        JsonStore seed(file);
        ASSERT_TRUE(seed.set("untouched", "kept").ok());
        ASSERT_TRUE(seed.set("padding", writtenState(0)["padding"]).ok());
        ASSERT_TRUE(seed.set("counter", 0).ok());
    }
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        int channel[2];
        ASSERT_EQ(::pipe(channel), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(channel[0]);
            JsonStore store(file);
            int counter = store.find("counter")->get<int>();
            for (;;) {
                if (!store.set("counter", ++counter).ok()) ::_exit(2);
                if (::write(channel[1], "+", 1) != 1) ::_exit(3);
            }
        }
        ::close(channel[1]);
        // Let a few saves complete, then kill in the middle of the next ones.
        pollfd ready{channel[0], POLLIN, 0};
        char mark;
        for (int saves = 0; saves < 3 + round; ++saves) {
            ASSERT_EQ(::poll(&ready, 1, 10000), 1);
            ASSERT_EQ(::read(channel[0], &mark, 1), 1);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(channel[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself: " << status;

        json onDisk = fileContents(file);
        ASSERT_TRUE(onDisk.is_object()) << "torn file";
        EXPECT_EQ(onDisk, writtenState(onDisk["counter"].get<int>()));
        JsonStore reopened(file);
        EXPECT_EQ(reopened.opening().kind, JsonStore::Opening::Kind::loaded);
        EXPECT_EQ(filesStartingWith(folder, "settings.json.tmp-").size(), 0u);
    }
}

// A large file the user made is read; saving it must not make it too large
// to read back (indented, 6 MB of numbers became 21 MB, over the bound,
// and the next start lost every setting).
TEST_F(JsonStoreTest, SaveNeverWritesWhatTheNextReadRefuses) {
    constexpr std::size_t kReadLimit = 16 * 1024 * 1024;
    struct Row {
        const char* name;
        std::size_t numbers;
        bool indented;
    };
    const Row rows[] = {
        {"small: indented for people", 10, true},
        {"indented would be too large: compact", 3'000'000, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string big = R"({"gap": 12, "big": [)";
        for (std::size_t i = 0; i < row.numbers; ++i)
            big += i ? ",0" : "0";
        writeText(file, big + "]}");
        {
            JsonStore store(file);
            ASSERT_EQ(store.opening().kind, JsonStore::Opening::Kind::loaded);
            ASSERT_TRUE(store.set("maxWindows", 4).ok()) << store.lastWriteError();
            ASSERT_TRUE(store.set("maxWindows", 5).ok()) << store.lastWriteError();
        }
        EXPECT_LE(fs::file_size(file), kReadLimit);
        EXPECT_EQ(readText(file).find("\n  "), row.indented ? 1u : std::string::npos);
        JsonStore again(file);
        ASSERT_EQ(again.opening().kind, JsonStore::Opening::Kind::loaded);
        EXPECT_EQ(*again.find("gap"), 12);
        EXPECT_EQ(*again.find("maxWindows"), 5);
        EXPECT_EQ(again.find("big")->size(), row.numbers);
        EXPECT_TRUE(filesStartingWith(folder, "settings.json.corrupt-").empty());
    }

    // Values that even compact would not fit are not saved: the file on
    // disk stays as it was, readable, and the failure says why.
    writeText(file, R"({"gap": 12})");
    JsonStore store(file);
    WriteResult tooLarge = store.set("huge", std::string(kReadLimit, 'x'));
    EXPECT_FALSE(tooLarge.ok());
    EXPECT_NE(tooLarge.error.find("larger than tilvar reads back"), std::string::npos)
        << tooLarge.error;
    EXPECT_EQ(fileContents(file), json({{"gap", 12}}));
}

// Two instances change entries of the same object (the remembered layouts
// of their displays): each save replaces only its own entries.
TEST_F(JsonStoreTest, EntriesOfOneObjectFromTwoInstancesAreMerged) {
    using Changes = std::map<std::string, std::optional<json>>;
    writeText(file, R"({"preferredLayouts": {"old#2": "grid"}})");
    JsonStore first(file);
    JsonStore second(file);
    ASSERT_TRUE(first.setEntries("preferredLayouts", Changes{{"screen#2", "grid"}}).ok());
    ASSERT_TRUE(second.setEntries("preferredLayouts", Changes{{"screen#3", "bsp"}}).ok());
    ASSERT_TRUE(first.setEntries("preferredLayouts", Changes{{"old#2", std::nullopt}}).ok());
    EXPECT_EQ(fileContents(file)["preferredLayouts"],
              json({{"screen#2", "grid"}, {"screen#3", "bsp"}}));
    // The same value again writes nothing.
    const auto before = fs::last_write_time(file);
    ASSERT_TRUE(second.setEntries("preferredLayouts", Changes{{"screen#3", "bsp"}}).ok());
    EXPECT_EQ(fs::last_write_time(file), before);

    // A value of another kind on disk is replaced whole by an instance's table.
    writeText(file, R"({"preferredLayouts": ["grid"]})");
    JsonStore third(file);
    ASSERT_TRUE(third.setEntries("preferredLayouts", Changes{{"a#2", "grid"}}).ok());
    EXPECT_EQ(fileContents(file)["preferredLayouts"], json({{"a#2", "grid"}}));
}

// The depth bound no longer costs time quadratic in the number of objects
// (80,000 "{}" took 1.5 s, a 15 MB file over 15 minutes).
TEST_F(JsonStoreTest, OpeningTimeGrowsLinearlyWithTheFile) {
    // The files are written before the clock runs: only reading them counts.
    auto fileOf = [&](std::size_t n) {
        const fs::path sized = folder / ("objects-" + std::to_string(n) + ".json");
        if (fs::exists(sized)) return sized;
        std::string text = "{\"many\": [";
        for (std::size_t i = 0; i < n; ++i)
            text += i ? ",{}" : "{}";
        writeText(sized, text + "]}");
        return sized;
    };
    for (std::size_t n : {20'000, 80'000})
        fileOf(n);
    const double factor = testing::growthFactor(
        [&](std::size_t n) {
            JsonStore store(fileOf(n), JsonStore::Access::readOnly);
            ASSERT_EQ(store.opening().kind, JsonStore::Opening::Kind::loaded);
        },
        20'000);
    EXPECT_LT(factor, 8) << "80,000 objects took " << factor << " times as long as 20,000";
}

}  // namespace
}  // namespace tilvar
