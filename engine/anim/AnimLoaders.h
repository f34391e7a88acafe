// Animation data through the asset system: the loaders for catalog entries of type "animator"
// (AnimatorController) and "skeleton" (SkeletonData), and loads by asset path that prefer
// downloaded content over the built-in files, as every other asset does.
#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/anim/SkeletonData.h"

#include <string_view>

namespace engine {

// Registers the two loaders with AssetLoaders; a file with mistakes loads as nothing, with the
// loader's error in the log.
void RegisterAnimLoaders();

// By path under the assets root ("anim/boss/boss1.json"), from installed content first.
AnimatorControllerLoad LoadAnimatorControllerAsset(std::string_view relativePath);
SkeletonDataLoad LoadSkeletonDataAsset(std::string_view relativePath);

} // namespace engine
