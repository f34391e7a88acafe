// Skeleton data by asset path, loaded once and shared by every figure that names the file, in
// the world (SkeletonAnimation) and in the interface (SkeletonGraphic) alike. A file that fails
// to load is not remembered, so a fixed file loads on the next try.
#pragma once

#include "engine/anim/SkeletonData.h"

#include <string_view>

namespace engine {

class SkeletonDataCache {
public:
    // The shared data of the file (see LoadSkeletonDataAsset), or the loader's error.
    static SkeletonDataLoad Get(std::string_view relativePath);
    static void Clear();
};

} // namespace engine
