// Text assets.
#include "engine/assets/TextAsset.h"

#include <fstream>
#include <sstream>

namespace engine {

// Reads the whole file in binary mode, so line endings stay as stored; another type or a file that
// cannot be opened gives null.
std::shared_ptr<TextAsset> TextAsset::Load(const AssetFile& file) {
    if (file.type != "text") {
        return nullptr;
    }
    std::ifstream in(file.path, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    return std::make_shared<TextAsset>(file.key, text.str());
}

} // namespace engine
