#include "desktop_test.h"

#include <algorithm>

#include "window_kit/properties.h"

namespace tilvar::testing {
namespace {

// The desktop's panel: tint2 makes its window again when a window manager
// that started just before it settles (seen with kwin_x11), so a panel the
// baseline did not know is not a window the test left behind.
bool isDock(Connection& c, xcb_window_t window) {
    auto types = Property::read(c, window, c.atoms()._NET_WM_WINDOW_TYPE).atoms();
    return types && std::find(types->begin(), types->end(), c.atoms()._NET_WM_WINDOW_TYPE_DOCK) !=
                        types->end();
}

}  // namespace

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
    std::vector<xcb_window_t> left;
    bool clean = runUntil([&] {
        left.clear();
        for (xcb_window_t w : managedWindows(*kit_))
            if (std::find(baseline_.begin(), baseline_.end(), w) == baseline_.end() &&
                !isDock(*kit_, w))
                left.push_back(w);
        return left.empty();
    });
    std::string names;
    for (xcb_window_t w : left)
        names += " " + Property::read(*kit_, w, XCB_ATOM_WM_NAME).string().value_or("?");
    EXPECT_TRUE(clean) << "windows of this test outlived it:" << names;
    rootSelection = InputSelection();
    kitErrors_ = Subscription();
    loop_.reset();
    kit_.reset();
}

}  // namespace tilvar::testing
