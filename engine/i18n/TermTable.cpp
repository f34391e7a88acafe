/*
 * Turns CSV text into a table of terms, with one row per key and one column per language, and
 * answers lookups in it. Load() reads a file and hands its text to Parse(), which pulls records
 * one by one from a CsvReader, taking the first as the header and checking each later one against
 * it. The first problem ends parsing with a message that names the source and line, and no partial
 * table is returned. Texts lie in one flat array, row after row, so a lookup combines the row
 * found by key with a column number from LanguageIndex().
 */
#include "engine/i18n/TermTable.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

constexpr std::string_view kKeyColumn = "Key";

// Splits CSV text into records of fields, tracking the line each record starts on.
class CsvReader {
public:
    // Keeps only a view, so the caller's text must outlive the reader. Removing the byte order
    // mark keeps it from becoming part of the first header field.
    explicit CsvReader(std::string_view text) : text_(text) {
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") {
            text_.remove_prefix(3);
        }
    }

    // Reads the next record into `fields`. Returns false at the end of the text or on an error
    // (then `error` is set and `errorLine` holds its line).
    bool Next(std::vector<std::string>& fields, size_t& startLine) {
        // The caller's vector is reused for each record, so anything needed from the previous one
        // must be taken out before this call.
        fields.clear();
        // Skip wholly empty lines.
        while (pos_ < text_.size() && (text_[pos_] == '\n' || text_[pos_] == '\r')) {
            ConsumeLineEnd();
        }
        if (pos_ >= text_.size()) {
            return false;
        }
        // Taken after the blank lines and before any field, so a record whose quoted field spans
        // lines is reported at its first line.
        startLine = line_;
        while (true) {
            std::string field;
            if (!ReadField(field)) {
                return false;
            }
            fields.push_back(std::move(field));
            // The end of the text also ends a record, so the last row needs no newline. After a
            // final comma, as in "a,", the loop runs once more and adds an empty second field.
            if (pos_ >= text_.size()) {
                return true;
            }
            if (text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            // ReadField() stops only at the end, a comma or a line break, and the first two are
            // handled above.
            ConsumeLineEnd();
            return true;
        }
    }

    const std::string& Error() const { return error_; }
    size_t ErrorLine() const { return errorLine_; }

private:
    // Reads text_[pos_] unchecked, so callers first make sure that pos_ is inside the text.
    bool AtLineEnd() const { return text_[pos_] == '\n' || text_[pos_] == '\r'; }

    // Counts CRLF as one line end, and a lone CR or LF as one each. It must be called while
    // standing on one of them.
    void ConsumeLineEnd() {
        if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
            ++pos_;
        }
        ++pos_;
        ++line_;
    }

    bool Fail(std::string message) {
        error_ = std::move(message);
        errorLine_ = line_;
        return false;
    }

    // Reads one field from pos_ and leaves pos_ on the delimiter after it, which Next() consumes.
    // Commas and line breaks are ordinary text inside quotes; spaces are kept in both forms.
    bool ReadField(std::string& field) {
        if (pos_ < text_.size() && text_[pos_] == '"') {
            size_t openLine = line_;
            ++pos_;
            while (true) {
                if (pos_ >= text_.size()) {
                    // Points the error at the line of the opening quote, since by now line_ has
                    // moved to the end of the text.
                    line_ = openLine;
                    return Fail("a quoted field is not closed");
                }
                char c = text_[pos_];
                if (c == '"') {
                    // A doubled quote stands for one quote character, so "a""b" in quotes reads as
                    // a"b; a single one closes the field.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                        field += '"';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                if (c == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') {
                    ++pos_; // a CRLF inside a field is kept as one line break
                    continue;
                }
                if (c == '\n') {
                    // Line breaks inside quotes bypass ConsumeLineEnd(), so they are counted here
                    // to keep later error lines right.
                    ++line_;
                }
                field += c;
                ++pos_;
            }
            if (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd()) {
                return Fail("unexpected text after a closing quote");
            }
            return true;
        }
        while (pos_ < text_.size() && text_[pos_] != ',' && !AtLineEnd()) {
            if (text_[pos_] == '"') {
                return Fail(
                    "a quote inside an unquoted field (quote the field and double the quote)");
            }
            field += text_[pos_];
            ++pos_;
        }
        return true;
    }

    std::string_view text_;
    size_t pos_ = 0;
    size_t line_ = 1;
    std::string error_;
    size_t errorLine_ = 0;
};

