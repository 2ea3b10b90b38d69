/*
 * Checks that onboardingView maps a reading to a group, button label and diagnosis: an empty
 * problem gives granted, "Start using tilvar" and no diagnosis, and any other text gives missing,
 * "Check Again" and that text.
 */
#include "app/onboarding/onboarding_texts.h"

#include <gtest/gtest.h>

namespace tilvar {
namespace {

TEST(OnboardingView, GroupFollowsTheReading) {
    struct Row {
        const char* name;
        WindowAccessReading reading;
        OnboardingView view;
    };
    const Row rows[] = {
        {"allowed", {""}, {OnboardingGroup::granted, "Start using tilvar", ""}},
        {"no window manager",
         {"No EWMH window manager is running on :1."},
         {OnboardingGroup::missing, "Check Again", "No EWMH window manager is running on :1."}},
        {"no display",
         {"No X11 display found. Wayland sessions can't be arranged by other programs."},
         {OnboardingGroup::missing, "Check Again",
          "No X11 display found. Wayland sessions can't be arranged by other programs."}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(onboardingView(row.reading), row.view);
    }
}

}  // namespace
}  // namespace tilvar
