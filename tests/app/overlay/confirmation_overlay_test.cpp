/*
 * Tests ConfirmationOverlay against a fake desk of two displays and a manual clock and scheduler,
 * so placement, fading and timing run without a real screen or wall time. One window is made on
 * the first message and reused; each show places it on the display under the pointer, sets plain,
 * one-line, elided text, announces the full text and schedules the fade. Grabbed images check the
 * palette colours, and OverlayPresenter is checked to pass each message to the overlay and, when
 * given one, to a second presenter.
 */
#include "app/overlay/confirmation_overlay.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <string>
#include <vector>

#include "app/overlay/overlay_desk.h"
#include "app/overlay/overlay_look.h"
#include "app/overlay/overlay_placement.h"
#include "app/overlay/overlay_presenter.h"
#include "app/overlay/overlay_window.h"
#include "manual_scheduler.h"
#include "overlay_palettes.h"

namespace tilvar {
namespace {

using namespace std::chrono_literals;
using testing::ManualScheduler;

struct FakeDesk final : OverlayDesk {
    // LEFT spans 0..800 with 30 px off the bottom of its visible area; RIGHT spans 800..1440 with
    // a 30 px strip off its top.
    std::vector<DisplayInfo> list{
        DisplayInfo{1, "LEFT", "LEFT", {0, 0, 800, 600}, {0, 0, 800, 570}},
        DisplayInfo{2, "RIGHT", "RIGHT", {800, 0, 640, 480}, {800, 30, 640, 450}}};
    // Starts on RIGHT, since 1000 lies between 800 and 1440.
    std::optional<Point> at = Point{1000, 200};
    bool composited = true;

    std::optional<Point> pointer() override { return at; }
    std::vector<DisplayInfo> displays() override { return list; }
    bool compositing() override { return composited; }
};

class Overlay : public ::testing::Test {
  protected:
    // Runs every task due up to now plus by; the manual clock moves only here.
    void advance(std::chrono::milliseconds by) { scheduler.runUntil(clock.now() + by); }

    FakeDesk desk;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    // Qt hands accessibility events on only while a screen reader listens;
    // here every announcement is kept with the name it would speak.
    std::vector<std::pair<QWidget*, QString>> announced;
    // Each announcement keeps the label and its accessible name as they were at that moment.
    ConfirmationOverlay overlay{desk, scheduler, clock.function(), [this](QWidget* label) {
                                    announced.emplace_back(label, label->accessibleName());
                                }};
};

TEST_F(Overlay, OneReusedWindowOnTheDisplayUnderThePointer) {
    EXPECT_EQ(overlay.window(), nullptr);  // nothing until the first message
    overlay.show("Arranged 3 windows · Columns");
    OverlayWindow* window = overlay.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->label()->text(), QString::fromUtf8("Arranged 3 windows · Columns"));
    // Matches overlayFrame for RIGHT at scale 1.
    EXPECT_EQ(window->geometry(), overlayFrame(desk.list[1], window->size(), 1));
    // Centred on the right monitor, 24 px below the top of its visible area.
    EXPECT_NEAR(window->x() + window->width() / 2.0, 800 + 320, 0.5);
    EXPECT_EQ(window->y(), 30 + 24);

    desk.at = Point{100, 100};
    // (100,100) lies on LEFT, so the same window moves there; generation counts the shows so far.
    overlay.show("Nothing to undo");
    EXPECT_EQ(overlay.window(), window);
    EXPECT_EQ(overlay.generation(), 2);
    EXPECT_EQ(window->label()->text(), "Nothing to undo");
    EXPECT_EQ(window->geometry(), overlayFrame(desk.list[0], window->size(), 1));

