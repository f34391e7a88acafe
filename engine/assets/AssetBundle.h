// A packed asset bundle: a manifest file in the streaming-assets folder ("bundles/" under the
// assets root) naming the assets it holds, each a file under the assets root and a type:
//   {"assets": [{"name": "GiftItem", "file": "layouts/gifts/GiftItem.json", "type": "template"}]}
#pragma once

#include "engine/assets/AssetFile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetBundle {
public:
    // Null when the path is unsafe, the file is missing or is not a bundle manifest.
    static std::shared_ptr<AssetBundle> Open(std::string_view bundlePath);

    // The named asset, if the bundle holds it and its file exists.
    std::optional<AssetFile> Find(std::string_view assetName) const;
    const std::string& path() const { return path_; }

    // Closing a bundle leaves the objects loaded from it alone.
    void Unload(bool unloadLoadedObjects);
    bool IsUnloaded() const { return unloaded_; }

private:
    struct Entry {
        std::string name, file, type;
    };
    std::string path_;
    std::vector<Entry> entries_;
    bool unloaded_ = false;
};

} // namespace engine
