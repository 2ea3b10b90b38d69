#pragma once

// Where the settings window was, kept across runs in
// $XDG_STATE_HOME/tilvar/settings-window.json as Qt's saved geometry. A
// missing, unreadable or corrupt file gives nothing; the window then opens
// centred.

#include <QByteArray>
#include <QRect>
#include <filesystem>
#include <optional>

namespace tilvar {

std::filesystem::path settingsWindowStateFile();

std::optional<QByteArray> readWindowGeometry(const std::filesystem::path& file);
// False when it could not be written; the window still works.
bool writeWindowGeometry(const std::filesystem::path& file, const QByteArray& geometry);

// Where a restored window goes on a screen whose free area is `available`:
// where it was, while its top edge (the title bar) lies on the screen and at
// least half its width and height show; otherwise moved onto the screen, as
// far as its size allows. A hand-edited state file then cannot leave the
// window out of reach.
QRect reachableGeometry(const QRect& window, const QRect& available);

}  // namespace tilvar
