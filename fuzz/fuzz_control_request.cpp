// One request line of the control socket, as the resident app decodes it.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/control/control_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tilvar::decodeControlRequest(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
