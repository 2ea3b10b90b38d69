#pragma once

// What the welcome window says, as values: the three lines at the top, then
// one of two groups, chosen by whether tilvar may manage windows here.
// The texts name the default arrange shortcut literally.

#include <string>
#include <string_view>

namespace tilvar {

namespace onboarding_text {
inline constexpr std::string_view windowTitle = "Welcome to tilvar";
inline constexpr std::string_view headline = "Every window, in its place.";
inline constexpr std::string_view summary =
    "tilvar arranges all windows on a display with one keystroke: Ctrl+Alt+Super+A. Press it "
    "again to try the next layout.";
inline constexpr std::string_view granted = "Window access granted";
inline constexpr std::string_view grantedHint =
    "Open the tilvar menu in the tray, or press Ctrl+Alt+Super+A.";
inline constexpr std::string_view start = "Start using tilvar";
inline constexpr std::string_view missingHeadline = "Window access";
inline constexpr std::string_view missingText =
    "tilvar moves windows through your window manager. It needs an X11 session with a window "
    "manager that follows the EWMH standard, as Xfce, MATE, Cinnamon, LXQt, Openbox and KDE on "
    "X11 do.";
inline constexpr std::string_view checkAgain = "Check Again";
}  // namespace onboarding_text

enum class OnboardingGroup { granted, missing };

// Whether tilvar may manage windows, and if not, why.
struct WindowAccessReading {
    // Empty when tilvar may manage windows; otherwise the diagnosis the user
    // reads ("No EWMH window manager is running on :1.").
    std::string problem;

    bool trusted() const { return problem.empty(); }
    friend bool operator==(const WindowAccessReading&, const WindowAccessReading&) = default;
};

struct OnboardingView {
    OnboardingGroup group = OnboardingGroup::missing;
    // The button Return presses.
    std::string_view defaultButton;
    // Shown under the missing group's text; empty with access.
    std::string diagnosis;

    friend bool operator==(const OnboardingView&, const OnboardingView&) = default;
};

OnboardingView onboardingView(const WindowAccessReading& reading);

}  // namespace tilvar
