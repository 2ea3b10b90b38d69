/*
 * Assembles the plain-text support report from a DiagnosticsFacts value, one fact per line joined
 * by line feeds, and supplies the version and uname values that fill some of those facts.
 */
#include "app/settings_window/diagnostics.h"

#include <sys/utsname.h>

#include <cmath>

#include "app/version.h"

namespace tilvar {
namespace {

// A decimal integer, the fraction dropped (toward zero).
std::string whole(double value) {
    // NaN and infinities print as 0, since casting them to an integer is undefined.
    if (!std::isfinite(value)) return "0";
    // E.g. 0.57 * 100 is 56.99… in binary floating point, which truncates to 56; -2.7 becomes -2.
    return std::to_string(static_cast<long long>(std::trunc(value)));
}

std::string displaysLine(const std::vector<DisplayInfo>& displays) {
    std::string line = "Displays: ";
    for (std::size_t i = 0; i < displays.size(); ++i) {
        if (i > 0) line += ", ";
        const DisplayInfo& d = displays[i];
        // E.g. one display named DP-1 with a 2560 by 1440 frame gives "Displays: DP-1 2560x1440";
        // with no displays only the label remains.
        line += d.name + " " + whole(d.frame.w) + "x" + whole(d.frame.h);
    }
    return line;
}

}  // namespace

std::string diagnostics(const DiagnosticsFacts& f) {
    std::string system = "Linux " + f.kernelRelease + " (" + f.architecture + ")";
    // The window manager is appended only when it is known and non-empty.
    if (f.windowManager && !f.windowManager->empty()) system += ", " + *f.windowManager;
    const std::vector<std::string> lines{
        "tilvar " + f.version,
        system,
        std::string("Window access: ") + (f.windowAccess ? "allowed" : "not allowed"),
        displaysLine(f.displays),
        "Arrange target: " + std::string(rawValue(f.arrangeTarget)) + ", gap " + whole(f.gap) +
            ", margin " + whole(f.outerMargin) + ", master " + whole(f.masterRatio * 100) +
            "%, max " + std::to_string(f.maxWindows),
        "Shortcut preset: " + std::string(rawValue(f.shortcutPreset)),
        "Other window manager running: " + f.otherWindowManager.value_or("none"),
        "Ignored apps: " + std::to_string(f.ignoredApps) +
            ", always-primary apps: " + std::to_string(f.primaryApps),
    };
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += '\n';
        text += lines[i];
    }
    return text;
}

std::string versionString() {
    return std::string(kVersion) + " (" + kBuildNumber + ")";
}

SystemName systemName() {
    utsname name{};
    // If uname fails, both fields read "unknown".
    if (::uname(&name) != 0) return {"unknown", "unknown"};
    return {name.release, name.machine};
}

}  // namespace tilvar
