// Named layers: the table from layer names to the 32 layer numbers of scene objects. Templates
// and ray-cast masks name layers ("Boss", "Son") instead of numbering them, so a number is chosen
// in one place. "Default" (0) and "UI" (5, the interface layer) are always there; the game names
// its own layers once at start.
//
// In templates an object's "layer" is a name or a number, and a layer-mask field takes a name, a
// list of names, a number, "Everything" or "Nothing":
//   {"name": "Boss", "layer": "Boss", "components": [{"type": "Camera",
//    "cullingMask": ["Default", "Son", "Boss"]}]}
#pragma once

#include "engine/scene/GameObject.h"

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kDefault = 0;
    static constexpr int kUi = 5;

    // Names `layer` (0 to 31). A name already given to another layer, or a layer already named
    // otherwise, is refused (logged, false): two names for one number would make masks lie.
    // Naming a layer again with its own name does nothing.
    static bool Define(int layer, std::string_view name);
    // The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    // The layer's name, or "" when it has none.
    static std::string_view LayerToName(int layer);
    // The mask of the named layers; an unknown name adds nothing (logged).
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Forgets every name but the built-in ones (tests).
    static void Reset();
};

// A layer from a template value: a name of the table or a number 0 to 31.
bool ReadLayer(const nlohmann::json& j, int& out, std::string* error = nullptr);
// A layer mask from a template value: a layer name, a list of names (or numbers), a number (the
// mask itself), "Everything" or "Nothing". On failure `error` says which name is unknown.
bool ReadLayerMask(const nlohmann::json& j, LayerMask& out, std::string* error = nullptr);

} // namespace engine
