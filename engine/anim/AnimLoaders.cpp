// Animation data loaders for the asset system.
#include "engine/anim/AnimLoaders.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/assets/InstalledContent.h"
#include "engine/base/Log.h"

#include <string>

namespace engine {

namespace {

// Connects animation data to the asset system in two ways: direct loads by relative path, and
// loaders registered for catalog entries. Direct loads share one helper that checks the path,
// locates the file and hands it to the parser, returning a null result with a message when either
// of the first two steps fails. Registered loaders start from a file already found, so they skip
// those steps and log errors instead of returning them.
template <class Load, class Parse>
Load FromAssets(std::string_view relativePath, Parse parse) {
    const std::string path(relativePath);
    // Runs before the lookup, so a path that fails the check never reaches Locate.
    if (!IsSafeRelativePath(relativePath)) {
        return {nullptr, path + ": not a path inside the assets folder"};
    }
    const auto file = InstalledContent::Locate(relativePath);
    if (!file) {
        return {nullptr, path + ": no such asset"};
    }
    return parse(*file);
}

} // namespace

AnimatorControllerLoad LoadAnimatorControllerAsset(std::string_view relativePath) {
    return FromAssets<AnimatorControllerLoad>(relativePath, [](const std::filesystem::path& p) {
        return AnimatorController::LoadFile(p);
    });
}

SkeletonDataLoad LoadSkeletonDataAsset(std::string_view relativePath) {
    return FromAssets<SkeletonDataLoad>(
        relativePath, [](const std::filesystem::path& p) { return SkeletonData::LoadFile(p); });
}

void RegisterAnimLoaders() {
    AssetLoaders::Register<AnimatorController>(
        [](const AssetFile& f) -> std::shared_ptr<AnimatorController> {
            // An entry of another type gives nullptr without a log line, unlike a file that fails
            // to load.
            if (f.type != "animator") {
                return nullptr;
            }
            auto load = AnimatorController::LoadFile(f.path);
            if (!load) {
                Log::Error(load.error);
            }
            // The cache hands out mutable pointers; callers keep them as const.
            return std::const_pointer_cast<AnimatorController>(load.controller);
        });
    AssetLoaders::Register<SkeletonData>([](const AssetFile& f) -> std::shared_ptr<SkeletonData> {
        if (f.type != "skeleton") {
            return nullptr;
        }
        auto load = SkeletonData::LoadFile(f.path);
        if (!load) {
            Log::Error(load.error);
        }
        return std::const_pointer_cast<SkeletonData>(load.data);
    });
}

} // namespace engine
