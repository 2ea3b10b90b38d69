/*
 * Turns state into the General pane's state-dependent strings; each function returns an empty
 * optional when there is nothing to show.
 */
#include "app/settings_window/general_texts.h"

namespace tilvar {

std::optional<std::string> generalFooter(const std::optional<std::string>& launchAtLoginError,
                                         bool showMenuBarIcon) {
    // A launch error takes precedence, so when there is an error and the icon is also off, only
    // the error shows.
    if (launchAtLoginError) return "Couldn't change launch at login: " + *launchAtLoginError;
    if (!showMenuBarIcon)
        return "Start tilvar again from your applications menu to get back to Settings.";
    return std::nullopt;
}

std::optional<std::string> windowAccessLabel(const WindowAccessState& state) {
    if (!state.isTrusted) return std::nullopt;
    // A name that is absent or empty gives the bare "Allowed".
    if (!state.windowManagerName || state.windowManagerName->empty()) return "Allowed";
    return "Allowed (" + *state.windowManagerName + ")";
}

}  // namespace tilvar
