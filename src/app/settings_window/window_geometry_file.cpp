#include "app/settings_window/window_geometry_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/settings/atomic_file.h"
#include "app/settings/config_paths.h"

namespace tilvar {
namespace {

// Qt's saved geometry is well under a kilobyte.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

}  // namespace

std::filesystem::path settingsWindowStateFile() {
    return stateHome() / "tilvar" / "settings-window.json";
}

std::optional<QByteArray> readWindowGeometry(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error || size > kMaxFileBytes) return std::nullopt;
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    if (!json.is_object()) return std::nullopt;
    auto geometry = json.find("geometry");
    if (geometry == json.end() || !geometry->is_string()) return std::nullopt;
    const std::string encoded = geometry->get<std::string>();
    auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(encoded),
                                                  QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) return std::nullopt;
    return decoded.decoded;
}

bool writeWindowGeometry(const std::filesystem::path& file, const QByteArray& geometry) {
    const nlohmann::json json{{"geometry", geometry.toBase64().toStdString()}};
    return writeFileAtomically(file, json.dump() + "\n").ok();
}

}  // namespace tilvar
