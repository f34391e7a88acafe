// The loader registry.
#include "engine/assets/AssetLoaders.h"

#include "engine/assets/RenderLoaders.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/Template.h"

#include <unordered_map>

namespace engine {
namespace {

// Keeps one process-wide table from C++ type to type-erased loader and fills it with the built-in
// loaders on first use. Registering, loading and asking all pass through EnsureBuiltIn first, so a
// loader registered from outside lands after the built-in ones and replaces them. The table is a
// function-local static, so it exists whenever the first caller needs it.
std::unordered_map<std::type_index, std::function<std::shared_ptr<void>(const AssetFile&)>>&
Table() {
    static std::unordered_map<std::type_index,
                              std::function<std::shared_ptr<void>(const AssetFile&)>>
        table;
    return table;
}

// Main thread only, like every load.
void EnsureBuiltIn() {
    static bool done = false;
    if (!done) {
        // Set before the call, because RegisterBuiltIn comes back here through RegisterErased and
        // would otherwise recurse without end.
        done = true;
        AssetLoaders::RegisterBuiltIn();
    }
}

} // namespace

void AssetLoaders::RegisterBuiltIn() {
    Register<TextAsset>(TextAsset::Load);
    RegisterRenderLoaders();
    Register<Template>([](const AssetFile& f) -> std::shared_ptr<Template> {
        return f.type == "template" ? Template::LoadFile(f.path) : nullptr;
    });
    Register<AudioClip>([](const AssetFile& f) -> std::shared_ptr<AudioClip> {
        if (f.type != "audio") {
            return nullptr;
        }
        auto clip = AudioClip::LoadFile(f.path);
        if (clip) {
            // The clip is named by the key it was asked for, not by its file.
            clip->SetName(f.key);
        }
        return clip;
    });
}

void AssetLoaders::RegisterErased(std::type_index type, Erased loader) {
    EnsureBuiltIn();
    Table()[type] = std::move(loader);
}

std::shared_ptr<void> AssetLoaders::LoadErased(std::type_index type, const AssetFile& file) {
    EnsureBuiltIn();
    auto it = Table().find(type);
    return it == Table().end() ? nullptr : it->second(file);
}

bool AssetLoaders::HasErased(std::type_index type) {
    EnsureBuiltIn();
    return Table().count(type) != 0;
}

} // namespace engine
