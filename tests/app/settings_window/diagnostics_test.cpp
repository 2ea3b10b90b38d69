/*
 * Checks the diagnostics text built from DiagnosticsFacts: exactly eight lines joined without a
 * trailing line feed, each naming one group of facts. twoDisplays supplies a base value with one
 * whole-pixel display and one fractional display. The state test changes a single field per row
 * and checks just the line it affects. A last test ties versionString to the build constants.
 */
#include "app/settings_window/diagnostics.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/version.h"

namespace tilvar {
namespace {

// getline gives no extra line for a final line feed, so a trailing one would not change the count;
// the first test therefore checks the last character on its own.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

DiagnosticsFacts twoDisplays() {
    DiagnosticsFacts facts;
    facts.version = "1.4.0 (52)";
    facts.kernelRelease = "6.1.0-18-amd64";
    facts.architecture = "x86_64";
    facts.windowManager = "Openbox";
    facts.windowAccess = true;
    DisplayInfo left;
    left.name = "DELL U2720Q";
    left.frame = {0, 0, 1920, 1080};
    DisplayInfo right;
    right.name = "DP-2";
    // Fractional sizes are cut, not rounded: 1280.6 by 1024.9 shows as 1280x1024.
    right.frame = {1920, 0, 1280.6, 1024.9};
    facts.displays = {left, right};
    return facts;
}

TEST(Diagnostics, EightLinesWithoutATrailingLineFeed) {
    DiagnosticsFacts facts = twoDisplays();
    facts.masterRatio = 0.57;
    // Gap is truncated like the ratio, so 7.9 shows as gap 7.
    facts.gap = 7.9;
    facts.outerMargin = 12;
    facts.maxWindows = 4;
    facts.arrangeTarget = ArrangeTarget::displayWithFocusedWindow;
    facts.shortcutPreset = ShortcutPreset::spectacle;
    const std::string text = diagnostics(facts);
    // linesOf cannot reveal a trailing line feed, so the last character is checked directly.
    EXPECT_NE(text.back(), '\n');
    EXPECT_EQ(linesOf(text),
              (std::vector<std::string>{
                  "tilvar 1.4.0 (52)",
                  "Linux 6.1.0-18-amd64 (x86_64), Openbox",
                  "Window access: allowed",
                  "Displays: DELL U2720Q 1920x1080, DP-2 1280x1024",
                  // Fractions are dropped: 0.57 * 100 is 56.99…, so 56.
                  "Arrange target: displayWithFocusedWindow, gap 7, margin 12, master 56%, max 4",
                  "Shortcut preset: spectacle",
                  "Other window manager running: none",
                  "Ignored apps: 0, always-primary apps: 0",
              }));
}

// The defaults row changes nothing, so its expected line shows the values DiagnosticsFacts starts
// with. Every variant must still give eight lines, even with no window manager or no displays.
TEST(Diagnostics, LinesThatDependOnState) {
    const struct {
        const char* name;
        std::function<void(DiagnosticsFacts&)> change;
        std::size_t line;
        const char* expected;
    } rows[] = {
        {"no window manager: nothing after the architecture",
         [](DiagnosticsFacts& f) { f.windowManager.reset(); }, 1, "Linux 6.1.0-18-amd64 (x86_64)"},
        {"no access", [](DiagnosticsFacts& f) { f.windowAccess = false; }, 2,
         "Window access: not allowed"},
        {"no display: nothing after the colon", [](DiagnosticsFacts& f) { f.displays.clear(); }, 3,
         "Displays: "},
        {"defaults", [](DiagnosticsFacts&) {}, 4,
         "Arrange target: displayUnderMouse, gap 8, margin 8, master 55%, max 9"},
        {"another window manager", [](DiagnosticsFacts& f) { f.otherWindowManager = "Rectangle"; },
         6, "Other window manager running: Rectangle"},
        {"list lengths",
         [](DiagnosticsFacts& f) {
             f.ignoredApps = 2;
             f.primaryApps = 3;
         },
         7, "Ignored apps: 2, always-primary apps: 3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        DiagnosticsFacts facts = twoDisplays();
        row.change(facts);
        const auto lines = linesOf(diagnostics(facts));
        // Checked before indexing so a short result fails cleanly instead of reading past the end.
        ASSERT_EQ(lines.size(), 8u);
        EXPECT_EQ(lines[row.line], row.expected);
    }
}

// versionString joins the two constants as "version (build)", e.g. "1.4.0 (52)".
TEST(Diagnostics, VersionIsTheProjectVersionAndBuildNumber) {
    EXPECT_EQ(versionString(), std::string(kVersion) + " (" + kBuildNumber + ")");
}

}  // namespace
}  // namespace tilvar