    desk.list.clear();  // no display: the window stays where it was
    const QPoint before = window->pos();
    overlay.show("No display found");
    EXPECT_EQ(window->pos(), before);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(Overlay, NeverTakesFocusNorClicks) {
    overlay.show("Left Half · Editor");
    OverlayWindow* window = overlay.window();
    const Qt::WindowFlags flags = window->windowFlags();
    // A ToolTip window that passes input through and takes no focus.
    EXPECT_EQ(window->windowType(), Qt::ToolTip);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    QApplication::processEvents();
    // After events run nothing is active or focused, so showing took no focus.
    EXPECT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(QGuiApplication::focusWindow(), nullptr);
}

TEST_F(Overlay, EachMessageIsAnnouncedInFull) {
    const std::string longName(400, 'x');
    overlay.show("Arranged 2 windows · Rows");
    overlay.show(longName + " can't be resized");
    OverlayWindow* window = overlay.window();
    // One announcement per show, in order.
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[0].first, window->label());
    EXPECT_EQ(announced[0].second, "Arranged 2 windows · Rows");
    // The screen shows it shortened; the announcement keeps every word.
    EXPECT_EQ(announced[1].second, QString::fromStdString(longName + " can't be resized"));
    // Screen readers speak a window of the alert role when it appears.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::AlertMessage);
    EXPECT_EQ(accessible->text(QAccessible::Name), announced[1].second);
}

TEST_F(Overlay, TextFromOtherProgramsIsNeitherMarkupNorWiderThanTheDisplay) {
    overlay.show("<b>Editor</b> can't be resized");
    OverlayWindow* window = overlay.window();
    EXPECT_EQ(window->label()->textFormat(), Qt::PlainText);
    EXPECT_EQ(window->label()->text(), "<b>Editor</b> can't be resized");

    overlay.show("Editor\nwith a second line can't be resized");
    // The newline becomes a space and the window stays one text line high.
    EXPECT_EQ(window->label()->text(), "Editor with a second line can't be resized");
    EXPECT_EQ(window->height(),
              overlayWindowSize({1, QFontMetrics(window->label()->font()).height()}).height());

    const std::string longName(400, 'w');
    overlay.show(longName + " can't be resized");
    // 400 w's force elision: the width is capped by overlayMaxWidth for RIGHT and an ellipsis
    // (U+2026) cuts the name while the ending stays.
    EXPECT_LE(window->width(), overlayMaxWidth(desk.list[1], 1));
    EXPECT_TRUE(window->label()->text().contains(QChar(0x2026)));
    EXPECT_TRUE(window->label()->text().endsWith("can't be resized"));
    // The left edge keeps at least sideGap from RIGHT's left side, within 1 px.
    EXPECT_GE(window->x(), 800 + OverlayPlacement::sideGap - 1);
}

TEST_F(Overlay, FadesWithACompositorAndVanishesOnTimeWithout) {
    struct Row {
        const char* name;
        bool composited;
        // The row's expected opacity at 1925 ms; 0 means the window is already hidden.
        double opacityAt1925;  // 0: hidden by then
        bool shapedToCapsule;
    } rows[] = {
        {"compositor", true, 0.5, false},
        {"no compositor", false, 0, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        desk.composited = row.composited;
        overlay.show("Restored 3 windows");
        OverlayWindow* window = overlay.window();
        EXPECT_EQ(window->windowOpacity(), 1.0);
        // With a compositor there is no mask; without one the window is masked to the capsule, so
        // the corner and (9,9) fall outside and the centre inside.
        EXPECT_EQ(window->mask().isEmpty(), !row.shapedToCapsule);
        if (row.shapedToCapsule) {
            EXPECT_FALSE(window->mask().contains(QPoint(0, 0)));
            EXPECT_FALSE(window->mask().contains(QPoint(9, 9)));  // the capsule's round end
            EXPECT_TRUE(window->mask().contains(window->rect().center()));
        }
        // Visible at 1799 ms; at 1925 ms the composited window is near half opacity and the other
        // is hidden; at 2050 ms both are hidden with nothing left scheduled.
        advance(1799ms);
        EXPECT_TRUE(window->isVisible());
        advance(126ms);
        EXPECT_EQ(window->isVisible(), row.opacityAt1925 > 0);
        if (row.opacityAt1925 > 0) {
            EXPECT_NEAR(window->windowOpacity(), row.opacityAt1925, 0.07);
        }
        advance(125ms);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(scheduler.pending(), 0u);
    }
}

// Where on the grabbed capsule the palette's text colour appears.
int textPixels(const QImage& image, const QColor& text, const QColor& fill) {
    // Counts opaque pixels whose lightness is much nearer the text than the fill: with text at 0
    // and fill at 240, a pixel of 50 counts (50 < 190/3 = 63) but one of 70 does not (70 < 170/3 =
    // 56 fails).
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int toText = std::abs(pixel.lightness() - text.lightness());
            const int toFill = std::abs(pixel.lightness() - fill.lightness());
            // Alpha above 200 leaves out the transparent area outside the capsule.
            if (pixel.alpha() > 200 && toText < toFill / 3) ++count;
        }
    }
    return count;
}

