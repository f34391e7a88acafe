// Where the configuration documents come from, and how a failed load is reported.
//
// The loaders ask a text source for a document by its asset key ("GameConfig", "SdkConfig"). Until
// the resource cache serves text assets, the default source reads the files under the assets
// folder; tests hand in their own source.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Yields the text of the asset with the given key, or nothing when there is no such asset.
using ConfigTextSource = std::function<std::optional<std::string>(std::string_view key)>;

// Reads "<dir>/<key>.json". Keys are plain names (letters, digits, '_', '-'); any other key (a
// path, say) yields nothing, so a key can never reach outside the folder.
ConfigTextSource FileConfigSource(std::filesystem::path dir);

// FileConfigSource over engine::Paths::AssetsDir() / "config", resolved at each call.
ConfigTextSource DefaultConfigSource();

// The text assets of the resource manager (ResourceMgr, by address through the asset catalog,
// cached there); what the boot uses once the catalog is in place.
ConfigTextSource ResourceConfigSource();

// The outcome of loading one configuration document. On failure `error` names the document and,
// for a malformed one, the position (line, column and byte offset, or the member's path).
struct ConfigLoadResult {
    bool ok = true;
    std::string error;

    static ConfigLoadResult Success() { return {}; }
    static ConfigLoadResult Failure(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};
