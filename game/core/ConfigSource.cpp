/*
 * Turns an asset key into the text of a document, read from a folder or from the resource manager.
 * The two folder sources share ReadDocument, which refuses a key that is not plain before touching
 * the disk, while the resource source passes its key on as given. Each failure comes back as an
 * empty optional without a cause.
 */
#include "game/core/ConfigSource.h"

#include "engine/assets/TextAsset.h"
#include "engine/base/Paths.h"
#include "game/platform/ResourceMgr.h"

#include <fstream>
#include <sstream>

namespace {

bool IsPlainKey(std::string_view key) {
    if (key.empty()) {
        return false;
    }
    for (char c : key) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                     c == '_' || c == '-';
        if (!plain) {
            return false;
        }
    }
    return true;
}

std::optional<std::string> ReadDocument(const std::filesystem::path& dir, std::string_view key) {
    if (!IsPlainKey(key)) {
        return std::nullopt;
    }
    std::filesystem::path file = dir / (std::string(key) + ".json");
    // Binary mode keeps the bytes as stored, so a byte offset in a parse error matches the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is no failure: it yields an empty text.
    if (in.bad()) {
        return std::nullopt;
    }
    return std::move(text).str();
}

} // namespace

ConfigTextSource FileConfigSource(std::filesystem::path dir) {
    return [dir = std::move(dir)](std::string_view key) { return ReadDocument(dir, key); };
}

ConfigTextSource DefaultConfigSource() {
    return [](std::string_view key) {
        return ReadDocument(engine::Paths::AssetsDir() / "config", key);
    };
}

ConfigTextSource ResourceConfigSource() {
    return [](std::string_view key) -> std::optional<std::string> {
        auto asset = ResourceMgr::instance().LoadResourceFromAddressables<engine::TextAsset>(
            std::string(key));
        if (!asset) {
            return std::nullopt;
        }
        return asset->text();
    };
}
