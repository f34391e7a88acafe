// Asset bundles.
#include "engine/assets/AssetBundle.h"

#include "engine/assets/InstalledContent.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

// Turns a bundle manifest into an in-memory name table and resolves names against it. Open builds
// the table once and drops entries lacking a name, file or type, so one incomplete entry does not
// reject the bundle. Find reads the table until Unload sets a flag that ends lookups; the entries
// themselves stay.
std::shared_ptr<AssetBundle> AssetBundle::Open(std::string_view bundlePath) {
    if (!IsSafeRelativePath(bundlePath)) {
        return nullptr;
    }
    const auto file = InstalledContent::Locate("bundles/" + std::string(bundlePath));
    if (!file) {
        return nullptr;
    }
    std::ifstream in(*file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const auto j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!j.is_object() || !j.contains("assets") || !j["assets"].is_array()) {
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>();
    bundle->path_ = std::string(bundlePath);
    for (const auto& a : j["assets"]) {
        if (a.is_object() && a.value("name", "") != "" && a.value("file", "") != "" &&
            a.value("type", "") != "") {
            bundle->entries_.push_back({a["name"], a["file"], a["type"]});
        }
    }
    return bundle;
}

std::optional<AssetFile> AssetBundle::Find(std::string_view assetName) const {
    if (unloaded_) {
        return std::nullopt;
    }
    for (const auto& e : entries_) {
        // The path is checked here, not in Open, so an entry with an unsafe path is kept but never
        // found.
        if (e.name == assetName && IsSafeRelativePath(e.file)) {
            // A file that cannot be located does not end the search; a later entry of the same
            // name may still match.
            if (auto path = InstalledContent::Locate(e.file)) {
                return AssetFile{e.name, e.type, e.file, *path};
            }
        }
    }
    return std::nullopt;
}

void AssetBundle::Unload(bool) {
    unloaded_ = true;
}

} // namespace engine
