#pragma once

// The interpreter behind `tilvar simulate`: the arrange coordinator over a
// simulated window system with a manual clock, driven one request at a time,
// so any arrange behaviour can be reproduced without a display, from a
// script or in-process.

#include <memory>
#include <nlohmann/json.hpp>

#include "layout_engine/json_codecs.h"

namespace tilvar {

class SimulationScript {
  public:
    SimulationScript();
    ~SimulationScript();
    SimulationScript(const SimulationScript&) = delete;
    SimulationScript& operator=(const SimulationScript&) = delete;

    // Runs one request, such as {"perform": "arrange"}, and gives its answer;
    // a request that cannot be run changes nothing and gives the problem.
    // The commands and answers are those `tilvar simulate --help` lists.
    Decoded<nlohmann::ordered_json> answer(const nlohmann::json& request);

  private:
    class Simulation;
    std::unique_ptr<Simulation> simulation_;
};

}  // namespace tilvar
