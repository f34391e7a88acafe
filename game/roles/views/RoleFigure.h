// The role card's figures: skeletons made from the figure templates
// ("Assets/Res/SpineRoles/<name>/Dress.prefab" or "/Undress.prefab") under the card's figure box,
// played through their tracks. One place names the skeleton component the templates carry.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/ui/SkeletonGraphic.h"

#include <string>
#include <string_view>

using RoleFigureAnimation = engine::SkeletonGraphic;

// The template key of a figure: `model` is "Dress" (first outfit) or "Undress" (second outfit).
inline std::string RoleFigureKey(std::string_view womanName, std::string_view model) {
    return "Assets/Res/SpineRoles/" + std::string(womanName) + "/" + std::string(model) + ".prefab";
}

inline RoleFigureAnimation* FigureAnimation(engine::GameObject* figure) {
    return figure ? figure->GetComponentInChildren<RoleFigureAnimation>(true) : nullptr;
}
