/*
 * Drives SettingsWindowController through the fixture's fake services. The tests cover the window
 * made on the first show and reused after it, its keyboard shortcuts, and geometry written to a
 * state file on close and read back by the next controller. They also cover corrupt or special
 * files where that state file belongs, clamping of restored geometry to a screen, a shortcuts pane
 * handed in from outside, and the About and Updates pages. Each test gets a new fixture, so the
 * state file starts absent.
 */
#include "app/settings_window/settings_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QTest>

#include "app/settings_window/about_pane.h"
#include "app/settings_window/settings_window_controller.h"
#include "app/settings_window/updates_pane.h"
#include "app/settings_window/window_geometry_file.h"
#include "settings_fixture.h"

namespace tilvar {
namespace {

class SettingsWindowTest : public ::testing::Test, public testing::SettingsFixture {
  protected:
    // Inside the fixture's temp folder, so each test starts with no saved geometry and never
    // touches a real one.
    std::filesystem::path stateFile = temp / "state" / "tilvar" / "settings-window.json";
};

// Every pane round-trips through its raw value; "About" is rejected although the sidebar shows
// "About", so raw values are not the shown titles.
TEST_F(SettingsWindowTest, PaneNamesAreExactlyTheSix) {
    for (SettingsPane pane : allSettingsPanes)
        EXPECT_EQ(settingsPaneFromRawValue(rawValue(pane)), pane);
    EXPECT_EQ(settingsPaneFromRawValue("About"), std::nullopt);
    EXPECT_EQ(settingsPaneFromRawValue(""), std::nullopt);
    EXPECT_EQ(title(SettingsPane::apps), "Apps");
}

TEST_F(SettingsWindowTest, OneWindowMadeOnFirstShowSwitchingPanesInPlace) {
    SettingsWindowController controller(services, stateFile);
    // No window exists until the first show.
    EXPECT_EQ(controller.window(), nullptr);
    controller.show(SettingsPane::general);
    SettingsWindow* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "tilvar Settings");
    // 760 by 560 is the size used whenever no usable geometry was saved.
    EXPECT_EQ(window->size(), QSize(760, 560));
    EXPECT_EQ(window->minimumSize(), QSize(680, 460));
    EXPECT_EQ(window->sidebar()->count(), 6);
    EXPECT_EQ(window->sidebar()->item(5)->text(), "About");

    // Moving the window first shows that a second show only switches the pane and does not
    // re-centre it.
    window->move(120, 90);
    const QPoint placed = window->pos();
    controller.show(SettingsPane::about);
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(window->pane(), SettingsPane::about);
    EXPECT_EQ(window->pos(), placed) << "an open window stays where it is";
    EXPECT_TRUE(window->page(SettingsPane::about)->isVisible());
    EXPECT_FALSE(window->page(SettingsPane::general)->isVisible());

