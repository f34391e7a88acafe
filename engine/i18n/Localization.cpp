// The localization service's state and lookups.
#include "engine/i18n/Localization.h"

#include "engine/base/Log.h"

#include <fstream>
#include <optional>
#include <sstream>

namespace engine {
namespace {

// The single record behind the service's static methods. languageIndex and fallbackIndex cache
// column numbers of `table`, so they are valid only until `table` or `language` changes and
// Reindex() must follow; each is empty when the table has no such column. The transparent
// std::less<> lets a string_view find a parameter without building a string.
struct State {
    TermTable table;
    std::string language{Localization::kFallbackLanguage};
    std::optional<size_t> languageIndex;
    std::optional<size_t> fallbackIndex;
    std::map<std::string, std::string, std::less<>> parameters;
    uint64_t revision = 1;
};

// Built on the first call, so it also works during static initialization. Reset() assigns into
// this same object, so references to it stay valid.
State& state() {
    static State s;
    return s;
}

// Resolves both names once, so Translate() can go straight to a column. Raising the revision here
// covers table and language changes alike.
void Reindex() {
    State& s = state();
    s.languageIndex = s.table.LanguageIndex(s.language);
    s.fallbackIndex = s.table.LanguageIndex(Localization::kFallbackLanguage);
    ++s.revision;
}

// Tests plain ASCII, so a space, a hyphen or any byte of a multi-byte UTF-8 character ends a name.
bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

void Localization::SetTable(TermTable table) {
    State& s = state();
    s.table = std::move(table);
    // With an empty table there is no first column to switch to, so the name is kept and
    // languageIndex ends up empty.
    if (!s.table.LanguageIndex(s.language) && !s.table.Languages().empty()) {
        s.language = s.table.Languages().front();
    }
    Reindex();
}

bool Localization::LoadTable(const std::filesystem::path& file) {
    TermTable::ParseResult result = TermTable::Load(file);
    if (!result) {
        Log::Error("localization: " + result.error);
        return false;
    }
    // Reached only after a successful parse, which is why a failed load leaves the old table in
    // use.
    SetTable(std::move(*result.table));
    return true;
}

bool Localization::LoadTables(const std::vector<std::filesystem::path>& files) {
    std::string merged;
    std::string header;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            Log::Error("localization: cannot read " + file.string());
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string body = text.str();
        // The parser skips a byte order mark only at the very start of its text. Left in a later
        // file, it would also make that file's header differ from the first.
        if (body.starts_with("\xEF\xBB\xBF")) {
            body.erase(0, 3);
        }
        const size_t eol = body.find('\n');
        std::string first = body.substr(0, eol);
        // Dropping the CR lets a CRLF file match an LF file with the same columns.
        if (!first.empty() && first.back() == '\r') {
            first.pop_back();
        }
        if (header.empty()) {
            header = first;
            merged = body;
        } else if (first != header) {
            Log::Error("localization: " + file.string() +
                       " has other columns than the first table");
            return false;
        } else if (eol != std::string::npos) {
            // Without this, a file lacking a final newline would run into the next one: rows "a,1"
            // and "b,2" would join as "a,1b,2".
            if (!merged.empty() && merged.back() != '\n') {
                merged.push_back('\n');
            }
            merged.append(body, eol + 1, std::string::npos);
        }
    }
    // Parsing happens once over the joined text, so line numbers in the error count through all
    // the files together.
    TermTable::ParseResult result = TermTable::Parse(merged, "terms");
    if (!result) {
        Log::Error("localization: " + result.error);
        return false;
    }
    SetTable(std::move(*result.table));
    return true;
}

const TermTable& Localization::Table() {
    return state().table;
}

bool Localization::SetCurrentLanguage(std::string_view language) {
    State& s = state();
    if (!s.table.LanguageIndex(language)) {
        Log::Warning("localization: no language named \"" + std::string(language) + "\"");
        return false;
    }
    // Choosing the current language again leaves the revision alone, so polling texts do not
    // resolve their terms for nothing.
    if (s.language != language) {
        s.language = std::string(language);
        Reindex();
    }
    return true;
}

const std::string& Localization::CurrentLanguage() {
    return state().language;
}

bool Localization::HasTerm(std::string_view key) {
    return state().table.Contains(key);
}

bool Localization::Translate(std::string_view key, std::string& out) {
    const State& s = state();
    const std::string* text = nullptr;
    if (s.languageIndex) {
        text = s.table.Find(key, *s.languageIndex);
    }
    // An empty cell counts as untranslated. If the fallback cell is empty too, `text` still points
    // at an empty string and the call succeeds with empty output.
    if ((text == nullptr || text->empty()) && s.fallbackIndex) {
        if (const std::string* fallback = s.table.Find(key, *s.fallbackIndex)) {
            text = fallback;
        }
    }
    if (text == nullptr) {
        out.assign(key);
        return false;
    }
    ApplyParameters(*text, out);
    return true;
}

std::string Localization::Translate(std::string_view key) {
    std::string out;
    Translate(key, out);
    return out;
}

// Makes one pass from left to right. `text` must not view the contents of `out`, which is cleared
// before reading starts.
void Localization::ApplyParameters(std::string_view text, std::string& out) {
    const State& s = state();
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            size_t j = i + 1;
            while (j < text.size() && IsNameChar(text[j])) {
                ++j;
            }
            // The last test rejects "{}". In "Rank {rank}!" i is 5 and j stops at 10, so the name
            // is the 4 characters from 6, and scanning resumes at 11.
            if (j < text.size() && text[j] == '}' && j > i + 1) {
                const auto it = s.parameters.find(text.substr(i + 1, j - i - 1));
                if (it != s.parameters.end()) {
                    // The value is appended without being scanned, so braces inside it are not
                    // expanded and cannot cause a loop.
                    out.append(it->second);
                    i = j + 1;
                    continue;
                }
            }
        }
        // Only one character is copied for an unmatched brace, so a placeholder right after it is
        // still found: with rank set to 3, "{{rank}" gives "{3".
        out.push_back(text[i]);
        ++i;
    }
}

void Localization::SetParameter(std::string_view name, std::string_view value) {
    State& s = state();
    auto it = s.parameters.find(name);
    if (it == s.parameters.end()) {
        s.parameters.emplace(std::string(name), std::string(value));
    } else if (it->second == value) {
        return;
    } else {
        it->second.assign(value);
    }
    ++s.revision;
}

const std::string& Localization::GetParameter(std::string_view name) {
    // Gives the missing case an object that outlives the call, since the result is returned by
    // reference.
    static const std::string empty;
    const State& s = state();
    const auto it = s.parameters.find(name);
    return it == s.parameters.end() ? empty : it->second;
}

void Localization::ClearParameters() {
    state().parameters.clear();
    ++state().revision;
}

uint64_t Localization::Revision() {
    return state().revision;
}

void Localization::Reset() {
    State& s = state();
    // Carried over the reset so the count never returns to a number a polling text may have
    // stored: from 7 it becomes 8 here and 9 in Reindex().
    const uint64_t revision = s.revision;
    s = State{};
    s.revision = revision + 1;
    Reindex();
}

} // namespace engine
