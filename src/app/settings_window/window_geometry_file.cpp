#include "app/settings_window/window_geometry_file.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/settings/atomic_file.h"
#include "app/settings/config_paths.h"
#include "app/settings/user_file.h"
#include "layout_engine/bounded_json.h"

namespace tilvar {
namespace {

// Qt's saved geometry is well under a kilobyte, in a flat object.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
constexpr int kMaxDepth = 4;

}  // namespace

std::filesystem::path settingsWindowStateFile() {
    return stateHome() / "tilvar" / "settings-window.json";
}

std::optional<QByteArray> readWindowGeometry(const std::filesystem::path& file) {
    // Never opened unless it is a regular file: a FIFO there would hang the
    // window's opening, a device would read forever.
    UserFileRead read = readUserFile(file, kMaxFileBytes);
    if (read.outcome != UserFileRead::Outcome::read) return std::nullopt;
    BoundedJson parsed = parseBoundedJson(read.contents, kMaxDepth);
    const nlohmann::json& json = parsed.value;
    if (parsed.outcome != BoundedJson::Outcome::parsed || !json.is_object()) return std::nullopt;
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

QRect reachableGeometry(const QRect& window, const QRect& available) {
    const QRect shown = window.intersected(available);
    const bool reachable = available.contains(QPoint(window.left(), window.top())) ||
                           available.contains(QPoint(window.right(), window.top()));
    const bool mostlyShown =
        2 * shown.width() >= window.width() && 2 * shown.height() >= window.height();
    if (reachable && mostlyShown) return window;
    // Larger than the screen: its top-left corner goes to the screen's.
    const int x =
        std::max(available.left(), std::min(window.left(), available.right() - window.width() + 1));
    const int y =
        std::max(available.top(), std::min(window.top(), available.bottom() - window.height() + 1));
    return QRect(QPoint(x, y), window.size());
}

}  // namespace tilvar
