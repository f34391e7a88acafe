// Where the game reads and writes: the private data directory (archive, analytics, downloaded
// content) and the installed assets. Set once at start by the program; tests point them at
// temporary folders.
#pragma once

#include <filesystem>

namespace engine {

class Paths {
public:
    static void SetDataDir(std::filesystem::path dir);
    // The private data directory; created on first use. Defaults to "./data" until set.
    static const std::filesystem::path& DataDir();

    static void SetAssetsDir(std::filesystem::path dir);
    // The root of the installed assets (the repository's assets/ folder when run from a build).
    static const std::filesystem::path& AssetsDir();
};

} // namespace engine
