// What the catalog says about one asset: where its file is and what kind of asset it holds.
#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct AssetFile {
    std::string key;            // the address, resources path or bundle asset name asked for
    std::string type;           // "text", "texture", "sprite", "atlas", "template", "audio"
    std::string relativePath;   // under the assets root, with '/' separators
    std::filesystem::path path; // the file to read: installed content or the built-in asset
    // Raster size for vector images, from the catalog; 0 keeps the document's own size (or, for
    // one of the two, its aspect ratio).
    int width = 0;
    int height = 0;
};

// True for a relative path of plain segments: no root, no "." or ".." segment, no backslash, no
// empty segment, no control character. Keys and downloaded catalogs pass through this before any
// file is touched, so neither can reach outside the content folders.
bool IsSafeRelativePath(std::string_view path);

} // namespace engine
