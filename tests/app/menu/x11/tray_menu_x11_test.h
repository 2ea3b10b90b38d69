#pragma once

#include "x11_fixture.h"

namespace tilvar::testing {

// The desktop every test of this run shares.
inline VirtualDesktop* menuDesktop = nullptr;

}  // namespace tilvar::testing
