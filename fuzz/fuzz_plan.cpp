// The JSON Lines reader of `tilvar plan`: any bytes on its input are answered
// line by line, without a crash, a hang or undefined behaviour.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/tools/plan_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out;
    tilvar::runPlan(in, out);
    return 0;
}
