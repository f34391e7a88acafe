// The layer name table and the template readers of layers and masks.
#include "engine/scene/Layers.h"

#include "engine/base/Log.h"

#include <array>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Holds the 32 layer names in one array, where the index is the layer number and an empty string
// means unnamed. Define keeps names unique, which lets NameToLayer stop at the first match. The
// template readers build on that lookup: ReadLayerMask hands single names and list items to
// ReadLayer and turns the resulting numbers into bits.
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[Layers::kDefault] = "Default";
        n[Layers::kUi] = "UI";
        return n;
    }();
    return names;
}

} // namespace

bool Layers::Define(int layer, std::string_view name) {
    if (layer < 0 || layer >= 32 || name.empty()) {
        Log::Error("layers: cannot name layer " + std::to_string(layer) + " \"" +
                   std::string(name) + "\"");
        return false;
    }
    auto& names = Names();
    // Tested before the conflict check, which would otherwise refuse a repeated definition because
    // the layer is already named.
    if (names[static_cast<size_t>(layer)] == name) {
        return true;
    }
    const int existing = NameToLayer(name);
    // Refuses both kinds of clash. Naming layer 8 "UI" fails because NameToLayer finds that name
    // on layer 5, even though layer 8 is free.
    if (!names[static_cast<size_t>(layer)].empty() || existing >= 0) {
        Log::Error("layers: \"" + std::string(name) + "\" cannot name layer " +
                   std::to_string(layer) + " (layer named \"" + names[static_cast<size_t>(layer)] +
                   "\", name on layer " + std::to_string(existing) + ")");
        return false;
    }
    names[static_cast<size_t>(layer)] = std::string(name);
    return true;
}

int Layers::NameToLayer(std::string_view name) {
    const auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        // Unnamed layers hold empty strings, so without the empty test an empty name would match
        // the first of them.
        if (!name.empty() && names[i] == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) {
        return {};
    }
    return Names()[static_cast<size_t>(layer)];
}

LayerMask Layers::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Error("layers: no layer named \"" + std::string(name) + "\"");
            continue;
        }
        // Layers 0 and 5 give 1 | 32 = 33; repeating a name changes nothing.
        mask |= 1u << layer;
    }
    return mask;
}

void Layers::Reset() {
    auto& names = Names();
    for (size_t i = 0; i < names.size(); ++i) {
        if (i != kDefault && i != kUi) {
            names[i].clear();
        }
    }
}

// `out` is written only on success, so a caller's default survives a bad value.
bool ReadLayer(const nlohmann::json& j, int& out, std::string* error) {
    if (j.is_number_integer()) {
        const int layer = j.get<int>();
        if (layer >= 0 && layer < 32) {
            out = layer;
            return true;
        }
        if (error != nullptr) {
            *error = "layer " + j.dump() + " is not 0 to 31";
        }
        return false;
    }
    if (j.is_string()) {
        const int layer = Layers::NameToLayer(j.get_ref<const std::string&>());
        if (layer >= 0) {
            out = layer;
            return true;
        }
        if (error != nullptr) {
            *error = "no layer named " + j.dump();
        }
        return false;
    }
    if (error != nullptr) {
        *error = "a layer is a name or a number, not " + j.dump();
    }
    return false;
}

bool ReadLayerMask(const nlohmann::json& j, LayerMask& out, std::string* error) {
    // A plain number is the mask itself, so 5 selects layers 0 and 2, while [5] selects layer 5
    // alone. A negative number matches no branch and reaches the final error.
    if (j.is_number_unsigned() || (j.is_number_integer() && j.get<int64_t>() >= 0)) {
        const auto v = j.get<uint64_t>();
        if (v > 0xFFFFFFFFull) {
            if (error != nullptr) {
                *error = "layer mask " + j.dump() + " has more than 32 bits";
            }
            return false;
        }
        out = static_cast<LayerMask>(v);
        return true;
    }
    // The two special words are compared before the name table, so a layer given either name
    // cannot be selected by it here.
    if (j.is_string() && j.get_ref<const std::string&>() == "Everything") {
        out = AllLayers;
        return true;
    }
    if (j.is_string() && j.get_ref<const std::string&>() == "Nothing") {
        out = 0;
        return true;
    }
    if (j.is_string()) {
        int layer = 0;
        if (!ReadLayer(j, layer, error)) {
            return false;
        }
        out = 1u << layer;
        return true;
    }
    if (j.is_array()) {
        // Collected in a local so that a bad item leaves `out` untouched. An empty list gives an
        // empty mask.
        LayerMask mask = 0;
        for (const nlohmann::json& item : j) {
            int layer = 0;
            if (!ReadLayer(item, layer, error)) {
                return false;
            }
            mask |= 1u << layer;
        }
        out = mask;
        return true;
    }
    if (error != nullptr) {
        *error = "a layer mask is a name, a list of names or a number, not " + j.dump();
    }
    return false;
}

} // namespace engine
