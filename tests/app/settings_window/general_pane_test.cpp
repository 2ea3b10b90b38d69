/*
 * Tests the general pane's text helpers and its widgets. generalFooter and windowAccessLabel are
 * checked by table and direct calls. GeneralPane runs over SettingsFixture, whose settings, temp
 * folder, access state and onboarding counter stand behind its controls. The checks cover toggles
 * that write settings and follow changes made elsewhere, launch-at-login failures shown in the
 * footer, and a window-access row that switches on each check and polls only while shown.
 */
#include "app/settings_window/general_pane.h"

#include <gtest/gtest.h>

#include <QTest>
#include <filesystem>

#include "app/settings_window/general_texts.h"
#include "settings_fixture.h"

namespace tilvar {
namespace {

// A launch error wins whatever the tray setting. The tray hint appears only with no error and the
// icon off, and nothing is shown otherwise.
TEST(GeneralTexts, FooterHasThreeStates) {
    const struct {
        const char* name;
        std::optional<std::string> error;
        bool trayIcon;
        std::optional<std::string> footer;
    } rows[] = {
        {"nothing to say", std::nullopt, true, std::nullopt},
        {"tray icon off: the way back", std::nullopt, false,
         "Start tilvar again from your applications menu to get back to Settings."},
        {"a launch error comes first", "Permission denied", false,
         "Couldn't change launch at login: Permission denied"},
        {"a launch error alone", "Permission denied", true,
         "Couldn't change launch at login: Permission denied"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(generalFooter(row.error, row.trayIcon), row.footer);
    }
}

// An empty window manager name is treated like none, and denied access yields no label.
TEST(GeneralTexts, WindowAccessNamesTheWindowManager) {
    EXPECT_EQ(windowAccessLabel({true, "Openbox"}), "Allowed (Openbox)");
    EXPECT_EQ(windowAccessLabel({true, std::nullopt}), "Allowed");
    EXPECT_EQ(windowAccessLabel({true, ""}), "Allowed");
    EXPECT_EQ(windowAccessLabel({false, "Openbox"}), std::nullopt);
}

class GeneralPaneTest : public ::testing::Test, public testing::SettingsFixture {};

// Each row checks both directions: the box starts at the stored value, a click flips the setting,
// and a write from outside moves the box back. The combo maps index 1 to displayWithFocusedWindow
// and index 0 to displayUnderMouse.
TEST_F(GeneralPaneTest, TogglesWriteTheSettingsAndFollowChangesMadeElsewhere) {
    GeneralPane pane(services);
    const struct {
        const char* name;
        QCheckBox* box;
        std::function<bool()> read;
        std::function<void(bool)> writeElsewhere;
    } rows[] = {
        {"tray icon", pane.showInTray(), [&] { return settings.showMenuBarIcon(); },
         [&](bool v) { settings.setShowMenuBarIcon(v); }},
        {"cycling", pane.cycleOnRepeat(), [&] { return settings.cycleOnRepeat(); },
         [&](bool v) { settings.setCycleOnRepeat(v); }},
        {"arrange confirmation", pane.arrangeConfirmation(),
         [&] { return settings.showArrangeHUD(); }, [&](bool v) { settings.setShowArrangeHUD(v); }},
        {"action confirmation", pane.actionConfirmation(), [&] { return settings.showActionHUD(); },
         [&](bool v) { settings.setShowActionHUD(v); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const bool before = row.read();
        EXPECT_EQ(row.box->isChecked(), before);
        row.box->click();
        EXPECT_EQ(row.read(), !before);
        row.writeElsewhere(before);
        EXPECT_EQ(row.box->isChecked(), before);
    }

    pane.arrangeTarget()->setCurrentIndex(1);
    EXPECT_EQ(settings.arrangeTarget(), ArrangeTarget::displayWithFocusedWindow);
    settings.setArrangeTarget(ArrangeTarget::displayUnderMouse);
    EXPECT_EQ(pane.arrangeTarget()->currentIndex(), 0);
    EXPECT_EQ(pane.arrangeTarget()->currentText(), "Display under the pointer");
}

// The footer starts hidden with the tray icon on; turning the icon off brings up the way-back
// hint.
TEST_F(GeneralPaneTest, FooterFollowsTheTrayIconAndLaunchErrors) {
    GeneralPane pane(services);
    EXPECT_TRUE(pane.footer()->isHidden());
    pane.showInTray()->click();
    EXPECT_FALSE(pane.footer()->isHidden());
    EXPECT_EQ(pane.footer()->text(),
              "Start tilvar again from your applications menu to get back to Settings.");

    // A file where the autostart folder belongs makes enabling fail.
    testing::writeText(temp / "autostart", "in the way");
    // Enabling must create the autostart folder, which fails here. The footer shows the error, and
    // the toggle stays unchecked because it reflects the disk, not the click.
    pane.launchAtLogin()->click();
    EXPECT_TRUE(pane.footer()->text().startsWith("Couldn't change launch at login: "))
        << pane.footer()->text().toStdString();
    EXPECT_FALSE(pane.launchAtLogin()->isChecked()) << "the toggle shows what is on disk";

    std::filesystem::remove(temp / "autostart");
    // With the blocker gone, enabling writes tilvar.desktop under the fixture's temp folder. The
    // footer falls back to the tray hint because the icon is still off.
    pane.launchAtLogin()->click();
    EXPECT_TRUE(pane.launchAtLogin()->isChecked());
    EXPECT_TRUE(std::filesystem::exists(temp / "autostart" / "tilvar.desktop"));
    EXPECT_TRUE(settings.launchAtLogin());
    EXPECT_EQ(pane.footer()->text(),
              "Start tilvar again from your applications menu to get back to Settings.");
}

// Visibility checks need the pane shown. The poll runs every 2000 ms while shown, the set-up
// button starts onboarding once, each recheck swaps the two rows to match the current access, and
// hiding stops the poll.
TEST_F(GeneralPaneTest, WindowAccessRowSwitchesOnEachCheckAndPollsWhileShown) {
    access = {false, std::nullopt};
    GeneralPane pane(services);
    pane.show();
    EXPECT_TRUE(pane.accessPoll().isActive());
    EXPECT_EQ(pane.accessPoll().interval(), 2000);
    EXPECT_TRUE(pane.setUpAccess()->isVisible());
    EXPECT_FALSE(pane.accessAllowed()->isVisible());
    pane.setUpAccess()->click();
    EXPECT_EQ(onboardings, 1);

    access = {true, "Openbox"};
    pane.recheckWindowAccess();
    EXPECT_FALSE(pane.setUpAccess()->isVisible());
    EXPECT_TRUE(pane.accessAllowed()->isVisible());
    EXPECT_TRUE(pane.accessAllowed()->text().endsWith("Allowed (Openbox)"));

    access = {false, std::nullopt};
    pane.recheckWindowAccess();
    EXPECT_TRUE(pane.setUpAccess()->isVisible());

    pane.hide();
    EXPECT_FALSE(pane.accessPoll().isActive());
}

}  // namespace
}  // namespace tilvar
