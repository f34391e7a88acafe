// Shared sprites of animation data.
#include "engine/anim/AnimSprites.h"

#include "engine/assets/AssetFile.h"
#include "engine/assets/InstalledContent.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

namespace engine {
namespace {

// Keeps one sprite per image name and raster width, so repeated requests share it. A request first
// drops everything if the renderer has changed, then looks in the map, and only on a miss checks
// the name and runs the loader. The cache is a single static object, and replacing the loader
// empties it.
struct Cache {
    AnimSprites::Loader loader;
    // Keyed by name and raster width; transparent comparison so lookups need no string.
    std::map<std::pair<std::string, int>, std::shared_ptr<Sprite>, std::less<>> sprites;
    uint64_t rendererSerial = 0;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

std::shared_ptr<Sprite> LoadFromAssets(std::string_view name, int pixelWidth) {
    const auto file = InstalledContent::Locate(name);
    if (!file) {
        return nullptr;
    }
    auto texture = Texture::LoadFile(*file, pixelWidth);
    return texture ? Sprite::Create(std::move(texture)) : nullptr;
}

// Borrows the name instead of copying it, so a key of this kind is only fit for the duration of a
// lookup.
struct KeyView {
    std::string_view name;
    int width;
};
// Both directions are needed by the transparent comparison, and both must order by name and then
// width, exactly as the stored pairs do; otherwise find() could miss existing entries.
bool operator<(const std::pair<std::string, int>& a, const KeyView& b) {
    return std::tie(a.first, a.second) < std::tie(b.name, b.width);
}
bool operator<(const KeyView& a, const std::pair<std::string, int>& b) {
    return std::tie(a.name, a.width) < std::tie(b.first, b.second);
}

} // namespace

std::shared_ptr<Sprite> AnimSprites::Get(std::string_view name, int pixelWidth) {
    Cache& c = TheCache();
    // Textures belong to the renderer they were made for; a new renderer starts afresh.
    const Renderer* r = Renderer::Current();
    // Serial 0 stands for no renderer, so losing the renderer also empties the cache on the next
    // request.
    const uint64_t serial = r ? r->serial() : 0;
    if (serial != c.rendererSerial) {
        c.sprites.clear();
        c.rendererSerial = serial;
    }
    const auto it = c.sprites.find(KeyView{name, pixelWidth});
    if (it != c.sprites.end()) {
        return it->second;
    }
    std::shared_ptr<Sprite> sprite;
    if (!IsSafeRelativePath(name)) {
        Log::Error("AnimSprites: refused image name \"" + std::string(name) +
                   "\" (must be a path inside the assets folder)");
    } else {
        sprite = c.loader ? c.loader(name, pixelWidth) : LoadFromAssets(name, pixelWidth);
        if (!sprite) {
            Log::Error("AnimSprites: cannot load image \"" + std::string(name) + "\"");
        }
    }
    // Stored even when null, so a refused or broken name is not tried again until the map is
    // cleared.
    c.sprites.emplace(std::pair<std::string, int>(std::string(name), pixelWidth), sprite);
    return sprite;
}

void AnimSprites::SetLoader(Loader loader) {
    TheCache().loader = std::move(loader);
    // Sprites made by the previous loader would otherwise still be found in the map.
    Clear();
}

void AnimSprites::Clear() {
    TheCache().sprites.clear();
}

} // namespace engine
