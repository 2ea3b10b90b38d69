#include "app/control/control_paths.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace tilvar {
namespace {

TEST(ControlPaths, SocketNamePerDisplay) {
    struct Row {
        const char* display;
        const char* name;
    };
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
    std::string longName(300, 'a');
    EXPECT_LT(socketFileName(longName).size(), 64u);
}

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

TEST_F(RuntimeFolder, FromTheEnvironmentOrPerUserInTmp) {
    std::string perUser = "/tmp/tilvar-" + std::to_string(::geteuid());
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
