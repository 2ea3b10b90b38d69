#pragma once

// The six panes of the settings window, in sidebar order, with their
// titles and the colours of their icon tiles.

#include <QColor>
#include <array>
#include <optional>
#include <string_view>

namespace tilvar {

enum class SettingsPane { general, layouts, shortcuts, apps, updates, about };

inline constexpr std::array<SettingsPane, 6> allSettingsPanes{
    SettingsPane::general, SettingsPane::layouts, SettingsPane::shortcuts,
    SettingsPane::apps,    SettingsPane::updates, SettingsPane::about};

// The case name ("general"), as `tilvar settings --pane` takes it.
std::string_view rawValue(SettingsPane pane);
// Exactly the six raw values; nothing for any other text.
std::optional<SettingsPane> settingsPaneFromRawValue(std::string_view raw);
// "General"
std::string_view title(SettingsPane pane);
// The tile behind the pane's glyph in the sidebar; `secondary` is the
// palette's secondary text colour, which the About tile takes.
QColor tileColor(SettingsPane pane, const QColor& secondary);

}  // namespace tilvar
