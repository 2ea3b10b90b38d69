/*
 * These tests check how the autostart entry is kept pointing at the running program.
 * autostartTextStarting works on text alone: it returns the rewritten entry, or nothing when the
 * entry should be left as it is. execArgument and parseExec must round-trip a program path.
 * Through an AutostartEntry, pointAutostartAtExecutable and setAutostartEnabled rewrite the file
 * in place, through links and with its permissions kept. They refuse entries that are not tilvar's
 * own or are not regular files, and every error names the file.
 */
#include "app/settings/autostart_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <functional>
#include <iostream>
#include <optional>
#include <string>

#include "app/settings/desktop_exec.h"
#include "child_within.h"
#include "read_only_folder.h"
#include "temp_folder.h"

namespace tilvar {
namespace {

namespace fs = std::filesystem;
using testing::readText;
using testing::TempFolder;
using testing::writeText;

// An entry as the user may have it: tilvar's keys, a delay another desktop
// added, a translation, a comment, and an action group with an Exec of its own.
std::string entryWith(const std::string& execLine, const std::string& extra = "") {
    // Only the main group's Exec is ever expected to change; the action group's "Exec=tilvar
    // settings" appears unchanged in every expected text.
    return "# written by tilvar\n"
           "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=tilvar\n"
           "Name[de]=tilvar\n" +
           execLine +
           "\n"
           "X-GNOME-Autostart-Delay=5\n" +
           extra +
           "\n"
           "[Desktop Action settings]\n"
           "Exec=tilvar settings\n";
}

// Rows with an expected text are rewritten to the given executable. Rows with nullopt must be left
// alone: an Exec already there, one that starts another program first, a Hidden=true entry, a main
// group with no Exec, an unclosed quote, or a bare "tilvar" as the program's own path. In "new
// path quoted", the % in the path is written as %% because % starts a field code in an Exec line.
TEST(AutostartExec, FollowsTilvarToWhereItRunsAndKeepsTheRestOfTheEntry) {
    struct Case {
        const char* name;
        std::string text;
        std::string executable;
        std::optional<std::string> expected;  // absent: left as it is
    } cases[] = {
        {"bare name from PATH", entryWith("Exec=tilvar"), "/usr/bin/tilvar",
         entryWith("Exec=/usr/bin/tilvar")},
        {"older install", entryWith("Exec=/usr/local/bin/tilvar"), "/usr/bin/tilvar",
         entryWith("Exec=/usr/bin/tilvar")},
        {"arguments and field codes kept", entryWith("Exec=tilvar daemon --print-messages %u"),
         "/usr/bin/tilvar", entryWith("Exec=/usr/bin/tilvar daemon --print-messages %u")},
        {"quoted old path", entryWith(R"(Exec="/home/me/my apps/tilvar" daemon)"),
         "/usr/bin/tilvar", entryWith("Exec=/usr/bin/tilvar daemon")},
        {"new path quoted", entryWith("Exec=tilvar"), "/opt/my apps/100%/tilvar",
         entryWith(R"(Exec="/opt/my apps/100%%/tilvar")")},
        {"blanks around the key", entryWith("Exec = tilvar"), "/usr/bin/tilvar",
         entryWith("Exec=/usr/bin/tilvar")},
        {"Windows line endings", "[Desktop Entry]\r\nExec=tilvar\r\nName=tilvar\r\n",
         "/usr/bin/tilvar", "[Desktop Entry]\r\nExec=/usr/bin/tilvar\r\nName=tilvar\r\n"},
        {"no final newline", "[Desktop Entry]\nExec=tilvar", "/usr/bin/tilvar",
         "[Desktop Entry]\nExec=/usr/bin/tilvar"},
        {"already here", entryWith("Exec=/usr/bin/tilvar daemon"), "/usr/bin/tilvar", std::nullopt},
        {"already here, quoted", entryWith(R"(Exec="/opt/my apps/100%%/tilvar")"),
         "/opt/my apps/100%/tilvar", std::nullopt},
        {"another program starts tilvar", entryWith("Exec=env QT_SCALE_FACTOR=2 tilvar"),
         "/usr/bin/tilvar", std::nullopt},
        {"launch at login off", entryWith("Exec=tilvar", "Hidden=true"), "/usr/bin/tilvar",
         std::nullopt},
        {"no Exec in the main group", "[Desktop Entry]\nName=tilvar\n[Other]\nExec=tilvar\n",
         "/usr/bin/tilvar", std::nullopt},
        {"unclosed quote", entryWith(R"(Exec="/opt/tilvar)"), "/usr/bin/tilvar", std::nullopt},
        {"own path unknown", entryWith("Exec=/usr/local/bin/tilvar"), "tilvar", std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // SCOPED_TRACE puts the row name on any failure from this iteration.
        EXPECT_EQ(autostartTextStarting(row.text, row.executable), row.expected);
    }
}

TEST(AutostartExec, ExecArgumentReadsBackAsTheSameProgram) {
    for (std::string program : {"/usr/bin/tilvar", "/opt/my apps/tilvar", "/opt/100%/tilvar",
                                "/opt/$x\\y/tilvar", "/a \"q\" `b`/tilvar", "/tab\there/tilvar"}) {
        SCOPED_TRACE(program);
        // A trailing argument is appended so the test also checks that parseExec ends the program
        // exactly where execArgument's quoting ends. What follows is kept in rest, leading blank
        // included.
        auto command = parseExec(execArgument(program) + " daemon");
        ASSERT_TRUE(command);
        EXPECT_EQ(command->program, program);
        EXPECT_EQ(command->rest, " daemon");
    }
}

TEST(AutostartExec, RunningExecutableIsThisProgramsAbsolutePath) {
    std::string path = runningExecutable();
    // runningExecutable must match the resolved /proc/self/exe, so it is absolute with links
    // resolved; the file name is this test binary's.
    EXPECT_EQ(path, fs::canonical("/proc/self/exe").string());
    EXPECT_EQ(fs::path(path).filename(), "app_settings_tests");
}

// Each test gets a fresh temporary folder in which neither the entry nor its autostart folder
// exists. temp is declared before file and entry, so it is built before they use it.
class AutostartFileTest : public ::testing::Test {
  protected:
    TempFolder temp;
    fs::path file = temp / "autostart" / "tilvar.desktop";
    AutostartEntry entry{file, "/usr/bin/tilvar"};
};

TEST_F(AutostartFileTest, StartRewritesAnEntryFromAnotherPlaceInPlace) {
    writeText(file, entryWith("Exec=/usr/local/bin/tilvar"));
    // The file is narrowed to owner read and write so the test can see whether the rewrite keeps
    // the file's permissions.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(pointAutostartAtExecutable(entry).ok());
    EXPECT_EQ(readText(file), entryWith("Exec=/usr/bin/tilvar"));
    // The user's own permissions stay.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AutostartFileTest, LinkedEntryIsRewrittenThroughTheLink) {
    fs::path target = temp / "dotfiles" / "tilvar.desktop";
    writeText(target, entryWith("Exec=tilvar"));
    fs::create_directories(file.parent_path());
    // The entry is a link into another folder; the rewrite must change the target's text and leave
    // the link itself a link.
    fs::create_symlink(target, file);
    ASSERT_TRUE(pointAutostartAtExecutable(entry).ok());
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readText(target), entryWith("Exec=/usr/bin/tilvar"));
}

TEST_F(AutostartFileTest, NoEntryStaysNoEntry) {
    // With no entry there, success means nothing was created, not even the autostart folder.
    ASSERT_TRUE(pointAutostartAtExecutable(entry).ok());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST_F(AutostartFileTest, EnablingWritesThisProgramsPath) {
    ASSERT_TRUE(setAutostartEnabled(entry, true).ok());
    EXPECT_NE(readText(file).find("\nExec=/usr/bin/tilvar\n"), std::string::npos);
    // The text that enabling writes must already be in final form: asking for a rewrite toward the
    // same executable returns nothing.
    EXPECT_FALSE(autostartTextStarting(readText(file), entry.executable));
}

TEST_F(AutostartFileTest, EntryThatCannotBeRewrittenIsReportedAndKept) {
    writeText(file, entryWith("Exec=tilvar"));
    // The lambda returns an empty string on success, or a description of what went wrong. The
    // error must name tilvar.desktop so the user knows which file could not be rewritten.
    std::string problem = testing::withReadOnlyFolder(file.parent_path(), [&]() -> std::string {
        WriteResult result = pointAutostartAtExecutable(entry);
        if (result.ok()) return "reported success";
        if (result.error.find("tilvar.desktop") == std::string::npos) return result.error;
        return {};
    });
    // When withReadOnlyFolder returns kCannotDropPrivileges, the test is skipped rather than
    // failed.
    if (problem == testing::kCannotDropPrivileges) GTEST_SKIP() << problem;
    EXPECT_EQ(problem, "");
    EXPECT_EQ(readText(file), entryWith("Exec=tilvar"));
}

}  // namespace
}  // namespace tilvar

namespace tilvar {
namespace {

// What launch at login does with an entry already in its place: tilvar's own
// is switched, keeping what the user added; anyone else's is left exactly
// as it is, and the result says so.
TEST_F(AutostartFileTest, AnEntryThatIsNotTilvarsOwnIsNeverReplaced) {
    const std::string untouched = autostartEntryText("/usr/local/bin/tilvar");
    std::string earlier = untouched;  // before entries carried the marker
    // 24 is the length of the marker line including its newline. earlier is therefore tilvar's
    // generated entry without the marker, and it must still count as tilvar's own.
    earlier.erase(earlier.find("X-tilvar-Autostart=true\n"), 24);
    const std::string foreign =
        "[Desktop Entry]\nType=Application\nName=My tiler\nExec=/home/me/bin/start-tiler --quiet\n"
        "Hidden=true\nX-Mine=1\n";
    struct Row {
        const char* name;
        std::string before;
        bool enable;
        std::optional<std::string> after;  // absent: the file is gone
        bool ok;
    };
    // Enabling someone else's entry fails and keeps the file. Disabling it succeeds only when it
    // already has Hidden=true. Disabling tilvar's untouched entry removes the file. Disabling an
    // entry with the user's keys adds Hidden=true under the group header: substr(36) skips the
    // 20-character comment line and the 16-character "[Desktop Entry]\n", so the rest of the entry
    // follows unchanged. Enabling drops Hidden=true and points Exec here.
    const Row rows[] = {
        {"someone else's, switched off, enable", foreign, true, foreign, false},
        {"someone else's, switched off, disable", foreign, false, foreign, true},
        {"someone else's, switched on, disable", "[Desktop Entry]\nExec=other-program\n", false,
         "[Desktop Entry]\nExec=other-program\n", false},
        {"no Exec at all, enable", "[Desktop Entry]\nName=tilvar\nHidden=true\n", true,
         "[Desktop Entry]\nName=tilvar\nHidden=true\n", false},
        {"tilvar's untouched, disable", untouched, false, std::nullopt, true},
        {"an earlier tilvar's untouched, disable", earlier, false, std::nullopt, true},
        {"tilvar's untouched, enable points it here", untouched, true,
         autostartEntryText("/usr/bin/tilvar"), true},
        {"tilvar's with the user's keys, switched off, enable",
         entryWith("Exec=tilvar --print-messages", "X-Mine=1\nHidden=true"), true,
         entryWith("Exec=/usr/bin/tilvar --print-messages", "X-Mine=1"), true},
        {"tilvar's with the user's keys, disable", entryWith("Exec=/usr/bin/tilvar"), false,
         "# written by tilvar\n[Desktop Entry]\nHidden=true\n" +
             entryWith("Exec=/usr/bin/tilvar").substr(36),
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeText(file, row.before);
        WriteResult result = setAutostartEnabled(entry, row.enable);
        EXPECT_EQ(result.ok(), row.ok) << result.error;
        if (!row.ok) {
            // A refusal must name both the path and the reason, so the user can find and fix the
            // file.
            EXPECT_NE(result.error.find(file.string()), std::string::npos) << result.error;
            EXPECT_NE(result.error.find("not tilvar's own"), std::string::npos) << result.error;
        }
        if (row.after) {
            EXPECT_EQ(readText(file), *row.after);
        } else {
            // symlink_status is used so that a dangling link left behind would still count as the
            // file existing.
            EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        }
        if (row.ok) {
            // After a successful change, reading the file back must give the state that was asked
            // for.
            EXPECT_EQ(isAutostartEnabled(file), row.enable);
        }
        // The start of the resident leaves someone else's entry alone too.
        if (autostartEntryOwner(row.before) == AutostartOwner::other) {
            writeText(file, row.before);
            // When the entry belongs to another program, pointAutostartAtExecutable reports
            // success yet leaves the text byte for byte.
            EXPECT_TRUE(pointAutostartAtExecutable(entry).ok());
            EXPECT_EQ(readText(file), row.before);
        }
    }
}

// Something other than a regular file where the entry belongs is never
// opened (a FIFO there blocked the resident's start; a link to a zero
// device read forever) and never replaced.
TEST_F(AutostartFileTest, SpecialFilesInItsPlaceAreRefusedWithoutBlocking) {
    struct Row {
        const char* name;
        std::function<bool(const fs::path&)> make;
    };
    const Row rows[] = {
        {"FIFO", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"link to a FIFO",
         [](const fs::path& p) {
             fs::path fifo = p.parent_path() / "fifo";
             if (::mkfifo(fifo.c_str(), 0600) != 0) return false;
             fs::create_symlink(fifo, p);
             return true;
         }},
        {"link to a zero device",
         [](const fs::path& p) {
             fs::path zero = p.parent_path() / "zero";
             if (::mknod(zero.c_str(), S_IFCHR | 0600, makedev(1, 5)) != 0) return false;
             fs::create_symlink(zero, p);
             return true;
         }},
        {"folder", [](const fs::path& p) { return fs::create_directory(p); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder rowTemp;
        const AutostartEntry rowEntry{rowTemp / "autostart" / "tilvar.desktop", "/usr/bin/tilvar"};
        fs::create_directories(rowEntry.file.parent_path());
        // A row whose special file cannot be made here is reported on standard output and skipped
        // instead of failing.
        if (!row.make(rowEntry.file)) {
            std::cout << "skipped " << row.name << ": cannot make it here\n";
            continue;
        }
        // The type is read without following links, so the check after the calls sees a replaced
        // link as well as a replaced target.
        const auto before = fs::symlink_status(rowEntry.file).type();
        // The checks run through inChildWithin with a limit of 5. The lambda returns an empty
        // string only if the entry does not read as enabled and every call fails with the path in
        // its error.
        std::string problem = testing::inChildWithin(5, [&]() -> std::string {
            if (isAutostartEnabled(rowEntry.file)) return "reported as enabled";
            for (WriteResult result :
                 {pointAutostartAtExecutable(rowEntry), setAutostartEnabled(rowEntry, true),
                  setAutostartEnabled(rowEntry, false)}) {
                if (result.ok()) return "reported success";
                if (result.error.find(rowEntry.file.string()) == std::string::npos)
                    return "the path is not named: " + result.error;
            }
            return {};
        });
        EXPECT_EQ(problem, "");
        // The same file type before and after shows that nothing was replaced or removed.
        EXPECT_EQ(fs::symlink_status(rowEntry.file).type(), before);
    }
}

}  // namespace
}  // namespace tilvar
