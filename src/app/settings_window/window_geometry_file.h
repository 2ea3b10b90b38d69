#pragma once

// Where the settings window was, kept across runs in
// $XDG_STATE_HOME/tilvar/settings-window.json as Qt's saved geometry. A
// missing, unreadable or corrupt file gives nothing; the window then opens
// centred.

#include <QByteArray>
#include <filesystem>
#include <optional>

namespace tilvar {

std::filesystem::path settingsWindowStateFile();

std::optional<QByteArray> readWindowGeometry(const std::filesystem::path& file);
// False when it could not be written; the window still works.
bool writeWindowGeometry(const std::filesystem::path& file, const QByteArray& geometry);

}  // namespace tilvar
