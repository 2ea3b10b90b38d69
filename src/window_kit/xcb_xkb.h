#pragma once

// <xcb/xkb.h> names a struct member "explicit", a C++ keyword, so the word is
// renamed while the header is read. clang warns about a macro named like a
// keyword; the warning is silenced for these lines only.

#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wkeyword-macro"
#endif
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
