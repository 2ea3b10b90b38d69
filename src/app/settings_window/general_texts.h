#pragma once

// The General pane's texts that depend on state.

#include <optional>
#include <string>

#include "window_kit/window_access.h"

namespace tilvar {

// The footnote under launch at login and the tray switch: the last launch
// error, else the way back to Settings while the icon is off, else none.
std::optional<std::string> generalFooter(const std::optional<std::string>& launchAtLoginError,
                                         bool showMenuBarIcon);

// "Allowed (Openbox)", or "Allowed" for a window manager without a name;
// absent when access is missing (the row offers "Set Up…" instead).
std::optional<std::string> windowAccessLabel(const WindowAccessState& state);

}  // namespace tilvar
