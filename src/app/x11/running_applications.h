#pragma once

#include <string>
#include <vector>

namespace tilvar {

class Connection;

// The distinct application ids of the ordinary windows on the current
// desktop, tilvar's own excluded, in stacking order from the front.
std::vector<std::string> runningApplicationIDs(Connection& connection);

}  // namespace tilvar
