// The asset catalog: maps the keys the game loads by (addresses, resources-folder paths) to a file
// under the assets root and an asset type. Read from "catalog.json"; rules may hold one '*' that
// stands for one path segment of the key and is put into the file name, e.g.
//   {"key": "Assets/Res/Windows/*.prefab", "files": ["layouts/windows/*.json"], "type": "template"}
#pragma once

#include "engine/assets/AssetFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetCatalog {
public:
    struct Rule {
        std::string key;                // exact key, or a pattern with one '*'
        std::vector<std::string> files; // candidates, first existing one wins
        std::string type;
        int width = 0, height = 0; // raster size of vector images (0: their own)
    };

    // Null (with the reason in `error`) when the text is not a catalog.
    static std::optional<AssetCatalog> Parse(std::string_view json, std::string* error = nullptr);

    // The file for an address / a resources-folder path, if a rule matches and its file exists
    // (installed content first, then the built-in assets).
    std::optional<AssetFile> ResolveAddress(std::string_view key) const;
    std::optional<AssetFile> ResolveResource(std::string_view path) const;

    // The downloadable-content catalog URL (http, https or file); empty means nothing to update.
    const std::string& remoteCatalogUrl() const { return remoteCatalogUrl_; }

    const std::vector<Rule>& addresses() const { return addresses_; }
    const std::vector<Rule>& resources() const { return resources_; }

private:
    static std::optional<AssetFile> Resolve(const std::vector<Rule>& rules, std::string_view key);

    std::vector<Rule> addresses_;
    std::vector<Rule> resources_;
    std::string remoteCatalogUrl_;
};

} // namespace engine
