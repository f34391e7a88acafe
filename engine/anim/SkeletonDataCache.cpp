// The shared skeleton data cache.
#include "engine/anim/SkeletonDataCache.h"

#include "engine/anim/AnimLoaders.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
namespace {

// Keeps loaded skeleton data in one process-wide map that Get fills on a miss and Clear empties.
// The map holds shared pointers, so data a figure still uses outlives Clear, while the next Get
// for that path asks the loader again.
std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
    return cache;
}

} // namespace

SkeletonDataLoad SkeletonDataCache::Get(std::string_view path) {
    auto& cache = Cache();
    // The map's std::less<> comparator lets find take the string_view directly, so a hit builds no
    // string.
    if (auto it = cache.find(path); it != cache.end()) {
        SkeletonDataLoad hit;
        hit.data = it->second;
        return hit;
    }
    SkeletonDataLoad load = LoadSkeletonDataAsset(path);
    if (load.data) {
        cache.emplace(std::string(path), load.data);
    }
    return load;
}

void SkeletonDataCache::Clear() {
    Cache().clear();
}

} // namespace engine
