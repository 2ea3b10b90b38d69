#include "window_kit/struts.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tilvar {
namespace {

// Three monitors side by side with their tops aligned, on a 4640x1080 screen:
// the middle one is shorter, so its bottom edge is not the screen's.
const Size screen{4640, 1080};
const Rect left{0, 0, 1920, 1080};
const Rect middle{1920, 0, 1280, 1024};
const Rect right{3200, 0, 1440, 900};

Strut bottomPanel(double thickness, double startX, double endX) {
    Strut strut;
    strut.bottom = thickness;
    strut.bottomStartX = startX;
    strut.bottomEndX = endX;
    return strut;
}

TEST(Struts, CutOnlyTheMonitorWhoseEdgeTheyReach) {
    // A 30-pixel panel at the bottom of the middle monitor reserves 86 pixels
    // from the bottom of the screen: 1080 - (1024 - 30).
    const std::vector<Strut> struts{bottomPanel(86, 1920, 3199)};
    struct Case {
        const char* name;
        Rect monitor;
        Rect visible;
    };
    const Case cases[] = {
        {"panel's monitor", middle, {1920, 0, 1280, 994}},
        {"left neighbour: outside the stretch", left, left},
        {"right neighbour: outside the stretch", right, right},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(visibleFrame(row.monitor, screen, struts), row.visible);
    }
}

TEST(Struts, StretchEndIsInclusive) {
    // The stretch's last pixel 1920 is the middle monitor's first column.
    EXPECT_EQ(visibleFrame(middle, screen, {bottomPanel(86, 0, 1920)}), (Rect{1920, 0, 1280, 994}));
    EXPECT_EQ(visibleFrame(middle, screen, {bottomPanel(86, 0, 1919)}), middle);
}

TEST(Struts, EdgeMustLieInsideTheMonitor) {
    // A full-width bottom strut of 30 (the old _NET_WM_STRUT form) ends at
    // y = 1050: inside the tall left monitor, below the shorter middle and right ones.
    auto whole = strutFromValues({0, 0, 0, 30}, screen);
    ASSERT_TRUE(whole);
    EXPECT_EQ(visibleFrame(left, screen, {*whole}), (Rect{0, 0, 1920, 1050}));
    EXPECT_EQ(visibleFrame(middle, screen, {*whole}), middle);
    EXPECT_EQ(visibleFrame(right, screen, {*whole}), right);
}

TEST(Struts, EverySideAndSeveralPanelsAddUp) {
    // Left dock of 48 on the left monitor, top bar of 24 across the right
    // monitor, right dock of 40 on the right monitor.
    auto leftDock = strutFromValues({48, 0, 0, 0, 0, 1079, 0, 0, 0, 0, 0, 0}, screen);
    auto topBar = strutFromValues({0, 0, 24, 0, 0, 0, 0, 0, 3200, 4639, 0, 0}, screen);
    auto rightDock = strutFromValues({0, 40, 0, 0, 0, 0, 0, 899, 0, 0, 0, 0}, screen);
    ASSERT_TRUE(leftDock && topBar && rightDock);
    const std::vector<Strut> struts{*leftDock, *topBar, *rightDock};
    EXPECT_EQ(visibleFrame(left, screen, struts), (Rect{48, 0, 1872, 1080}));
    EXPECT_EQ(visibleFrame(middle, screen, struts), middle);
    EXPECT_EQ(visibleFrame(right, screen, struts), (Rect{3200, 24, 1400, 876}));
}

TEST(Struts, OverlappingPanelsTakeTheDeeperCut) {
    EXPECT_EQ(visibleFrame(left, screen, {bottomPanel(30, 0, 1919), bottomPanel(50, 0, 100)}),
              (Rect{0, 0, 1920, 1030}));
}

TEST(Struts, WorkAreaCutsOnlyScreenBordersBeyondTheStruts) {
    // The work area is one box over all monitors. A window manager's own
    // taskbar shows only there (26 pixels at the bottom); a strut panel's cut
    // is already in it and must not spread to monitors the panel is not on.
    const Strut middlePanel = bottomPanel(86, 1920, 3199);
    struct Case {
        const char* name;
        Rect monitor;
        std::vector<Strut> struts;
        std::optional<Rect> workArea;
        Rect visible;
    };
    const Case cases[] = {
        {"own taskbar: the monitor on the bottom border is cut",
         left,
         {},
         Rect{0, 0, 4640, 1054},
         {0, 0, 1920, 1054}},
        {"own taskbar: a shorter monitor ends above it",
         middle,
         {},
         Rect{0, 0, 4640, 1054},
         middle},
        {"strut panel on the middle monitor: no cut elsewhere",
         left,
         {middlePanel},
         Rect{0, 0, 4640, 994},
         left},
        {"strut panel: its own monitor keeps the strut's cut",
         middle,
         {middlePanel},
         Rect{0, 0, 4640, 994},
         {1920, 0, 1280, 994}},
        {"own taskbar at the bottom of the shorter middle monitor: it may be on either",
         left,
         {},
         Rect{0, 0, 4640, 994},
         left},
        {"... and the middle monitor's own edge is inner",
         middle,
         {},
         Rect{0, 0, 4640, 994},
         middle},
        {"strut panel and a deeper own taskbar",
         left,
         {bottomPanel(30, 0, 1919)},
         Rect{0, 0, 4640, 1040},
         {0, 0, 1920, 1040}},
        {"own bar at the top and left", left, {}, Rect{40, 20, 4600, 1060}, {40, 20, 1880, 1060}},
        {"right border belongs to the right monitor only",
         right,
         {},
         Rect{0, 0, 4600, 1080},
         {3200, 0, 1400, 900}},
        {"inner edges never move", middle, {}, Rect{40, 0, 4560, 1080}, middle},
        {"no work area", left, {}, std::nullopt, left},
        {"empty work area is ignored", left, {}, Rect{0, 0, 0, 0}, left},
        {"a work area outside the monitor is ignored", right, {}, Rect{0, 0, 3000, 1080}, right},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(
            visibleFrame(row.monitor, screen, row.struts, row.workArea, {left, middle, right}),
            row.visible);
    }
}

TEST(Struts, WorkAreaOnOneMonitor) {
    const Rect whole{0, 0, 1920, 1080};
    const Size size{1920, 1080};
    // icewm's 26-pixel taskbar at the bottom; a toolbar at the top.
    EXPECT_EQ(visibleFrame(whole, size, {}, Rect{0, 0, 1920, 1054}, {whole}),
              (Rect{0, 0, 1920, 1054}));
    EXPECT_EQ(visibleFrame(whole, size, {}, Rect{0, 20, 1920, 1060}, {whole}),
              (Rect{0, 20, 1920, 1060}));
}

TEST(Struts, WorkAreaOfTheCurrentDesktop) {
    const std::vector<std::uint32_t> values{0, 0, 1920, 1054, 0, 30, 1920, 1050};
    EXPECT_EQ(workAreaFromValues(values, 0), (Rect{0, 0, 1920, 1054}));
    EXPECT_EQ(workAreaFromValues(values, 1), (Rect{0, 30, 1920, 1050}));
    EXPECT_FALSE(workAreaFromValues(values, 2));
    EXPECT_FALSE(workAreaFromValues({0, 0, 1920}, 0));
}

TEST(Struts, ValueCountsOtherThanFourOrTwelveAreRejected) {
    EXPECT_FALSE(strutFromValues({}, screen));
    EXPECT_FALSE(strutFromValues({0, 0, 30}, screen));
    EXPECT_FALSE(strutFromValues(std::vector<std::uint32_t>(11, 0), screen));
}

}  // namespace
}  // namespace tilvar
