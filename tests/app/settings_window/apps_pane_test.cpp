/*
 * Builds an AppsPane over SettingsFixture and checks its primary and ignored AppList widgets.
 * Fixture fields set the settings, desktop names, running apps, window icons and the paths a
 * chooser returns. Rows are driven through the Qt accessibility action interface, the way
 * assistive tools drive them. The add menu is read back as plain text. Edits flow both ways: a row
 * action writes the settings, and the list's ids and rows follow settings changed from outside.
 */
#include "app/settings_window/apps_pane.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QTest>

#include "settings_fixture.h"
#include "temp_folder.h"

namespace tilvar {
namespace {

class AppsPaneTest : public ::testing::Test, public testing::SettingsFixture {
  protected:
    // Returns an empty list when the row exposes no accessible element or action interface, so a
    // missing interface shows up as a failed comparison rather than a crash.
    QStringList actionsOf(AppRow* row) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(row);
        if (!element || !element->actionInterface()) return {};
        return element->actionInterface()->actionNames();
    }
    // processEvents lets any queued reaction to the action finish before the test reads settings
    // or rows.
    void doAction(AppRow* row, const QString& action) {
        QAccessible::queryAccessibleInterface(row)->actionInterface()->doAction(action);
        QCoreApplication::processEvents();
    }
    // fillAddMenu runs first so the menu reflects the current running apps. A separator reads as
    // --, and a disabled action gets " (off)", e.g. {"XTerm", "--", "Choose…"}.
    QStringList menuTexts(AppList* list) {
        list->fillAddMenu();
        QStringList texts;
        for (QAction* action : list->addMenu()->actions())
            texts << (action->isSeparator()
                          ? QStringLiteral("--")
                          : action->text() + (action->isEnabled() ? "" : " (off)"));
        return texts;
    }
};

// Firefox has a desktop name in apps, while XTerm has none and so shows its id. Only the primary
// list offers reordering and accepts drops.
TEST_F(AppsPaneTest, RowsShowDesktopNamesOrTheIdAndOfferTheirActions) {
    apps["firefox"] = {"Firefox Web Browser", "firefox"};
    settings.setPrimaryApps({"firefox", "XTerm", "Gedit"});
    settings.setIgnoredApps({"Slack"});
    AppsPane pane(services);

    const auto rows = pane.primary()->rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->name(), "Firefox Web Browser");
    EXPECT_EQ(rows[1]->name(), "XTerm") << "no desktop entry: the id";
    EXPECT_EQ(rows[0]->removeButton()->accessibleName(), "Remove Firefox Web Browser");
    EXPECT_EQ(rows[0]->removeButton()->toolTip(), "Remove");
    EXPECT_EQ(actionsOf(rows[0]), (QStringList{"Move Up", "Move Down", "Remove"}));
    EXPECT_TRUE(pane.primary()->emptyLabel()->isHidden());

    const auto ignored = pane.ignored()->rows();
    ASSERT_EQ(ignored.size(), 1u);
    EXPECT_EQ(actionsOf(ignored[0]), QStringList{"Remove"}) << "the ignored list keeps no order";
    EXPECT_FALSE(pane.ignored()->acceptDrops());
    EXPECT_TRUE(pane.primary()->acceptDrops());
}

// The windowIcon service gives a red image for TestApp and a null image otherwise. A row with no
// icon has no child label named icon at all, not an empty one, and the check at the centre pixel
// 8, 8 confirms the running window's image is used.
TEST_F(AppsPaneTest, ARowWithoutAnIconHasNoSquareWhereTheIconWouldBe) {
    // No icon theme on the offscreen platform: only a window's own icon.
    QImage own(16, 16, QImage::Format_ARGB32);
    own.fill(Qt::red);
    services.windowIcon = [&](const std::string& id) { return id == "TestApp" ? own : QImage(); };
    settings.setPrimaryApps({"TestApp", "NoSuchApp"});
    AppsPane pane(services);

    const auto rows = pane.primary()->rows();
    ASSERT_EQ(rows.size(), 2u);
    auto* icon = rows[0]->findChild<QLabel*>(QStringLiteral("icon"));
    ASSERT_NE(icon, nullptr) << "a running window's icon";
    EXPECT_EQ(icon->pixmap().toImage().pixel(8, 8), QColor(Qt::red).rgb());
    EXPECT_EQ(rows[1]->findChild<QLabel*>(QStringLiteral("icon")), nullptr);
}

