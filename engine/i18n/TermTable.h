// The localization term table: one row per term, one text per language.
//
// The table is read from a UTF-8 CSV file (RFC 4180: fields that hold commas, quotes or line
// breaks are quoted, a quote inside them is doubled). The header row names the columns: "Key"
// first, then one column per language ("Chinese", "English", ...), in any order and number. Each
// following row holds a term's key and its texts. A UTF-8 byte-order mark, CRLF line ends and
// wholly empty lines are accepted. The reader only parses: which language is current, fallbacks
// and named parameters belong to the localization service built on top of it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class TermTable {
public:
    struct ParseResult;

    // Parses the CSV text. `sourceName` only labels error messages ("terms.csv:12: ...").
    static ParseResult Parse(std::string_view text, std::string_view sourceName = "terms");
    // Reads and parses a file; a file that cannot be read is an error on line 0.
    static ParseResult Load(const std::filesystem::path& file);

    // The language columns in header order.
    const std::vector<std::string>& Languages() const { return languages_; }
    std::optional<size_t> LanguageIndex(std::string_view language) const;

    // The term keys in file order.
    const std::vector<std::string>& Keys() const { return keys_; }
    size_t TermCount() const { return keys_.size(); }
    bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }

    // The text of `key` in `language`; nullptr when the table has no such term or language. An
    // empty cell is an empty text, not a missing one.
    const std::string* Find(std::string_view key, std::string_view language) const;
    const std::string* Find(std::string_view key, size_t languageIndex) const;

private:
    std::vector<std::string> languages_;
    std::vector<std::string> keys_;
    std::map<std::string, size_t, std::less<>> index_; // key → row
    std::vector<std::string> texts_; // row-major: row × languages_.size() + column
};

struct TermTable::ParseResult {
    std::optional<TermTable> table; // set on success
    std::string error;              // on failure: "<source>:<line>: <what is wrong>"
    size_t errorLine = 0;           // 1-based line of the fault; 0 when the file could not be read

    explicit operator bool() const { return table.has_value(); }
};

} // namespace engine
