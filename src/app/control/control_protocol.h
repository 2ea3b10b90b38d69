#pragma once

// The control socket speaks JSON Lines: each request is one JSON object on
// one line, and each gets one answer line, in request order. Every answer is
// an object with "ok": true or false; a refused request says why in "error":
//   → {"command": "arrange"}
//   ← {"ok": true, "message": "Arranged 3 windows"}
//   → {"command": "arrange"   (cut off)
//   ← {"ok": false, "error": "the request is not valid JSON"}

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>

namespace tilvar {

// Longer request lines are skipped and answered with an error.
inline constexpr std::size_t kMaxControlRequestBytes = 64 * 1024;

inline nlohmann::json controlError(const std::string& message) {
    return {{"ok", false}, {"error", message}};
}

// The answer as sent: compact, one line. Text that is not UTF-8 (a window
// title can hold anything) is replaced, not a reason to fail.
inline std::string controlLine(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

}  // namespace tilvar
