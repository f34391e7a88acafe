// Named sorting layers: bands of drawing order above the sorting order. A drawable's sortingLayer
// is the band's value; cameras draw lower values first, and within a band by sorting order. The
// table gives the bands names for templates ("sortingLayer": "Effects"); "Default" is 0 and the
// game names the others once at start.
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class SortingLayers {
public:
    // Names the band of `value`; a name already used for another value is refused (logged).
    static bool Define(std::string_view name, int value);
    // The band's value, or false when no band has that name.
    static bool ValueOf(std::string_view name, int& value);
    // Forgets every name but "Default" (tests).
    static void Reset();
};

// A sorting layer from a template value: a band name or its value as a number.
bool ReadSortingLayer(const nlohmann::json& j, int& out, std::string* error = nullptr);

} // namespace engine
