// The asset system's front: the catalog in use (read from "catalog.json", downloaded content
// first) and loads by address, by resources-folder path and from bundles. Every call is
// synchronous and main-thread only; caching is the caller's (the game's resource manager).
#pragma once

#include "engine/assets/AssetBundle.h"
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/AssetLoaders.h"

#include <memory>
#include <optional>
#include <string_view>

namespace engine {

class Assets {
public:
    // The catalog, read on first use; an unreadable one is logged and treated as empty.
    static const AssetCatalog& Catalog();
    // Reads the catalog again (after new content was switched in, or in tests).
    static void Reload();
    // Uses this catalog instead of the file (tests).
    static void SetCatalog(AssetCatalog catalog);

    template <class T>
    static std::shared_ptr<T> LoadAddress(std::string_view address) {
        auto file = Catalog().ResolveAddress(address);
        return file ? AssetLoaders::Load<T>(*file) : nullptr;
    }

    template <class T>
    static std::shared_ptr<T> LoadResource(std::string_view path) {
        auto file = Catalog().ResolveResource(path);
        return file ? AssetLoaders::Load<T>(*file) : nullptr;
    }

    template <class T>
    static std::shared_ptr<T> LoadFromBundle(const AssetBundle& bundle, std::string_view name) {
        auto file = bundle.Find(name);
        return file ? AssetLoaders::Load<T>(*file) : nullptr;
    }
};

} // namespace engine
