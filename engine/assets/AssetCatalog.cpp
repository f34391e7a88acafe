// Catalog parsing and key resolution.
#include "engine/assets/AssetCatalog.h"

#include "engine/assets/InstalledContent.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

// What a '*' may stand for: one plain, non-empty segment.
bool IsSafeSegment(std::string_view s) {
    // The slash test is separate because IsSafeRelativePath accepts "a/b", while a '*' must stay
    // within one segment.
    return !s.empty() && s.find('/') == std::string_view::npos && IsSafeRelativePath(s);
}

// Appends the rules of one list to `out` and stops at the first bad one. Rules appended before a
// failure remain in `out`; Parse then discards the whole catalog.
bool ParseRules(const nlohmann::json& j, const char* name, std::vector<AssetCatalog::Rule>& out,
                std::string* error) {
    // An absent list counts as empty, so "{}" is a valid catalog without rules.
    if (!j.contains(name)) {
        return true;
    }
    const auto& list = j.at(name);
    if (!list.is_array()) {
        if (error) {
            *error = std::string(name) + " is not a list";
        }
        return false;
    }
    for (const auto& r : list) {
        AssetCatalog::Rule rule;
        if (!r.is_object() || !r.contains("key") || !r["key"].is_string() || !r.contains("type") ||
            !r["type"].is_string()) {
            if (error) {
                *error = std::string("a rule of ") + name + " lacks its key or type";
            }
            return false;
        }
        rule.key = r["key"].get<std::string>();
        rule.type = r["type"].get<std::string>();
        // "file" goes in ahead of "files", so with both present the single name is tried first.
        if (r.contains("file") && r["file"].is_string()) {
            rule.files.push_back(r["file"].get<std::string>());
        }
        if (r.contains("files") && r["files"].is_array()) {
            for (const auto& f : r["files"]) {
                if (f.is_string()) {
                    rule.files.push_back(f.get<std::string>());
                }
            }
        }
        rule.width = r.value("width", 0);
        rule.height = r.value("height", 0);
        // Resolve splits a key at its first '*' only, so a second one would be matched as a
        // literal character.
        const size_t stars = std::count(rule.key.begin(), rule.key.end(), '*');
        if (stars > 1 || rule.files.empty()) {
            if (error) {
                *error = "rule " + rule.key + " has no file or more than one '*'";
            }
            return false;
        }
        out.push_back(std::move(rule));
    }
    return true;
}

} // namespace

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') {
        return false;
    }
    size_t start = 0;
    // The bound is <= so that a trailing slash is seen: for "a/" the second pass starts at 2,
    // equal to the size, and finds an empty segment. For "a/b" the last pass sets start to 4 and
    // the loop ends.
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view seg = path.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..") {
            return false;
        }
        for (char c : seg) {
            // The cast keeps UTF-8 bytes from 0x80 up from turning negative and being taken for
            // control characters.
            if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == ':' || c == 0x7f) {
                return false;
            }
        }
        start = end + 1;
    }
    return true;
}

std::optional<AssetCatalog> AssetCatalog::Parse(std::string_view text, std::string* error) {
    // The false argument turns exceptions off; malformed text gives a discarded value, which fails
    // is_object().
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        if (error) {
            *error = "not a JSON object";
        }
        return std::nullopt;
    }
    AssetCatalog c;
    if (!ParseRules(j, "addresses", c.addresses_, error) ||
        !ParseRules(j, "resources", c.resources_, error)) {
        return std::nullopt;
    }
    if (j.contains("remoteCatalog") && j["remoteCatalog"].is_string()) {
        c.remoteCatalogUrl_ = j["remoteCatalog"].get<std::string>();
    }
    return c;
}

std::optional<AssetFile> AssetCatalog::Resolve(const std::vector<Rule>& rules,
                                               std::string_view key) {
    // Returns the first of the rule's files that exists, with `capture` put in place of the '*' in
    // the file name.
    auto tryRule = [&](const Rule& rule, std::string_view capture) -> std::optional<AssetFile> {
        for (const std::string& pattern : rule.files) {
            std::string rel = pattern;
            const size_t star = rel.find('*');
            if (star != std::string::npos) {
                rel.replace(star, 1, capture);
            }
            // Checked after the substitution, since the finished path is what gets located.
            if (!IsSafeRelativePath(rel)) {
                continue;
            }
            if (auto file = InstalledContent::Locate(rel)) {
                return AssetFile{std::string(key), rule.type, rel, *file, rule.width, rule.height};
            }
        }
        return std::nullopt;
    };
    // Exact keys win over patterns; patterns are tried in catalog order.
    for (const Rule& rule : rules) {
        if (rule.key.find('*') == std::string::npos && rule.key == key) {
            // A matching rule without an existing file does not end the search; later exact rules
            // and then the patterns still get their turn.
            if (auto f = tryRule(rule, {})) {
                return f;
            }
        }
    }
    for (const Rule& rule : rules) {
        const size_t star = rule.key.find('*');
        if (star == std::string::npos) {
            continue;
        }
        const std::string_view prefix = std::string_view(rule.key).substr(0, star);
        const std::string_view suffix = std::string_view(rule.key).substr(star + 1);
        // The length test demands at least one captured character and prevents underflow in the
        // subtraction below. With "ab*ba" the key "aba" passes both the prefix and suffix tests,
        // yet 3 - 2 - 2 would wrap.
        if (key.size() <= prefix.size() + suffix.size() || !key.starts_with(prefix) ||
            !key.ends_with(suffix)) {
            continue;
        }
        const std::string_view capture =
            key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
        if (!IsSafeSegment(capture)) {
            continue;
        }
        if (auto f = tryRule(rule, capture)) {
            return f;
        }
    }
    return std::nullopt;
}

std::optional<AssetFile> AssetCatalog::ResolveAddress(std::string_view key) const {
    return Resolve(addresses_, key);
}

std::optional<AssetFile> AssetCatalog::ResolveResource(std::string_view path) const {
    return Resolve(resources_, path);
}

} // namespace engine