    // The sidebar switches panes too.
    window->sidebar()->setCurrentRow(static_cast<int>(SettingsPane::layouts));
    EXPECT_EQ(window->pane(), SettingsPane::layouts);
}

TEST_F(SettingsWindowTest, KeysOfTheWindow) {
    SettingsWindowController controller(services, stateFile);
    controller.show(SettingsPane::apps);
    SettingsWindow* window = controller.window();
    // Window shortcuts work in the active window only.
    QApplication::setActiveWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(window->pane(), SettingsPane::general);
    // Ctrl+Q goes to services.quit, which the fixture counts in quits.
    QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
    // Ctrl+W hides the window, and the controller then reports it as closed.
    QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(controller.isOpen());
}

TEST_F(SettingsWindowTest, SizeAndPlaceAreRememberedAcrossRuns) {
    {
        // The scope ends this controller after the close has written the state file, so the next
        // controller must read it back.
        SettingsWindowController controller(services, stateFile);
        controller.show(SettingsPane::general);
        controller.window()->setGeometry(200, 150, 900, 640);
        controller.window()->close();
    }
    ASSERT_TRUE(std::filesystem::exists(stateFile));
    SettingsWindowController next(services, stateFile);
    next.show(SettingsPane::general);
    EXPECT_EQ(next.window()->geometry(), QRect(200, 150, 900, 640));
}

TEST_F(SettingsWindowTest, ACorruptStateFileIsIgnored) {
    // Truncated JSON, wrong value types, a non-object document and an empty file must all fall
    // back to the default size.
    for (const char* text : {"{\"geometry\": 12", "{\"geometry\": \"!!!\"}", "[1, 2]",
                             "{\"geometry\": \"AAAA\"}", ""}) {
        SCOPED_TRACE(text);
        testing::writeText(stateFile, text);
        SettingsWindowController controller(services, stateFile);
        controller.show(SettingsPane::general);
        EXPECT_TRUE(controller.window()->isVisible());
        EXPECT_EQ(controller.window()->size(), QSize(760, 560));
    }
}

// A crafted state file could put the window almost entirely off the screen.
TEST(WindowGeometryFile, RestoredWindowStaysWithinReach) {
    const QRect screen(0, 0, 1920, 1080);
    struct Row {
        const char* name;
        QRect window;
        QRect placed;
    };
    // Against a 1920 by 1080 screen: at x 1470 a 900-wide window shows 450 pixels, exactly half,
    // and stays; at x 1480 only 440 show, so x becomes 1920 minus 900, which is 1020. A y of -10
    // becomes 0. The far-off window lands at x 0 and y 1080 minus 640, which is 440. A window
    // larger than the screen keeps its size and moves to the origin.
    const Row rows[] = {
        {"inside", {200, 150, 900, 640}, {200, 150, 900, 640}},
        {"half off the right edge", {1470, 100, 900, 640}, {1470, 100, 900, 640}},
        {"less than half shows", {1480, 100, 900, 640}, {1020, 100, 900, 640}},
        {"title bar above the screen", {200, -10, 900, 640}, {200, 0, 900, 640}},
        {"far off to the left and below", {-30000, 30000, 900, 640}, {0, 440, 900, 640}},
        {"larger than the screen", {-500, -500, 2500, 1500}, {0, 0, 2500, 1500}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(reachableGeometry(row.window, screen), row.placed);
    }
}

// A FIFO or a link to a device where the state file belongs is never opened:
// the window opens centred at once and closing it replaces nothing.
TEST_F(SettingsWindowTest, SpecialFileInPlaceOfTheStateFileIsLeftAlone) {
    // Opening a FIFO for reading blocks until a writer appears, so reading it here would hang the
    // test; readWindowGeometry must answer nullopt at once.
    std::filesystem::create_directories(stateFile.parent_path());
    ASSERT_EQ(::mkfifo(stateFile.c_str(), 0600), 0);
    EXPECT_EQ(readWindowGeometry(stateFile), std::nullopt);
    {
        SettingsWindowController controller(services, stateFile);
        controller.show(SettingsPane::general);
        EXPECT_EQ(controller.window()->size(), QSize(760, 560));
        controller.window()->close();
    }
    // Saving on close must not replace the FIFO with a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(stateFile)) << "the FIFO became a file";
}

TEST_F(SettingsWindowTest, ShortcutsPaneIsHandedInAndReplacesTheEmptyPage) {
    SettingsWindowController controller(services, stateFile);
    QPointer<QLabel> made;
    // The factory is set before the first show; QPointer turns null if the label is deleted, so
    // the assert checks that it was built and is still alive.
    controller.setShortcutsPaneFactory([&] {
        made = new QLabel(QStringLiteral("the shortcuts"));
        return made.data();
    });
    controller.show(SettingsPane::shortcuts);
    ASSERT_TRUE(made);
    // Under the page's title, as on every page.
    QWidget* page = controller.window()->page(SettingsPane::shortcuts);
    EXPECT_EQ(made->parentWidget(), page);
    EXPECT_TRUE(made->isVisible());
    // The apps page shares its parent with the shortcuts page, so the handed-in pane fills the
    // existing slot.
    EXPECT_EQ(controller.window()->page(SettingsPane::apps)->parentWidget(), page->parentWidget())
        << "the other panes keep their places";
}

TEST_F(SettingsWindowTest, AboutCopiesDiagnosticsAndSaysSoUntilShownAnew) {
    DisplayInfo display;
    display.name = "Virtual-1";
    display.frame = {0, 0, 1920, 1080};
    displays = {display};
    // 0.57 times 100 is just under 57 in double arithmetic, and the diagnostics report it as 56%
    // without rounding.
    settings.setMasterRatio(0.57);
    settings.setIgnoredApps({"a", "b"});
    SettingsWindowController controller(services, stateFile);
    controller.show(SettingsPane::about);
    auto* about = static_cast<AboutPane*>(controller.window()->page(SettingsPane::about));
    EXPECT_EQ(about->copyButton()->text(), "Copy Diagnostics");
    about->copyButton()->click();
    EXPECT_EQ(about->copyButton()->text(), "Copied");
    const QString copied = QGuiApplication::clipboard()->text();
    const QStringList lines = copied.split('\n');
    // Only some of the eight lines are checked exactly; the others depend on the machine running
    // the test.
    ASSERT_EQ(lines.size(), 8) << copied.toStdString();
    EXPECT_TRUE(lines[0].startsWith("tilvar ")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith("Linux ")) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(", Openbox")) << lines[1].toStdString();
    EXPECT_EQ(lines[3], "Displays: Virtual-1 1920x1080");
    EXPECT_EQ(lines[4], "Arrange target: displayUnderMouse, gap 8, margin 8, master 56%, max 9");
    EXPECT_EQ(lines[7], "Ignored apps: 2, always-primary apps: 0");

    // Showing another pane and then About again puts the button back to its first text.
    controller.show(SettingsPane::general);
    controller.show(SettingsPane::about);
    EXPECT_EQ(about->copyButton()->text(), "Copy Diagnostics");
}

TEST_F(SettingsWindowTest, UpdatesSayHowTilvarIsUpdated) {
    SettingsWindowController controller(services, stateFile);
    controller.show(SettingsPane::updates);
    const auto labels = controller.window()->page(SettingsPane::updates)->findChildren<QLabel*>();
    // Any label on the page with exactly this text passes.
    bool found = false;
    for (QLabel* label : labels)
        found =
            found || label->text() == "tilvar is updated through your system's package manager.";
    EXPECT_TRUE(found);
}

}  // namespace
}  // namespace tilvar
