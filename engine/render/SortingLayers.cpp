// The sorting layer name table.
#include "engine/render/SortingLayers.h"

#include "engine/base/Log.h"

#include <map>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Keeps band names and their integer values in one table shared by the whole process, which Define
// fills, ValueOf reads and Reset puts back to "Default" alone. ReadSortingLayer resolves a JSON
// value through it. The table is created on first use, so callers need no set-up.
std::map<std::string, int, std::less<>>& Table() {
    static std::map<std::string, int, std::less<>> table = {{"Default", 0}};
    return table;
}

} // namespace

bool SortingLayers::Define(std::string_view name, int value) {
    auto& table = Table();
    // Repeating a definition with the same value succeeds; Define("Default", 5) is logged and
    // refused, and 0 stays.
    if (auto it = table.find(name); it != table.end()) {
        if (it->second == value) {
            return true;
        }
        Log::Error("sorting layers: \"" + std::string(name) + "\" is already " +
                   std::to_string(it->second));
        return false;
    }
    if (name.empty()) {
        Log::Error("sorting layers: a band needs a name");
        return false;
    }
    table.emplace(std::string(name), value);
    return true;
}

bool SortingLayers::ValueOf(std::string_view name, int& value) {
    const auto& table = Table();
    const auto it = table.find(name);
    if (it == table.end()) {
        return false;
    }
    value = it->second;
    return true;
}

void SortingLayers::Reset() {
    Table() = {{"Default", 0}};
}

bool ReadSortingLayer(const nlohmann::json& j, int& out, std::string* error) {
    // An integer passes without a check that some band has that value.
    if (j.is_number_integer()) {
        out = j.get<int>();
        return true;
    }
    if (j.is_string() && SortingLayers::ValueOf(j.get_ref<const std::string&>(), out)) {
        return true;
    }
    if (error != nullptr) {
        *error = "no sorting layer " + j.dump();
    }
    return false;
}

} // namespace engine
