/*
 * Maps each SettingsPane to its raw text, its title and its tile colour through switches. Raw text
 * is parsed back by trying each pane in allSettingsPanes in turn.
 */
#include "app/settings_window/settings_pane.h"

namespace tilvar {

std::string_view rawValue(SettingsPane pane) {
    switch (pane) {
        case SettingsPane::general:
            return "general";
        case SettingsPane::layouts:
            return "layouts";
        case SettingsPane::shortcuts:
            return "shortcuts";
        case SettingsPane::apps:
            return "apps";
        case SettingsPane::updates:
            return "updates";
        case SettingsPane::about:
            return "about";
    }
    // Reached only for a value outside the six enumerators; it falls back to general's text.
    return "general";
}

std::optional<SettingsPane> settingsPaneFromRawValue(std::string_view raw) {
    // A linear search over the six panes with exact, case-sensitive matching, so "General" gives
    // nothing.
    for (SettingsPane pane : allSettingsPanes) {
        if (rawValue(pane) == raw) return pane;
    }
    return std::nullopt;
}

std::string_view title(SettingsPane pane) {
    switch (pane) {
        case SettingsPane::general:
            return "General";
        case SettingsPane::layouts:
            return "Layouts";
        case SettingsPane::shortcuts:
            return "Shortcuts";
        case SettingsPane::apps:
            return "Apps";
        case SettingsPane::updates:
            return "Updates";
        case SettingsPane::about:
            return "About";
    }
    // Reached only for a value outside the six enumerators.
    return "General";
}

QColor tileColor(SettingsPane pane, const QColor& secondary) {
    switch (pane) {
        case SettingsPane::general:
            return QColor(142, 142, 147);  // gray
        case SettingsPane::layouts:
            // The same colour as the master slot in the layout preview diagram.
            return QColor::fromRgbF(0.85f, 0.4f, 0.23f);
        case SettingsPane::shortcuts:
            return QColor(88, 86, 214);  // indigo
        case SettingsPane::apps:
            return QColor(0, 122, 255);  // blue
        case SettingsPane::updates:
            return QColor(52, 199, 89);  // green
        case SettingsPane::about:
            // About takes the colour passed in from the caller's palette.
            return secondary;
    }
    return secondary;
}

}  // namespace tilvar
