// Parsing, checking and writing of content manifests.
#include "engine/assets/ContentManifest.h"

#include "engine/assets/AssetFile.h"

#include <map>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Converts content manifests between JSON and structs, and is the gate that new manifests pass
// before use. Parse checks each catalog and file as it reads them, then compares paths across all
// catalogs, and gives back either a complete manifest or nothing. ToJson writes the same shape
// Parse reads, so a manifest assembled in memory can be checked by a round trip. The Find methods
// return pointers into the manifest, valid only while it lives unchanged.
bool IsSha256Hex(const std::string& s) {
    if (s.size() != 64) {
        return false;
    }
    for (char c : s) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace

int64_t ContentCatalog::TotalSize() const {
    int64_t total = 0;
    for (const auto& f : files) {
        // A parsed file is at most 2^29 bytes, so it would take 2^34 of them to overflow the sum.
        total += f.size;
    }
    return total;
}

std::optional<ContentManifest> ContentManifest::Parse(std::string_view text, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<ContentManifest> {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    // Tested before parsing, so an oversized text costs no parse work or memory.
    if (text.size() > MaxManifestBytes) {
        return fail("manifest too large");
    }
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("catalogs") || !j["catalogs"].is_array()) {
        return fail("no catalog list");
    }
    ContentManifest m;
    std::map<std::string, const ContentFile*, std::less<>> seen;
    for (const auto& c : j["catalogs"]) {
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string() ||
            !c.contains("files") || !c["files"].is_array()) {
            return fail("a catalog lacks its name or files");
        }
        ContentCatalog cat;
        cat.name = c["name"].get<std::string>();
        // The catalog being read joins `m` only after its files pass, so this compares against
        // earlier catalogs only.
        if (cat.name.empty() || m.FindCatalog(cat.name) != nullptr) {
            return fail("catalog name empty or repeated: " + cat.name);
        }
        for (const auto& f : c["files"]) {
            if (!f.is_object() || !f.contains("path") || !f["path"].is_string() ||
                !f.contains("size") || !f["size"].is_number_integer() || !f.contains("sha256") ||
                !f["sha256"].is_string()) {
                return fail("a file of " + cat.name + " lacks path, size or sha256");
            }
            ContentFile file{f["path"].get<std::string>(), f["size"].get<int64_t>(),
                             f["sha256"].get<std::string>()};
            if (!IsSafeRelativePath(file.path)) {
                return fail("unsafe path: " + file.path);
            }
            // An unsigned number beyond the int64_t range comes out of get() negative and is
            // refused here too.
            if (file.size < 0 || file.size > MaxFileSize) {
                return fail("bad size for " + file.path);
            }
            // Hashes are compared as text and name the stored file, so upper-case digits are
            // refused rather than converted.
            if (!IsSha256Hex(file.sha256)) {
                return fail("bad sha256 for " + file.path);
            }
            cat.files.push_back(std::move(file));
        }
        m.catalogs.push_back(std::move(cat));
    }
    // Runs after all catalogs are in place because `seen` keeps pointers to their files, which
    // growing vectors would invalidate.
    for (const auto& cat : m.catalogs) {
        for (const auto& f : cat.files) {
            auto [it, fresh] = seen.try_emplace(f.path, &f);
            // Listing a path twice is fine when size and hash agree; a path with two different
            // contents is not.
            if (!fresh && !(*it->second == f)) {
                return fail("two contents for " + f.path);
            }
        }
    }
    return m;
}

std::string ContentManifest::ToJson() const {
    nlohmann::json cats = nlohmann::json::array();
    for (const auto& c : catalogs) {
        nlohmann::json files = nlohmann::json::array();
        for (const auto& f : c.files) {
            files.push_back({{"path", f.path}, {"size", f.size}, {"sha256", f.sha256}});
        }
        cats.push_back({{"name", c.name}, {"files", std::move(files)}});
    }
    return nlohmann::json{{"catalogs", std::move(cats)}}.dump(1);
}

const ContentCatalog* ContentManifest::FindCatalog(std::string_view name) const {
    for (const auto& c : catalogs) {
        if (c.name == name) {
            return &c;
        }
    }
    return nullptr;
}

const ContentFile* ContentManifest::FindFile(std::string_view path) const {
    // Walks backwards so that the last catalog listing the path is found first.
    for (auto c = catalogs.rbegin(); c != catalogs.rend(); ++c) {
        for (const auto& f : c->files) {
            if (f.path == path) {
                return &f;
            }
        }
    }
    return nullptr;
}

} // namespace engine
