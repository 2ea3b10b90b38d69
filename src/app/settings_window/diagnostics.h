#pragma once

// The support text the About pane copies: eight lines about this copy of
// tilvar, the system and the settings, without a trailing line feed.
// Numbers are whole, their fractions dropped (a master ratio of 0.57 is
// "56%").

#include <optional>
#include <string>
#include <vector>

#include "app/commands/shortcut_preset.h"
#include "app/settings/arrange_target.h"
#include "window_kit/display_info.h"

namespace tilvar {

struct DiagnosticsFacts {
    std::string version;  // versionString()
    std::string kernelRelease;
    std::string architecture;
    std::optional<std::string> windowManager;
    bool windowAccess = false;
    std::vector<DisplayInfo> displays;
    ArrangeTarget arrangeTarget = ArrangeTarget::displayUnderMouse;
    double gap = 8;
    double outerMargin = 8;
    double masterRatio = 0.55;
    int maxWindows = 9;
    ShortcutPreset shortcutPreset = ShortcutPreset::rectangle;
    std::optional<std::string> otherWindowManager;
    std::size_t ignoredApps = 0;
    std::size_t primaryApps = 0;
};

std::string diagnostics(const DiagnosticsFacts& facts);

// "0.1.0 (1)": the project version and the build number.
std::string versionString();

// The kernel release and machine of the running system (uname).
struct SystemName {
    std::string release;
    std::string machine;
};
SystemName systemName();

}  // namespace tilvar
