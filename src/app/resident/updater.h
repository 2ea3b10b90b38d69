#pragma once

// Software updates. tilvar on this platform comes through the system's
// package manager and has no update framework of its own: the updater never
// runs one, says so once in the system log when it is made, and every
// update control takes its "unavailable" form.

namespace tilvar {

class Updater {
  public:
    Updater();

    // Whether an update framework runs; never on this platform.
    bool hasController() const { return false; }

    static constexpr const char* kLogLine =
        "tilvar: updates are disabled: this copy is updated through the system's package "
        "manager, not by tilvar itself";
};

}  // namespace tilvar
