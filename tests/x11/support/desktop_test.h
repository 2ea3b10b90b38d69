#pragma once

// The base of every X test group: one virtual desktop per group, and per
// test a connection for the code under test and one for the test's windows.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "test_windows.h"
#include "window_kit/connection.h"
#include "window_kit/poll_loop.h"
#include "x11_fixture.h"

namespace tilvar::testing {

class DesktopTest : public ::testing::Test {
  protected:
    // Call from SetUpTestSuite.
    static void startDesktop(const DesktopOptions& options);
    static void TearDownTestSuite() { desktop_.reset(); }

    void SetUp() override;
    void TearDown() override;

    // A window of the test "application", closed when the test ends.
    xcb_window_t create(const WindowRecipe& recipe) { return createWindow(*clients_, recipe); }
    // Runs the code under test's events until `condition` holds.
    bool runUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds timeout = 5000ms) {
        return loop_->runUntil(condition, timeout);
    }

    // Hands the code under test every event the server generated so far.
    void syncKit();

    static inline std::unique_ptr<VirtualDesktop> desktop_;
    std::unique_ptr<Connection> kit_;      // the code under test talks here
    std::unique_ptr<Connection> clients_;  // the test's windows live here
    std::unique_ptr<PollLoop> loop_;       // runs kit_
    std::vector<ChildProcess*> processes_;

  private:
    Subscription kitErrors_;
    Subscription clientErrors_;
    std::vector<xcb_window_t> baseline_;  // windows present before the test (panels)
};

}  // namespace tilvar::testing
