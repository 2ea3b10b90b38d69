/*
 * Tests how the control socket's location is found. Each X display string becomes a socket file
 * name. The runtime folder comes from XDG_RUNTIME_DIR when that is absolute. Otherwise it is a
 * per-user folder in /tmp, unless something there is not the user's own real folder, in which case
 * a folder under the user's home is used. prepareRuntimeFolder makes any missing parents private
 * to the user.
 */
#include "app/control/control_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/control/runtime_folder.h"
#include "temp_folder.h"

namespace tilvar {
namespace {

namespace fs = std::filesystem;

TEST(ControlPaths, SocketNamePerDisplay) {
    struct Row {
        const char* display;
        const char* name;
    };
    // The rows show that '/' and ':' become '_' while dots are kept, and that a numeric screen
    // suffix is dropped. So "../../etc/x:1" stays a single file name, and ":1.x" keeps its ".x".
    const Row rows[] = {
        {":0", "display-_0.socket"},
        {":0.0", "display-_0.socket"},  // the same server as ":0"
        {":12.1", "display-_12.socket"},
        {"localhost:10.0", "display-localhost_10.socket"},
        {"host.example:1", "display-host.example_1.socket"},
        {"../../etc/x:1", "display-.._.._etc_x_1.socket"},
        {"/tmp/.X11-unix/X0", "display-_tmp_.X11-unix_X0.socket"},
        {":1.x", "display-_1.x.socket"},
        {"", "display-.socket"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.display);
        EXPECT_EQ(socketFileName(row.display), row.name);
    }
    // Even a 300-character display name must give a file name shorter than 64 bytes.
    std::string longName(300, 'a');
    EXPECT_LT(socketFileName(longName).size(), 64u);
}

// The tests change XDG_RUNTIME_DIR, so the fixture puts back its earlier value, or unsets it when
// it was not set before.
class RuntimeFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        if (const char* value = ::getenv("XDG_RUNTIME_DIR")) saved_ = value;
    }
    void TearDown() override {
        if (saved_) {
            ::setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
    }

  private:
    std::optional<std::string> saved_;
};

// Without a session's runtime folder, anyone can create /tmp/tilvar-<uid>
// first; whatever is there that is not the user's own folder sends tilvar
// (and its commands) to the folder in the user's home instead.
TEST(RuntimeFolderWithoutSession, SharedPlaceUnlessSomeoneElseTookIt) {
    testing::TempFolder temp;
    const fs::path fallback = temp / "home" / ".cache" / "tilvar" / "runtime-host";
    struct Row {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool shared;
    };
    const Row rows[] = {
        {"nothing there yet", [](const fs::path&) {}, true},
        {"our own folder", [](const fs::path& p) { ::mkdir(p.c_str(), 0700); }, true},
        {"a link to our own folder",
         [&](const fs::path& p) {
             fs::create_directory(temp / "elsewhere");
             fs::create_directory_symlink(temp / "elsewhere", p);
         },
         false},
        {"a file", [](const fs::path& p) { testing::writeText(p, ""); }, false},
        {"another user's folder",
         [](const fs::path& p) {
             ::mkdir(p.c_str(), 0700);
             EXPECT_EQ(::chown(p.c_str(), 65534, 65534), 0);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Giving a folder to another owner needs root, so that row is skipped otherwise.
        if (std::string(row.name) == "another user's folder" && ::geteuid() != 0) continue;
        // Each row gets its own path, named after the row, so what one row makes cannot affect the
        // next.
        const fs::path shared = temp / ("tilvar-" + std::string(row.name));
        row.make(shared);
        EXPECT_EQ(runtimeFolderWithoutSession(shared, fallback), row.shared ? shared : fallback);
    }
    // The fallback's missing parents are made on the way, private to the user.
    RuntimeFolderCheck check = prepareRuntimeFolder(fallback);
    EXPECT_TRUE(check.ok) << check.problem;
    // owner_all is mode 0700, which shows the parents were made private to the user.
    EXPECT_EQ(fs::status(temp / "home" / ".cache").permissions(), fs::perms::owner_all);
}

TEST_F(RuntimeFolder, FromTheEnvironmentOrPerUserInTmp) {
    std::string perUser = "/tmp/tilvar-" + std::to_string(::geteuid());
    // The /tmp fallback cannot be asserted when that real folder belongs to someone else, so the
    // test is skipped then.
    if (runtimeFolderWithoutSession(perUser, "/elsewhere") != perUser)
        GTEST_SKIP() << perUser << " belongs to someone else here";
    ::setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
    EXPECT_EQ(runtimeFolderPath(), "/run/user/1000/tilvar");
    EXPECT_EQ(controlSocketPath(":1"), "/run/user/1000/tilvar/display-_1.socket");
    ::setenv("XDG_RUNTIME_DIR", "relative/run", 1);
    EXPECT_EQ(runtimeFolderPath(), perUser);
    ::setenv("XDG_RUNTIME_DIR", "", 1);
    EXPECT_EQ(runtimeFolderPath(), perUser);
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(runtimeFolderPath(), perUser);
}

}  // namespace
}  // namespace tilvar
