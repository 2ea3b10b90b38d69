#pragma once

// Opening $DISPLAY for a command of the command line, with the reason said
// when tilvar cannot work there.

#include <iosfwd>
#include <memory>

namespace tilvar {

class Connection;

// Opens $DISPLAY. Null, after writing the reason to `err`, when no X server
// answers there or, with `needWindowManager`, when no window manager that
// tilvar can work with runs on it.
std::unique_ptr<Connection> openDisplay(std::ostream& err, bool needWindowManager);

}  // namespace tilvar
