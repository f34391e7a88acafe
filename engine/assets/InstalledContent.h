// The downloaded content in use. Files live in the data directory under content/files/<sha256>
// (so a new download never overwrites a file in use), and content/installed.json says which asset
// path each stands for. Only a complete, verified set is ever switched in, by replacing that one
// file atomically; until then the assets are what they were.
#pragma once

#include "engine/assets/ContentManifest.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

class InstalledContent {
public:
    static std::filesystem::path Root();     // <data dir>/content
    static std::filesystem::path FilesDir(); // <data dir>/content/files
    static std::filesystem::path BlobPath(std::string_view sha256);

    // The file to read for an asset path: the installed download when the installed manifest
    // lists it and its file is whole, else the built-in asset, else nothing.
    static std::optional<std::filesystem::path> Locate(std::string_view relativePath);

    // The manifest in use (empty when nothing was ever downloaded).
    static const ContentManifest& Installed();

    // True when the file for `file` is in the store with the declared size.
    static bool HasBlob(const ContentFile& file);

    // Switches to `next` if every file it lists is in the store with its size; otherwise returns
    // false and changes nothing. Files no manifest refers to any more are removed afterwards.
    static bool Install(const ContentManifest& next);

    // Forgets the manifest read from disk (tests, after changing the data directory).
    static void Reload();
};

} // namespace engine