// All cases act on the same pane, so each starts from the previous result. After first down gives
// b, a, c, last up moves c to give b, c, a, and removing the middle row drops c to leave b, a.
TEST_F(AppsPaneTest, MoveUpAndDownAtTheEndsDoNothing) {
    settings.setPrimaryApps({"a", "b", "c"});
    AppsPane pane(services);
    const struct {
        const char* name;
        std::size_t row;
        QString action;
        std::vector<std::string> expected;
    } rows[] = {
        {"first up", 0, AppRow::kMoveUp, {"a", "b", "c"}},
        {"last down", 2, AppRow::kMoveDown, {"a", "b", "c"}},
        {"first down", 0, AppRow::kMoveDown, {"b", "a", "c"}},
        {"last up", 2, AppRow::kMoveUp, {"b", "c", "a"}},
        {"middle removed", 1, AppRow::kRemove, {"b", "a"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        doAction(pane.primary()->rows().at(row.row), row.action);
        EXPECT_EQ(settings.primaryApps(), row.expected);
        EXPECT_EQ(pane.primary()->ids(), row.expected);
    }
    // The ignored list has no order to change.
    settings.setIgnoredApps({"x", "y"});
    doAction(pane.ignored()->rows().at(1), AppRow::kMoveUp);
    EXPECT_EQ(settings.ignoredApps(), (std::vector<std::string>{"x", "y"}));
    pane.ignored()->rows().at(0)->removeButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(settings.ignoredApps(), std::vector<std::string>{"y"});
}

// Removing the row at index 2, an "a", also takes the "a" at index 0, leaving only b. The empty
// label stays hidden while any row remains.
TEST_F(AppsPaneTest, RemoveTakesEveryOccurrenceAndEmptyListsSaySo) {
    settings.setIgnoredApps({"a", "b", "a"});
    AppsPane pane(services);
    EXPECT_TRUE(pane.ignored()->emptyLabel()->isHidden());
    doAction(pane.ignored()->rows().at(2), AppRow::kRemove);
    EXPECT_EQ(settings.ignoredApps(), std::vector<std::string>{"b"});
    doAction(pane.ignored()->rows().at(0), AppRow::kRemove);
    EXPECT_FALSE(pane.ignored()->emptyLabel()->isHidden());
    EXPECT_EQ(pane.ignored()->emptyLabel()->text(), "No ignored apps.");
    EXPECT_EQ(pane.primary()->emptyLabel()->text(), "No apps yet. The active window is primary.");
}

// Neither tilvar nor the already listed firefox is offered, and Nautilus appears under its desktop
// name Files. Choices are sorted by name, followed by a separator and Choose…. Each list excludes
// only its own ids, so the ignored list still offers firefox and Nautilus. With nothing left to
// offer, a disabled placeholder stands first.
TEST_F(AppsPaneTest, AddAppOffersRunningAppsNotYetListedAndNeverTilvar) {
    apps["Nautilus"] = {"Files", ""};
    running = {"XTerm", "tilvar", "Nautilus", "firefox"};
    settings.setPrimaryApps({"firefox"});
    AppsPane pane(services);
    EXPECT_EQ(menuTexts(pane.primary()), (QStringList{"Files", "XTerm", "--", "Choose\u2026"}));
    // Picking one appends it; it is then no longer offered.
    pane.primary()->addMenu()->actions().at(0)->trigger();
    EXPECT_EQ(settings.primaryApps(), (std::vector<std::string>{"firefox", "Nautilus"}));
    EXPECT_EQ(menuTexts(pane.primary()), (QStringList{"XTerm", "--", "Choose\u2026"}));
    // The other list offers what this one has.
    EXPECT_EQ(menuTexts(pane.ignored()),
              (QStringList{"Files", "firefox", "XTerm", "--", "Choose\u2026"}));

    running = {"tilvar", "firefox"};
    EXPECT_EQ(menuTexts(pane.primary()),
              (QStringList{"No other apps are running (off)", "--", "Choose\u2026"}));
}

// chosen is what the file chooser returns, and an empty value acts as a cancel that changes
// nothing. Of three picked files, notes.txt yields no id and xterm is already listed, so only
// Nautilus, from StartupWMClass, is appended.
TEST_F(AppsPaneTest, ChooseAddsTheAppsOfDesktopEntriesAndSkipsTheRest) {
    testing::TempFolder entries;
    testing::writeText(entries / "org.gnome.Nautilus.desktop",
                       "[Desktop Entry]\nType=Application\nName=Files\nStartupWMClass=Nautilus\n");
    testing::writeText(entries / "xterm.desktop",
                       "[Desktop Entry]\nType=Application\nName=XTerm\n");
    testing::writeText(entries / "notes.txt", "just text");
    settings.setIgnoredApps({"xterm"});
    AppsPane pane(services);

    chosen = {};
    pane.ignored()->choose();
    EXPECT_EQ(settings.ignoredApps(), std::vector<std::string>{"xterm"}) << "cancelled";

    chosen = {QString::fromStdString((entries / "notes.txt").string()),
              QString::fromStdString((entries / "org.gnome.Nautilus.desktop").string()),
              QString::fromStdString((entries / "xterm.desktop").string())};
    pane.ignored()->choose();
    EXPECT_EQ(settings.ignoredApps(), (std::vector<std::string>{"xterm", "Nautilus"}));
}

}  // namespace
}  // namespace tilvar
