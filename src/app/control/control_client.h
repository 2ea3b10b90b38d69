#pragma once

// The other end of the control socket, for the command line: one request,
// one answer. Blocking, with a deadline; needs no event loop.

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace tilvar {

struct ControlAnswer {
    enum class Outcome {
        answered,
        notRunning,  // no socket, or a stale one: no instance runs
        failed,      // it runs but did not answer properly in time, or was too busy to
    };
    Outcome outcome = Outcome::failed;
    nlohmann::json answer;  // the answer line, when one came (also a "busy" refusal)
    std::string problem;    // when failed, for the user
};

// Sends `request` as one line and waits for the answer line. A socket served
// by another user's process is refused.
ControlAnswer sendControlRequest(const std::filesystem::path& socketPath,
                                 const nlohmann::json& request, std::chrono::milliseconds timeout);

}  // namespace tilvar
