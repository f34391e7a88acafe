// The localization service: the term table, the current language by name, term lookup and named
// parameters ("{rank}") inside texts. Main thread only.
//
// Texts that show terms poll Revision(): it changes whenever the language, the table or a
// parameter changes, so a text re-resolves its term only then (and an idle screen costs nothing).
// Lookups write into a caller-owned string, which keeps its capacity: resolving a term again
// allocates nothing once the buffer has grown to size.
#pragma once

#include "engine/i18n/TermTable.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Localization {
public:
    // The language a missing or empty text falls back to.
    static constexpr std::string_view kFallbackLanguage = "English";

    // Replaces the table (the current language is kept when the new table has it, else the
    // first column becomes current).
    static void SetTable(TermTable table);
    // Loads the table from a CSV file; on failure the old table stays and the error is logged.
    static bool LoadTable(const std::filesystem::path& file);
    // Loads several CSV files with the same header as one table (the game's terms plus a tool's
    // own); when two files hold the same key, the earlier file's texts are used.
    static bool LoadTables(const std::vector<std::filesystem::path>& files);
    static const TermTable& Table();

    // Makes `language` ("Chinese", "English", ...) current. An unknown name is logged and
    // refused (false); the current language stays.
    static bool SetCurrentLanguage(std::string_view language);
    static const std::string& CurrentLanguage();

    static bool HasTerm(std::string_view key);
    // The text of `key` in the current language with its parameters filled in, written to `out`.
    // Falls back to the English text when the current one is empty, and to the key itself when
    // the table has no such term (returns false then).
    static bool Translate(std::string_view key, std::string& out);
    static std::string Translate(std::string_view key);
    // Fills the named parameters of `text` into `out`: "{name}" becomes the parameter's value;
    // a name that has no value stays as written.
    static void ApplyParameters(std::string_view text, std::string& out);

    static void SetParameter(std::string_view name, std::string_view value);
    // The parameter's value, or "" when it has none.
    static const std::string& GetParameter(std::string_view name);
    static void ClearParameters();

    // Changes with every language, table or parameter change.
    static uint64_t Revision();

    // Back to an empty table, language "English" and no parameters (tests).
    static void Reset();
};

} // namespace engine