TEST_F(Overlay, DrawsWithThePalettesColours) {
    struct Row {
        const char* name;
        QPalette palette;
        bool composited;
    } rows[] = {
        {"light", testing::lightPalette(), true},
        {"dark", testing::darkPalette(), true},
        {"dark without compositor", testing::darkPalette(), false},
    };
    // The application palette is restored after the rows.
    const QPalette original = QApplication::palette();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QApplication::setPalette(row.palette);
        QApplication::processEvents();  // the palette reaches existing widgets by event
        desk.composited = row.composited;
        overlay.show("Arranged 4 windows · Grid");
        OverlayWindow* window = overlay.window();
        const QImage image = window->grab().toImage();
        const QRect capsule = overlayCapsule(window->size());
        // Just inside the capsule's left end, beside the text: the fill.
        const QColor fill =
            image.pixelColor(capsule.left() + capsule.height() / 2, capsule.top() + 3);
        // The fill's lightness must be within 12 of the palette's Window colour.
        EXPECT_NEAR(fill.lightness(), row.palette.color(QPalette::Window).lightness(), 12);
        // More than 40 pixels near the WindowText colour show that the text was drawn in it.
        EXPECT_GT(textPixels(image, row.palette.color(QPalette::WindowText),
                             row.palette.color(QPalette::Window)),
                  40);
    }
    QApplication::setPalette(original);
}

// Keeps messages and access guides in separate lists, so each kind can be checked apart.
struct RecordingPresenter final : MessagePresenter {
    std::vector<std::string> messages;
    std::vector<std::string> guides;
    void showMessage(const std::string& text, std::chrono::milliseconds) override {
        messages.push_back(text);
    }
    void showWindowAccessGuide(const std::string& problem) override { guides.push_back(problem); }
};

TEST_F(Overlay, PresenterShowsEveryMessageOnScreenAndOnTheTerminal) {
    RecordingPresenter terminal;
    OverlayPresenter presenter(overlay, &terminal);
    presenter.showMessage("Nothing to restore", 1800ms);
    EXPECT_EQ(overlay.window()->label()->text(), "Nothing to restore");
    // A guide is shown on the overlay too, and reaches the terminal as a guide, not as a message.
    presenter.showWindowAccessGuide("No EWMH window manager is running on :1.");
    EXPECT_EQ(overlay.window()->label()->text(), "No EWMH window manager is running on :1.");
    EXPECT_EQ(terminal.messages, std::vector<std::string>{"Nothing to restore"});
    EXPECT_EQ(terminal.guides,
              std::vector<std::string>{"No EWMH window manager is running on :1."});

    // With a null second presenter the message is only shown on screen.
    OverlayPresenter screenOnly(overlay, nullptr);
    screenOnly.showMessage("Only one display is connected", 1800ms);
    EXPECT_EQ(overlay.window()->label()->text(), "Only one display is connected");
}

}  // namespace
}  // namespace tilvar
