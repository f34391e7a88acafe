#include "game/core/ConfigJson.h"

namespace config_json {

namespace {

// Line and column (1-based) of the byte at `offset` in `text`; columns count bytes.
std::pair<size_t, size_t> LineColumn(std::string_view text, size_t offset) {
    size_t line = 1;
    size_t column = 1;
    for (size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// nlohmann's message without its "[json.exception...] parse error at line L, column C: " prefix.
std::string Detail(std::string_view what) {
    size_t start = what.find("column ");
    if (start != std::string_view::npos) {
        size_t colon = what.find(": ", start);
        if (colon != std::string_view::npos) {
            return std::string(what.substr(colon + 2));
        }
    }
    size_t bracket = what.find("] ");
    return std::string(bracket == std::string_view::npos ? what : what.substr(bracket + 2));
}

} // namespace

bool ParseDocument(std::string_view document, std::string_view text, nlohmann::json& out,
                   std::string& error) {
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        // The parser reports the byte after the one it stopped at; point at the offending byte.
        size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        auto [line, column] = LineColumn(text, offset);
        error = std::string(document) + ": malformed JSON at line " + std::to_string(line) +
                ", column " + std::to_string(column) + " (byte " + std::to_string(offset) +
                "): " + Detail(e.what());
        return false;
    }
    if (!out.is_object()) {
        error = std::string(document) + ": the document must be a JSON object, found " +
                out.type_name();
        return false;
    }
    return true;
}

} // namespace config_json
