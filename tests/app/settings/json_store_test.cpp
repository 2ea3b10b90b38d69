#include "app/settings/json_store.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "read_only_folder.h"
#include "temp_folder.h"

namespace tilvar {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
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

TEST_F(JsonStoreTest, SecondCorruptFileDoesNotReplaceTheFirstKeptCopy) {
    writeText(file, "first {");
    JsonStore first(file);
    writeText(file, "second {");
    JsonStore second(file);
    auto aside = filesStartingWith(folder, "settings.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    EXPECT_NE(readText(aside[0]), readText(aside[1]));
}

TEST_F(JsonStoreTest, FolderInPlaceOfTheFileIsKeptAside) {
    fs::create_directories(file);
    JsonStore store(file);
    EXPECT_EQ(store.opening().kind, JsonStore::Opening::Kind::keptAside);
    EXPECT_TRUE(store.set("gap", 1).ok());
    EXPECT_EQ(fileContents(file), json({{"gap", 1}}));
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

TEST_F(JsonStoreTest, SymbolicLinkIsFollowedAndKept) {
    fs::path real = temp / "dotfiles" / "tilvar-settings.json";
    writeText(real, R"({"gap": 1})");
    fs::create_directories(folder);
    fs::create_symlink(real, file);

    JsonStore store(file);
    ASSERT_TRUE(store.set("gap", 2).ok());
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fileContents(real), json({{"gap", 2}}));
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

}  // namespace
}  // namespace tilvar
