/*
 * These tests check that FocusReturn calls its callback when the last of the app's windows closes
 * while it is the active window. The callback only counts its calls. Each step is followed by one
 * pass of the event loop, so the count is read after Qt has handled the close. Closing while
 * another window is still open, closing a window that is not active, and a close that is refused
 * all leave the count unchanged.
 */
#include "app/resident/focus_return.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace tilvar {
namespace {

// Showing the window is not always enough to make it active, so three activation requests are made
// and then the code waits until it is active. Because the ASSERT sits in a void helper, callers
// wrap it in ASSERT_NO_FATAL_FAILURE to stop the test.
void makeActive(QWidget& window) {
    window.show();
    window.activateWindow();
    window.windowHandle()->requestActivate();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The step's effects are delivered by the event loop, so events are processed before the counter
// is read.
int returnsAfter(const std::function<void()>& step, int& returns) {
    step();
    QApplication::processEvents();
    return returns;
}

TEST(FocusReturn, OnlyClosingTheLastOfTilvarsWindowsGivesTheFocusBack) {
    int returns = 0;
    FocusReturn focusReturn([&] { ++returns; });
    QWidget settings;
    QWidget onboarding;
    ASSERT_NO_FATAL_FAILURE(makeActive(onboarding));
    ASSERT_NO_FATAL_FAILURE(makeActive(settings));

    // Another window stays open: nothing.
    EXPECT_EQ(returnsAfter([&] { settings.close(); }, returns), 0);
    // Onboarding must be active again when it closes, or its close would not count as the last
    // active window.
    ASSERT_NO_FATAL_FAILURE(makeActive(onboarding));
    EXPECT_EQ(returnsAfter([&] { onboarding.close(); }, returns), 1);

    // A window closed while it is not the active one leaves the focus where it is.
    ASSERT_NO_FATAL_FAILURE(makeActive(settings));
    // A third window takes activation, is hidden, and activation is then cleared, so settings is
    // open but not active when it closes; the count stays at 1.
    QWidget other;
    ASSERT_NO_FATAL_FAILURE(makeActive(other));
    other.hide();
    QApplication::setActiveWindow(nullptr);
    EXPECT_EQ(returnsAfter([&] { settings.close(); }, returns), 1);
}

TEST(FocusReturn, ARefusedCloseChangesNothing) {
    int returns = 0;
    FocusReturn focusReturn([&] { ++returns; });
    struct Stubborn : QWidget {
        // Ignoring the close event keeps the widget visible, so FocusReturn must not see a close.
        void closeEvent(QCloseEvent* event) override { event->ignore(); }
    } stubborn;
    ASSERT_NO_FATAL_FAILURE(makeActive(stubborn));
    EXPECT_EQ(returnsAfter([&] { stubborn.close(); }, returns), 0);
    EXPECT_TRUE(stubborn.isVisible());
}

}  // namespace
}  // namespace tilvar
