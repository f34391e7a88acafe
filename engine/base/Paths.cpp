// Data and asset folders.
#include "engine/base/Paths.h"

#include <system_error>

namespace engine {
namespace {

// Holds the two folder paths in unguarded globals and creates the data folder when it is first
// asked for; the assets folder is never created.
std::filesystem::path g_dataDir = "data";
std::filesystem::path g_assetsDir = "assets";
bool g_dataDirMade = false;

} // namespace

void Paths::SetDataDir(std::filesystem::path dir) {
    g_dataDir = std::move(dir);
    g_dataDirMade = false;
}

const std::filesystem::path& Paths::DataDir() {
    if (!g_dataDirMade) {
        std::error_code ec;
        std::filesystem::create_directories(g_dataDir, ec);
        // Set even when creation failed, so the next attempt comes only after SetDataDir.
        g_dataDirMade = true;
    }
    return g_dataDir;
}

void Paths::SetAssetsDir(std::filesystem::path dir) {
    g_assetsDir = std::move(dir);
}
const std::filesystem::path& Paths::AssetsDir() {
    return g_assetsDir;
}

} // namespace engine
