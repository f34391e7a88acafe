// The catalog in use.
#include "engine/assets/Assets.h"

#include "engine/assets/InstalledContent.h"
#include "engine/base/Log.h"

#include <fstream>
#include <sstream>

namespace engine {
namespace {

// Holds the one catalog in use and reads it lazily. An empty optional means not read yet:
// Catalog() fills it, Reload() empties it and SetCatalog() puts a given catalog in its place until
// the next Reload().
std::optional<AssetCatalog>& Current() {
    static std::optional<AssetCatalog> catalog;
    return catalog;
}

AssetCatalog ReadCatalog() {
    const auto file = InstalledContent::Locate("catalog.json");
    if (!file) {
        Log::Error("assets: no catalog.json");
        // Parsing "{}" always succeeds, so the dereference is valid. The empty catalog is then
        // kept, which logs the error once instead of at each load.
        return *AssetCatalog::Parse("{}");
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto catalog = AssetCatalog::Parse(text.str(), &error);
    if (!catalog) {
        Log::Error("assets: catalog.json unreadable: " + error);
        return *AssetCatalog::Parse("{}");
    }
    return std::move(*catalog);
}

} // namespace

const AssetCatalog& Assets::Catalog() {
    if (!Current()) {
        Current() = ReadCatalog();
    }
    return *Current();
}

void Assets::Reload() {
    InstalledContent::Reload();
    // References obtained from Catalog() end here and must not be kept across a reload.
    Current().reset();
}

void Assets::SetCatalog(AssetCatalog catalog) {
    Current() = std::move(catalog);
}

} // namespace engine
