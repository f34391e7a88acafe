// Loaders by requested C++ type. A loader turns a catalog entry into an object of its type, or
// refuses (null) when the entry's asset type is not one it makes; the modules that own a type
// register its loader (text, audio clips, textures, sprites, atlases and templates are
// registered here; animation data by the animation module).
#pragma once

#include "engine/assets/AssetFile.h"

#include <functional>
#include <memory>
#include <typeindex>

namespace engine {

class AssetLoaders {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const AssetFile&)>;

    // Replaces any loader registered for T before.
    template <class T>
    static void Register(Loader<T> loader) {
        RegisterErased(typeid(T), [loader = std::move(loader)](const AssetFile& f) {
            return std::shared_ptr<void>(loader(f));
        });
    }

    // Null when no loader for T exists or it refuses the file.
    template <class T>
    static std::shared_ptr<T> Load(const AssetFile& file) {
        return std::static_pointer_cast<T>(LoadErased(typeid(T), file));
    }

    template <class T>
    static bool Has() {
        return HasErased(typeid(T));
    }

    // Text assets, audio clips, textures, sprites, sprite atlases and templates.
    static void RegisterBuiltIn();

private:
    using Erased = std::function<std::shared_ptr<void>(const AssetFile&)>;
    static void RegisterErased(std::type_index type, Erased loader);
    static std::shared_ptr<void> LoadErased(std::type_index type, const AssetFile& file);
    static bool HasErased(std::type_index type);
};

// Whether a loaded object is still usable, and how to unload one: types that can be destroyed say
// so with IsDestroyed() and Destroy(); for other types the cache's reference is all there is.
template <class T>
bool IsAssetAlive(const T& object) {
    if constexpr (requires { object.IsDestroyed(); }) {
        return !object.IsDestroyed();
    } else {
        return true;
    }
}

template <class T>
void UnloadAsset(T& object) {
    if constexpr (requires { object.Destroy(); }) {
        object.Destroy();
    }
}

} // namespace engine
