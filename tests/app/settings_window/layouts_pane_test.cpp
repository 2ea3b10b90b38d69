/*
 * Tests the layouts pane against SettingsFixture settings: slider values stored in steps, the text
 * shown beside each slider, the clamped spin box, the confirmed forget action and restore
 * defaults. Each widget writes settings when changed and redraws when settings change elsewhere,
 * including the layout diagram's target slots.
 */
#include "app/settings_window/layouts_pane.h"

#include <gtest/gtest.h>

#include <QTest>

#include "settings_fixture.h"

namespace tilvar {
namespace {

class LayoutsPaneTest : public ::testing::Test, public testing::SettingsFixture {};

// Slider positions are steps rather than points: the gap slider moves in steps of 2. Key presses
// stay within the slider's range, so twenty Right presses stop the gap at 32, and End takes the
// margin to its top of 48.
TEST_F(LayoutsPaneTest, SlidersStoreSnappedValuesAndShowTheirText) {
    LayoutsPane pane(services);
    EXPECT_EQ(pane.gap()->text(), "8 pt");
    EXPECT_EQ(pane.ratio()->text(), "55 %");

    pane.gap()->slider()->setValue(6);  // six steps of 2
    EXPECT_EQ(settings.gap(), 12);
    EXPECT_EQ(pane.gap()->text(), "12 pt");
    // The keyboard stops at the end of the range.
    pane.gap()->slider()->setFocus();
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(pane.gap()->slider(), Qt::Key_Right);
    EXPECT_EQ(settings.gap(), 32);
    QTest::keyClick(pane.margin()->slider(), Qt::Key_End);
    EXPECT_EQ(settings.outerMargin(), 48);

    pane.ratio()->slider()->setValue(13);
    EXPECT_DOUBLE_EQ(settings.masterRatio(), 0.65);
    EXPECT_EQ(pane.ratio()->text(), "65 %");
}

// A stored value off the slider's steps is shown as stored, not snapped, and showing it writes
// nothing: 0.625 reads as 63 % and gap 7 as 7 pt.
TEST_F(LayoutsPaneTest, StoredValuesOffTheStepShowAsStored) {
    settings.setMasterRatio(0.625);
    settings.setGap(7);
    LayoutsPane pane(services);
    EXPECT_EQ(pane.ratio()->text(), "63 %");
    EXPECT_EQ(pane.gap()->text(), "7 pt");
    EXPECT_DOUBLE_EQ(settings.masterRatio(), 0.625) << "showing writes nothing";
    // Changes made elsewhere show at once, and the diagram follows them.
    const auto before = pane.diagram()->targetSlots();
    settings.setMasterRatio(0.3);
    EXPECT_EQ(pane.ratio()->text(), "30 %");
    // A smaller master ratio narrows the diagram's first slot.
    EXPECT_NE(pane.diagram()->targetSlots(), before);
    EXPECT_LT(pane.diagram()->targetSlots().at(0).w, before.at(0).w);
}

// Values typed outside 2 to 16 are clamped before storing, e.g. 1 stores 2 and 17 stores 16, and
// Down at 2 stays at 2.
TEST_F(LayoutsPaneTest, WindowsPerDisplayStaysBetweenTwoAndSixteen) {
    LayoutsPane pane(services);
    QSpinBox* spin = pane.windowsPerDisplay();
    EXPECT_EQ(spin->value(), 9);
    const struct {
        int typed;
        int stored;
    } rows[] = {{1, 2}, {2, 2}, {16, 16}, {17, 16}, {12, 12}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed);
        spin->setValue(row.typed);
        EXPECT_EQ(settings.maxWindows(), row.stored);
    }
    spin->setValue(2);
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(settings.maxWindows(), 2);
}

// The fixture records each question asked and returns answer. Cancelling keeps the layouts and the
// button enabled, while confirming clears them, counts one forget and disables the button.
TEST_F(LayoutsPaneTest, ForgetAsksFirstAndIsOffWhileNothingIsRemembered) {
    LayoutsPane pane(services);
    EXPECT_FALSE(pane.forget()->isEnabled());
    settings.setPreferredLayouts({{"DP-1#3", LayoutID::grid}});
    EXPECT_TRUE(pane.forget()->isEnabled());

    answer = false;
    pane.forget()->click();
    EXPECT_EQ(questions, std::vector<std::string>{"Forget remembered layouts?"});
    EXPECT_EQ(forgotten, 0);
    EXPECT_EQ(settings.preferredLayouts().size(), 1u) << "cancel changes nothing";
    EXPECT_TRUE(pane.forget()->isEnabled());

    answer = true;
    pane.forget()->click();
    EXPECT_EQ(forgotten, 1);
    EXPECT_TRUE(settings.preferredLayouts().empty());
    EXPECT_FALSE(pane.forget()->isEnabled());
    EXPECT_EQ(forgetLayoutsConfirmation().confirmButton, "Forget Layouts");
}

// Gap, ratio, window count and cycling go back to their defaults, while remembered layouts
// survive. The widgets show the restored values at once.
TEST_F(LayoutsPaneTest, RestoreDefaultsResetsTheLayoutSettingsOnly) {
    LayoutsPane pane(services);
    settings.setGap(20);
    settings.setMasterRatio(0.7);
    settings.setMaxWindows(4);
    settings.setCycleOnRepeat(false);
    settings.setPreferredLayouts({{"DP-1#3", LayoutID::grid}});
    pane.restoreDefaults()->click();
    EXPECT_EQ(settings.gap(), 8);
    EXPECT_EQ(settings.masterRatio(), 0.55);
    EXPECT_EQ(settings.maxWindows(), 9);
    EXPECT_TRUE(settings.cycleOnRepeat());
    EXPECT_EQ(settings.preferredLayouts().size(), 1u);
    EXPECT_EQ(pane.gap()->text(), "8 pt");
    EXPECT_EQ(pane.windowsPerDisplay()->value(), 9);
}

}  // namespace
}  // namespace tilvar
