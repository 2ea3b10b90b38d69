/*
 * Tests runningWindowManager, which looks through a proc-like folder for a known window-management
 * tool and returns its display name. The fixture writes fake process folders, each with comm and
 * cmdline files, under a temporary root passed in place of /proc. Each test therefore decides
 * exactly which processes exist. The cases cover no match, application IDs checked before
 * processes, matching by process name or by script argument, process id order, and skipping
 * processes of other users.
 */
#include "app/shortcuts/running_window_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "temp_folder.h"

namespace tilvar {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::writeText;

class RunningWindowManagerTest : public ::testing::Test {
  protected:
    // A process entry like /proc/<pid>/{comm,cmdline}.
    void process(int pid, const std::string& comm, const std::string& cmdline) {
        // comm gets a trailing newline; cmdline is written as given, so callers build it with an
        // explicit length to keep its NUL separators.
        writeText(proc / std::to_string(pid) / "comm", comm + "\n");
        writeText(proc / std::to_string(pid) / "cmdline", cmdline);
    }
    std::optional<std::string> found(std::vector<std::string> applicationIDs = {}) {
        return runningWindowManager(applicationIDs, proc);
    }

    TempFolder temp;
    fs::path proc = temp / "proc";
};

TEST_F(RunningWindowManagerTest, NothingKnownRunning) {
    // The explicit length keeps the trailing NUL, which converting the plain literal would drop.
    process(1, "systemd", std::string("/sbin/init\0", 11));
    process(200, "bash", std::string("-bash\0", 6));
    // "self" is not a number, so it is skipped even though its comm names a known tool.
    writeText(proc / "self" / "comm", "quicktile\n");  // not a process folder
    EXPECT_EQ(found({"XTerm", "firefox"}), std::nullopt);
    // A root that does not exist gives no result rather than an error.
    EXPECT_EQ(runningWindowManager({}, temp / "no-proc-here"), std::nullopt);
}

TEST_F(RunningWindowManagerTest, ApplicationIdsComeFirstInTheirOrder) {
    process(5, "quicktile", "quicktile");
    // XTerm matches nothing, and Moom wins over Rectangle by coming earlier in the list, ahead of
    // the running quicktile process.
    EXPECT_EQ(found({"XTerm", "com.manytricks.Moom", "com.knollsoft.Rectangle"}), "Moom");
}

TEST_F(RunningWindowManagerTest, ProcessesMatchByNameOrByTheScriptTheyRun) {
    struct Case {
        const char* name;
        std::string comm;
        std::string cmdline;
        std::optional<std::string> expected;
    } cases[] = {
        {"process name", "winwrangler", std::string("winwrangler\0", 12), "WinWrangler"},
        {"python through env", "python3", std::string("python3\0/usr/bin/quicktile\0", 27),
         "QuickTile"},
        {"first argument path", "quicktile", std::string("/usr/bin/quicktile\0", 19), "QuickTile"},
        {"an editor opening a file of that name", "vim", std::string("vim\0quicktile\0", 14),
         std::nullopt},
        {"name differing in case", "QuickTile", std::string("QuickTile\0", 10), std::nullopt},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Each case starts from an empty proc folder, so pid 300 is the only process.
        fs::remove_all(proc);
        process(300, row.comm, row.cmdline);
        EXPECT_EQ(found(), row.expected);
    }
}

TEST_F(RunningWindowManagerTest, ProcessesAreWalkedInProcessIdOrder) {
    process(10, "winwrangler", "winwrangler");
    process(9, "quicktile", "quicktile");
    // Pid 9 wins although it was written second, so the walk follows numeric process id rather
    // than creation order.
    EXPECT_EQ(found(), "QuickTile");
}

TEST_F(RunningWindowManagerTest, OtherUsersProcessesAreIgnored) {
    // Handing a folder to another user needs root, so otherwise the test is skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a process folder to another user";
    process(9, "quicktile", "quicktile");
    // Owner 65534 makes folder 9 another user's, so the later pid 10 is the one found.
    ASSERT_EQ(::chown((proc / "9").c_str(), 65534, 65534), 0);
    process(10, "winwrangler", "winwrangler");
    EXPECT_EQ(found(), "WinWrangler");
}

}  // namespace
}  // namespace tilvar
