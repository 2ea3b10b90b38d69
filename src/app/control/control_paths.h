#pragma once

// Where the resident app's control socket lives: one socket per user and X
// display, in a folder only its owner can enter.

#include <filesystem>
#include <string>
#include <string_view>

namespace tilvar {

// $XDG_RUNTIME_DIR/tilvar when XDG_RUNTIME_DIR is an absolute path, else
// /tmp/tilvar-<uid>.
std::filesystem::path runtimeFolderPath();

// "display-" + the display name without its screen number, every character
// other than letters, digits, '.', '_' and '-' replaced by '_', + ".socket":
// ":1" and ":1.0" both give "display-_1.socket". The screen is dropped because
// one instance serves the whole X server.
std::string socketFileName(std::string_view display);

// runtimeFolderPath() / socketFileName(display)
std::filesystem::path controlSocketPath(std::string_view display);

}  // namespace tilvar