// Leaves `table` unset and builds messages such as "terms:4: the row has no key".
TermTable::ParseResult Failure(std::string_view source, size_t line, std::string_view message) {
    TermTable::ParseResult result;
    result.errorLine = line;
    result.error = std::string(source) + ":" + std::to_string(line) + ": " + std::string(message);
    return result;
}

} // namespace

TermTable::ParseResult TermTable::Parse(std::string_view text, std::string_view sourceName) {
    CsvReader reader(text);
    std::vector<std::string> fields;
    size_t line = 1;
    if (!reader.Next(fields, line)) {
        // Next() returns false both at the end and on an error; only the error text tells them
        // apart.
        if (!reader.Error().empty()) {
            return Failure(sourceName, reader.ErrorLine(), reader.Error());
        }
        return Failure(sourceName, 1, "the header row is missing");
    }

    TermTable table;
    if (fields.empty() || fields[0] != kKeyColumn) {
        return Failure(sourceName, line, "the first column of the header must be \"Key\"");
    }
    for (size_t i = 1; i < fields.size(); ++i) {
        if (fields[i].empty()) {
            // Columns are numbered from 1 with the key column included, so i = 1 is reported as
            // column 2.
            return Failure(sourceName, line,
                           "header column " + std::to_string(i + 1) + " has no language name");
        }
        if (table.LanguageIndex(fields[i])) {
            return Failure(sourceName, line,
                           "the language \"" + fields[i] + "\" appears twice in the header");
        }
        table.languages_.push_back(fields[i]);
    }
    // Saved now because the next read overwrites `fields`.
    const size_t columns = fields.size();

    while (reader.Next(fields, line)) {
        // Every row must add exactly columns - 1 texts, or the position arithmetic in Find() would
        // be off for all rows after it.
        if (fields.size() != columns) {
            return Failure(sourceName, line,
                           "the row has " + std::to_string(fields.size()) +
                               " fields, the header has " + std::to_string(columns));
        }
        if (fields[0].empty()) {
            return Failure(sourceName, line, "the row has no key");
        }
        if (table.Contains(fields[0])) {
            return Failure(sourceName, line, "the key \"" + fields[0] + "\" appears twice");
        }
        // The row number is the count of keys so far. The key is copied into the index first
        // because the next line moves it away.
        table.index_.emplace(fields[0], table.keys_.size());
        table.keys_.push_back(std::move(fields[0]));
        for (size_t i = 1; i < columns; ++i) {
            table.texts_.push_back(std::move(fields[i]));
        }
    }
    // The loop also ends on a malformed record, so without this check a cut-off table would pass
    // as complete.
    if (!reader.Error().empty()) {
        return Failure(sourceName, reader.ErrorLine(), reader.Error());
    }
    ParseResult result;
    result.table = std::move(table);
    return result;
}

TermTable::ParseResult TermTable::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string name = file.filename().string();
    if (!in) {
        return Failure(name, 0, "cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The temporary string lives until Parse() returns, and the table holds its own strings, not
    // views into it.
    return Parse(text.str(), name);
}

// Compares names exactly, including case. The result counts language columns only, so the first
// one after the key column is 0.
std::optional<size_t> TermTable::LanguageIndex(std::string_view language) const {
    for (size_t i = 0; i < languages_.size(); ++i) {
        if (languages_[i] == language) {
            return i;
        }
    }
    return std::nullopt;
}

const std::string* TermTable::Find(std::string_view key, std::string_view language) const {
    auto column = LanguageIndex(language);
    return column ? Find(key, *column) : nullptr;
}

const std::string* TermTable::Find(std::string_view key, size_t languageIndex) const {
    auto it = index_.find(key);
    if (it == index_.end() || languageIndex >= languages_.size()) {
        return nullptr;
    }
    // With 2 languages, row 3 and language 1 give 3 * 2 + 1 = 7. The pointer refers to the table's
    // own storage, so it must not be kept once the table is replaced.
    return &texts_[it->second * languages_.size() + languageIndex];
}

} // namespace engine
