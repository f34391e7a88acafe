// The downloadable-content manifest: named catalogs, each a list of files with size and SHA-256.
// The remote server publishes one; the installed one says which downloaded files are in use.
//   {"catalogs": [{"name": "main", "files": [{"path": "config/GameConfig.json",
//                                              "size": 1234, "sha256": "<64 hex digits>"}]}]}
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ContentFile {
    std::string path; // under the assets root; checked by IsSafeRelativePath
    int64_t size = 0;
    std::string sha256; // lower-case hex

    friend bool operator==(const ContentFile&, const ContentFile&) = default;
};

struct ContentCatalog {
    std::string name;
    std::vector<ContentFile> files;

    friend bool operator==(const ContentCatalog&, const ContentCatalog&) = default;
    int64_t TotalSize() const;
};

struct ContentManifest {
    std::vector<ContentCatalog> catalogs;

    // Rejects (null, reason in `error`) anything unsafe or inconsistent: bad paths, hashes or
    // sizes, unnamed or repeated catalogs, one path with two different contents.
    static std::optional<ContentManifest> Parse(std::string_view json,
                                                std::string* error = nullptr);
    std::string ToJson() const;

    const ContentCatalog* FindCatalog(std::string_view name) const;
    // The entry for a path, from the last catalog that lists it.
    const ContentFile* FindFile(std::string_view path) const;

    // Largest file and manifest accepted, so a hostile server cannot fill the disk.
    static constexpr int64_t MaxFileSize = int64_t(512) << 20;
    static constexpr size_t MaxManifestBytes = size_t(4) << 20;
};

} // namespace engine
