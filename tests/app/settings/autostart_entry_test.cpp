#include "app/settings/autostart_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/settings/desktop_exec.h"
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
        EXPECT_EQ(autostartTextStarting(row.text, row.executable), row.expected);
    }
}

TEST(AutostartExec, ExecArgumentReadsBackAsTheSameProgram) {
    for (std::string program : {"/usr/bin/tilvar", "/opt/my apps/tilvar", "/opt/100%/tilvar",
                                "/opt/$x\\y/tilvar", "/a \"q\" `b`/tilvar", "/tab\there/tilvar"}) {
        SCOPED_TRACE(program);
        auto command = parseExec(execArgument(program) + " daemon");
        ASSERT_TRUE(command);
        EXPECT_EQ(command->program, program);
        EXPECT_EQ(command->rest, " daemon");
    }
}

TEST(AutostartExec, RunningExecutableIsThisProgramsAbsolutePath) {
    std::string path = runningExecutable();
    EXPECT_EQ(path, fs::canonical("/proc/self/exe").string());
    EXPECT_EQ(fs::path(path).filename(), "app_settings_tests");
}

class AutostartFileTest : public ::testing::Test {
  protected:
    TempFolder temp;
    fs::path file = temp / "autostart" / "tilvar.desktop";
    AutostartEntry entry{file, "/usr/bin/tilvar"};
};

TEST_F(AutostartFileTest, StartRewritesAnEntryFromAnotherPlaceInPlace) {
    writeText(file, entryWith("Exec=/usr/local/bin/tilvar"));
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
    fs::create_symlink(target, file);
    ASSERT_TRUE(pointAutostartAtExecutable(entry).ok());
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readText(target), entryWith("Exec=/usr/bin/tilvar"));
}

TEST_F(AutostartFileTest, NoEntryStaysNoEntry) {
    ASSERT_TRUE(pointAutostartAtExecutable(entry).ok());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(file.parent_path()));
}

TEST_F(AutostartFileTest, EnablingWritesThisProgramsPath) {
    ASSERT_TRUE(setAutostartEnabled(entry, true).ok());
    EXPECT_NE(readText(file).find("\nExec=/usr/bin/tilvar\n"), std::string::npos);
    EXPECT_FALSE(autostartTextStarting(readText(file), entry.executable));
}

TEST_F(AutostartFileTest, EntryThatCannotBeRewrittenIsReportedAndKept) {
    writeText(file, entryWith("Exec=tilvar"));
    std::string problem = testing::withReadOnlyFolder(file.parent_path(), [&]() -> std::string {
        WriteResult result = pointAutostartAtExecutable(entry);
        if (result.ok()) return "reported success";
        if (result.error.find("tilvar.desktop") == std::string::npos) return result.error;
        return {};
    });
    if (problem == testing::kCannotDropPrivileges) GTEST_SKIP() << problem;
    EXPECT_EQ(problem, "");
    EXPECT_EQ(readText(file), entryWith("Exec=tilvar"));
}

}  // namespace
}  // namespace tilvar
