#pragma once

// One request line of the control socket, as the server takes it in.

#include <nlohmann/json.hpp>
#include <string_view>

#include "layout_engine/json_codecs.h"

namespace tilvar {

// Requests are flat; anything nested deeper than this is not one of ours.
inline constexpr int kMaxControlRequestDepth = 16;

// The request as a JSON object, or the text of the error to answer with. A key
// named twice is refused: the request must mean one thing to every reader.
Decoded<nlohmann::json> decodeControlRequest(std::string_view line);

}  // namespace tilvar
