/*
 * Tests OnboardingController with a fake access check that returns whatever problem string the
 * test sets, counting each call, while the finish and quit callbacks only count too. Tests show
 * the window, change the problem, then poll by hand or let the timer poll, and check which group
 * is visible and which button Return presses. Every way of closing must finish exactly once, stop
 * polling and leave no window, whereas Ctrl+M only minimizes.
 */
#include "app/onboarding/onboarding_controller.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "app/onboarding/onboarding_window.h"
#include "process_until.h"

namespace tilvar {
namespace {

using tilvar::testing::processUntil;

// Any non-empty problem shows the missing group; an empty one shows the granted group.
const std::string kNoWindowManager = "No EWMH window manager is running on :7.";

class OnboardingTest : public ::testing::Test {
  protected:
    // Read by the controller from its construction on.
    std::string problem = kNoWindowManager;
    // Counts calls of the access check, so a single keypress can be shown to run exactly one.
    int checks = 0;
    int finished = 0;
    int quits = 0;
    // problem is declared above controller, so it is already set when the controller first reads
    // it.
    OnboardingController controller{[this] {
                                        ++checks;
                                        return problem;
                                    },
                                    [this] { ++finished; }};

    void SetUp() override {
        // The quit callback is given after construction, through setQuit.
        controller.setQuit([this] { ++quits; });
    }

    OnboardingWindow& shown() {
        // Calls show() each time; the tests rely on a second call reusing the open window.
        controller.show();
        OnboardingWindow* window = controller.window();
        EXPECT_NE(window, nullptr);
        return *window;
    }
    static bool showsGranted(const OnboardingWindow& window) {
        // isHidden reads each group's own hidden flag, whatever its parent's visibility.
        return !window.grantedGroup()->isHidden() && window.missingGroup()->isHidden();
    }
    static bool showsMissing(const OnboardingWindow& window) {
        return window.grantedGroup()->isHidden() && !window.missingGroup()->isHidden();
    }
    // Closed windows go with the next turn of the event loop.
    static int onboardingWindows() {
        // Runs pending deleteLater calls first, so a closed window no longer counts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int count = 0;
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += qobject_cast<OnboardingWindow*>(widget) != nullptr;
        return count;
    }
};

TEST_F(OnboardingTest, AWindowOfItsOwnSizeAndTitle) {
    EXPECT_EQ(controller.window(), nullptr);
    OnboardingWindow& window = shown();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Welcome to tilvar");
    // The window is a fixed 520x420.
    EXPECT_EQ(window.size(), QSize(520, 420));
    EXPECT_TRUE(controller.isPolling());
}

// The groups follow the access check at every poll, both ways, and the
// button Return presses follows them.
TEST_F(OnboardingTest, GroupsSwitchWithTheAccessCheck) {
    OnboardingWindow& window = shown();
    ASSERT_TRUE(showsMissing(window));
    EXPECT_EQ(window.diagnosisLabel()->text().toStdString(), kNoWindowManager);
    EXPECT_EQ(window.defaultButton(), window.checkButton());
    EXPECT_TRUE(window.checkButton()->isDefault());

    problem.clear();
    // poll() runs the check at once instead of waiting for the timer.
    controller.poll();
    EXPECT_TRUE(showsGranted(window));
    EXPECT_EQ(window.defaultButton(), window.startButton());
    EXPECT_TRUE(window.startButton()->isDefault());

    problem = "No X11 display found. Wayland sessions can't be arranged by other programs.";
    controller.poll();
    EXPECT_TRUE(showsMissing(window));
    EXPECT_EQ(window.diagnosisLabel()->text().toStdString(), problem);
}

// Nothing but the one-second timer runs the check here.
TEST_F(OnboardingTest, ThePollNoticesByItselfWithinAboutASecond) {
    OnboardingWindow& window = shown();
    problem.clear();
    // 2500 ms gives the one-second timer room for at least two ticks.
    EXPECT_TRUE(processUntil([&] { return showsGranted(window); }, 2500));
}

TEST_F(OnboardingTest, CheckAgainAndReturnCheckAtOnce) {
    OnboardingWindow& window = shown();
    problem.clear();
    const int before = checks;
    // Return presses the default button, Check Again, which runs exactly one check before keyClick
    // returns.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(checks, before + 1);
    EXPECT_TRUE(showsGranted(window));
    // Now Return starts: the window closes.
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(controller.window(), nullptr);
    EXPECT_EQ(finished, 1);
}

TEST_F(OnboardingTest, ShowingTwiceKeepsOneWindow) {
    OnboardingWindow* first = &shown();
    OnboardingWindow* second = &shown();
    EXPECT_EQ(first, second);
    // Only one OnboardingWindow is among the top-level widgets, and showing again did not finish.
    EXPECT_EQ(onboardingWindows(), 1);
    EXPECT_EQ(finished, 0);
}

TEST_F(OnboardingTest, EveryWayOfClosingFinishesOnce) {
    struct Row {
        const char* name;
        std::function<void(OnboardingWindow&)> close;
    };
    const Row rows[] = {
        {"close button", [](OnboardingWindow& window) { window.close(); }},
        {"Ctrl+W",
         [](OnboardingWindow& window) {
             QTest::keyClick(&window, Qt::Key_W, Qt::ControlModifier);
         }},
        {"Start using tilvar",
         [this](OnboardingWindow& window) {
             problem.clear();
             controller.poll();
             QTest::mouseClick(window.startButton(), Qt::LeftButton);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        finished = 0;
        // Each row starts missing with a fresh window, since the row before closed its own.
        problem = kNoWindowManager;
        OnboardingWindow& window = shown();
        // Activated first so the keyboard shortcut in the Ctrl+W row reaches the window.
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        row.close(window);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(controller.window(), nullptr);
        EXPECT_FALSE(controller.isPolling());
        EXPECT_EQ(onboardingWindows(), 0);
        // Checked again after onboardingWindows() has flushed deferred deletes, so destroying the
        // window does not finish a second time.
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(OnboardingTest, TheHelpStartsFoldedInEveryNewWindow) {
    OnboardingWindow& first = shown();
    EXPECT_TRUE(first.helpLabel()->isHidden());
    // The toggle unfolds the help text.
    QTest::mouseClick(first.helpToggle(), Qt::LeftButton);
    EXPECT_FALSE(first.helpLabel()->isHidden());
    EXPECT_EQ(first.helpLabel()->text(),
              "Some minimal window managers don't publish the EWMH properties tilvar reads. Check "
              "that yours lists _NET_CLIENT_LIST_STACKING with: xprop -root _NET_SUPPORTED");
    // Closing discards the window; the next show() builds a new one with the help folded again.
    first.close();
    OnboardingWindow& second = shown();
    EXPECT_TRUE(second.helpLabel()->isHidden());
    EXPECT_EQ(second.helpToggle()->text(), "It's running but tilvar still can't see it");
}

TEST_F(OnboardingTest, MinimizeAndQuitKeys) {
    OnboardingWindow& window = shown();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Ctrl+Q only calls the quit callback; the window stays open for the Ctrl+M check.
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    QTest::keyClick(&window, Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(window.isMinimized());
    // Minimized is still open: no finish.
    EXPECT_EQ(finished, 0);
}

}  // namespace
}  // namespace tilvar
