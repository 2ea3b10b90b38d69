#include "app/control/control_paths.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>

namespace tilvar {
namespace {

// Long enough for any real display name; the socket path must fit in 108 bytes.
constexpr std::size_t kMaxNameLength = 48;

std::string_view withoutScreen(std::string_view display) {
    std::size_t colon = display.rfind(':');
    std::size_t dot = display.rfind('.');
    if (colon == std::string_view::npos || dot == std::string_view::npos || dot < colon) {
        return display;
    }
    std::string_view screen = display.substr(dot + 1);
    if (screen.empty()) return display;
    for (char c : screen) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return display;
    }
    return display.substr(0, dot);
}

}  // namespace

std::filesystem::path runtimeFolderPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/') return std::filesystem::path(runtime) / "tilvar";
    return std::filesystem::path("/tmp") / ("tilvar-" + std::to_string(::geteuid()));
}

std::string socketFileName(std::string_view display) {
    std::string name;
    for (char c : withoutScreen(display).substr(0, kMaxNameLength)) {
        bool safe = std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-';
        name += safe ? c : '_';
    }
    return "display-" + name + ".socket";
}

std::filesystem::path controlSocketPath(std::string_view display) {
    return runtimeFolderPath() / socketFileName(display);
}

}  // namespace tilvar
