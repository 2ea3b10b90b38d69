#pragma once

#include <optional>
#include <string>

#include "app/settings/write_result.h"

namespace tilvar {

class Settings;
class ShortcutStore;

// The shortcut set-up of a first launch; does nothing once it has run. It
// binds the arrange defaults; a user of an earlier version also gets the old
// layout-cycling keys and no window shortcuts, as does anyone running
// `otherWindowManager` (the answer of runningWindowManager() at launch);
// everyone else gets the stored preset. It is marked as done only after
// everything was saved, so a failed save is retried at the next launch; the
// bindings hold in memory either way. Returns the first failed save.
WriteResult installShortcutsOnFirstLaunch(ShortcutStore& shortcuts, Settings& settings,
                                          const std::optional<std::string>& otherWindowManager);

}  // namespace tilvar
