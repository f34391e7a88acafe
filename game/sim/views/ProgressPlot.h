// The simulated player's progression as a picture: two charts, one over play time and one over
// calendar days, each with the levels conquered (left axis, 0 to 50) and the production speed
// (right axis, log scale), and the role unlocks marked. Drawn with the engine's headless
// renderer and its text faces, written as PNG.
#pragma once

#include "game/sim/Simulator.h"

#include <filesystem>
#include <string>

namespace sim {

// Writes the plot; false (with the reason in error) when it cannot be drawn or written. Needs no
// running application: makes its own headless renderer.
bool WritePlot(const Result& result, const std::string& title, const std::filesystem::path& file,
               std::string* error = nullptr);

} // namespace sim
