#include "desktop_test.h"

#include <algorithm>

#include "window_kit/properties.h"

namespace tilvar::testing {

void DesktopTest::startDesktop(const DesktopOptions& options) {
    desktop_ = VirtualDesktop::start(options);
}

void DesktopTest::SetUp() {
    if (!desktop_) GTEST_FAIL() << "the virtual desktop did not start";
    kit_ = Connection::open(desktop_->display().c_str());
    clients_ = Connection::open(desktop_->display().c_str());
    if (!kit_ || !clients_) GTEST_FAIL() << "cannot connect to " << desktop_->display();
    loop_ = std::make_unique<PollLoop>(*kit_);
    kitErrors_ = failOnXErrors(*kit_, "window_kit");
    clientErrors_ = failOnXErrors(*clients_, "test client");
    baseline_ = managedWindows(*kit_);
}

void DesktopTest::syncKit() {
    // Events generated before the reply are queued once it arrives.
    Property::read(*kit_, kit_->root(), XCB_ATOM_WM_NAME);
    kit_->dispatchPending();
}

void DesktopTest::TearDown() {
    if (!kit_ || !clients_) return;
    // Errors still queued belong to this test.
    kit_->dispatchPending();
    clients_->dispatchPending();
    for (ChildProcess* process : processes_)
        desktop_->stop(process);
    // Closing the connection destroys its windows; the next test starts once
    // the window manager has let go of every window this one added.
    clientErrors_ = Subscription();
    clients_.reset();
    auto rootSelection = kit_->selectInput(kit_->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    bool clean = runUntil([&] {
        auto stack = managedWindows(*kit_);
        return std::all_of(stack.begin(), stack.end(), [&](xcb_window_t w) {
            return std::find(baseline_.begin(), baseline_.end(), w) != baseline_.end();
        });
    });
    EXPECT_TRUE(clean) << "windows of this test outlived it";
    rootSelection = InputSelection();
    kitErrors_ = Subscription();
    loop_.reset();
    kit_.reset();
}

}  // namespace tilvar::testing
