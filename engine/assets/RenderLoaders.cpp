// Texture, sprite and atlas loaders.
#include "engine/assets/RenderLoaders.h"

#include "engine/assets/AssetLoaders.h"
#include "engine/assets/InstalledContent.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {
namespace {

// Turns catalog files into textures, sprites and atlases through one registered loader per asset
// type. Each loader first checks the type the catalog gives the file and returns null when it does
// not match. An atlas takes an extra step: its JSON names a texture, which is found through
// InstalledContent, so a downloaded image is preferred to the built-in one.
bool IsImage(const AssetFile& f) {
    return f.type == "texture" || f.type == "sprite";
}

std::shared_ptr<SpriteAtlas> LoadAtlas(const AssetFile& f) {
    if (f.type != "atlas") {
        return nullptr;
    }
    std::ifstream in(f.path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns off parse exceptions: bad JSON, or the empty text of a file that
    // did not open, gives a discarded value that fails the is_object test below.
    const auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string()) {
        return nullptr;
    }
    const std::string rel = j["texture"].get<std::string>();
    // Locate appends this path to the assets directory, so it has to pass the check first.
    if (!IsSafeRelativePath(rel)) {
        return nullptr;
    }
    const auto file = InstalledContent::Locate(rel);
    if (!file) {
        return nullptr;
    }
    auto texture = Texture::LoadFile(*file, j.value("width", 0), j.value("height", 0));
    if (!texture) {
        return nullptr;
    }
    auto atlas = std::make_shared<SpriteAtlas>(texture);
    if (j.contains("sprites") && j["sprites"].is_array()) {
        for (const auto& s : j["sprites"]) {
            // A malformed entry is skipped on its own and the rest of the atlas still loads; a
            // rect of three numbers, for example, drops just that sprite.
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
                !s.contains("rect") || !s["rect"].is_array() || s["rect"].size() != 4) {
                continue;
            }
            const auto& r = s["rect"];
            Rect rect{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
            // The centre applies unless the entry gives a two-element pivot array.
            Vec2 pivot{0.5f, 0.5f};
            if (s.contains("pivot") && s["pivot"].is_array() && s["pivot"].size() == 2) {
                pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
            }
            atlas->Add(s["name"].get<std::string>(), rect, pivot, s.value("pixelsPerUnit", 100.0f));
        }
    }
    return atlas;
}

} // namespace

void RegisterRenderLoaders() {
    AssetLoaders::Register<Texture>([](const AssetFile& f) -> std::shared_ptr<Texture> {
        return IsImage(f) ? Texture::LoadFile(f.path, f.width, f.height) : nullptr;
    });
    AssetLoaders::Register<Sprite>([](const AssetFile& f) -> std::shared_ptr<Sprite> {
        if (!IsImage(f)) {
            return nullptr;
        }
        auto texture = Texture::LoadFile(f.path, f.width, f.height);
        return texture ? Sprite::Create(texture) : nullptr;
    });
    AssetLoaders::Register<SpriteAtlas>(LoadAtlas);
}

} // namespace engine
