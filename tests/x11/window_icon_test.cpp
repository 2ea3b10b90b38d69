// Application icons read from windows on a real X server: the window of an
// application found by its id, and the _NET_WM_ICON it carries.

#include "app/app_icons/window_icon.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "desktop_test.h"
#include "window_kit/reply.h"

namespace tilvar::testing {
namespace {

class WindowIcons : public DesktopTest {
  protected:
    static void SetUpTestSuite() { startDesktop({}); }

    void setIcon(xcb_window_t window, const std::vector<std::uint32_t>& data) {
        const std::string_view name = "_NET_WM_ICON";
        auto reply =
            waitReply(clients_->xcb(), xcb_intern_atom_reply,
                      xcb_intern_atom(clients_->xcb(), 0, static_cast<std::uint16_t>(name.size()),
                                      name.data()));
        ASSERT_TRUE(reply);
        xcb_change_property(clients_->xcb(), XCB_PROP_MODE_REPLACE, window, reply->atom,
                            XCB_ATOM_CARDINAL, 32, static_cast<std::uint32_t>(data.size()),
                            data.data());
        // A round trip: the server has the property before the code under test reads.
        std::free(xcb_get_input_focus_reply(clients_->xcb(), xcb_get_input_focus(clients_->xcb()),
                                            nullptr));
    }
};

std::vector<std::uint32_t> filled(std::uint32_t side, std::uint32_t argb) {
    std::vector<std::uint32_t> data{side, side};
    data.insert(data.end(), std::size_t{side} * side, argb);
    return data;
}

TEST_F(WindowIcons, FindsTheApplicationsWindowAndReadsTheBestIcon) {
    WindowRecipe withIcon;
    withIcon.appID = "IconApp";
    const xcb_window_t iconWindow = create(withIcon);
    WindowRecipe without;
    without.appID = "PlainApp";
    const xcb_window_t plainWindow = create(without);
    auto data = filled(16, 0xFFFF0000);
    const auto large = filled(64, 0xFF00FF00);
    data.insert(data.end(), large.begin(), large.end());
    ASSERT_NO_FATAL_FAILURE(setIcon(iconWindow, data));
    ASSERT_TRUE(runUntil([&] { return windowOfApp(*kit_, "PlainApp").has_value(); }));

    EXPECT_EQ(windowOfApp(*kit_, "IconApp"), iconWindow);
    EXPECT_EQ(windowOfApp(*kit_, "PlainApp"), plainWindow);
    EXPECT_EQ(windowOfApp(*kit_, "iconapp"), std::nullopt) << "ids are exact";
    EXPECT_EQ(windowOfApp(*kit_, "NotRunning"), std::nullopt);

    QImage small = readWindowIcon(*kit_, iconWindow, 16);
    ASSERT_EQ(small.size(), QSize(16, 16));
    EXPECT_EQ(small.pixel(8, 8), 0xFFFF0000);
    QImage big = readWindowIcon(*kit_, iconWindow, 20);
    ASSERT_EQ(big.size(), QSize(64, 64));
    EXPECT_EQ(big.pixel(32, 32), 0xFF00FF00);
    // openbox gives a window without an icon its own default one; others give none.
    QImage plain = readWindowIcon(*kit_, plainWindow, 16);
    EXPECT_TRUE(plain.isNull() || plain.pixel(plain.width() / 2, plain.height() / 2) != 0xFFFF0000);
}

TEST_F(WindowIcons, AMissingWindowGivesNoneAndABrokenIconIsNotTakenAtItsWord) {
    WindowRecipe recipe;
    recipe.appID = "BrokenIcon";
    const xcb_window_t window = create(recipe);
    // Claims 256 × 256 pixels and carries three.
    ASSERT_NO_FATAL_FAILURE(setIcon(window, {256, 256, 1, 2, 3}));
    // Nothing is made of it (a window manager may put its own default icon there).
    EXPECT_NE(readWindowIcon(*kit_, window, 16).size(), QSize(256, 256));
    // A window id no one has.
    EXPECT_TRUE(readWindowIcon(*kit_, 0x7FFFFF, 16).isNull());
}

}  // namespace
}  // namespace tilvar::testing
