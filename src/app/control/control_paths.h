#pragma once

// Where the resident app's control socket lives: one socket per user and X
// display, in a folder only its owner can enter.

#include <filesystem>
#include <string>
#include <string_view>

namespace tilvar {

// $XDG_RUNTIME_DIR/tilvar when XDG_RUNTIME_DIR is an absolute path, else
// runtimeFolderWithoutSession("/tmp/tilvar-<uid>", "$XDG_CACHE_HOME/tilvar/
// runtime-<host name>" or "~/.cache/tilvar/runtime-<host name>").
std::filesystem::path runtimeFolderPath();

// `shared` unless something other than this user's own folder is there (anyone
// may create a name in /tmp first, to keep tilvar from starting); then
// `fallback`, a place in the user's home that no one else can take. Server
// and clients decide alike, so they meet in the same place.
std::filesystem::path runtimeFolderWithoutSession(const std::filesystem::path& shared,
                                                  const std::filesystem::path& fallback);

// "display-" + the display name without its screen number, every character
// other than letters, digits, '.', '_' and '-' replaced by '_', + ".socket":
// ":1" and ":1.0" both give "display-_1.socket". The screen is dropped because
// one instance serves the whole X server.
std::string socketFileName(std::string_view display);

// runtimeFolderPath() / socketFileName(display)
std::filesystem::path controlSocketPath(std::string_view display);

}  // namespace tilvar
