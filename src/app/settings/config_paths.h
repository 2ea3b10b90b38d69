#pragma once

// Where tilvar keeps its files, by the XDG base-directory rules.

#include <filesystem>

namespace tilvar {

// $XDG_CONFIG_HOME when it is set to an absolute path, else $HOME/.config
// (the home folder from the password database when HOME is unusable).
std::filesystem::path configHome();
// configHome()/tilvar/settings.json
std::filesystem::path settingsFilePath();
// configHome()/autostart/tilvar.desktop
std::filesystem::path autostartFilePath();
// $XDG_STATE_HOME when it is set to an absolute path, else $HOME/.local/state:
// what tilvar remembers that is no setting (window positions).
std::filesystem::path stateHome();

}  // namespace tilvar
