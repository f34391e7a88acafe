// The localization table reader: CSV fields, header columns, and the errors translators see.
#include "engine/i18n/TermTable.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TermTableTest, ReadsTermsByKeyAndLanguageColumn) {
    // Quoted fields may hold commas, line breaks and quotes, the last written twice. A row can
    // therefore span several lines of the file.
    auto result = TermTable::Parse("Key,Chinese,English\n"
                                   "hello,你好,Hello\n"
                                   "tip,\"一,二\",\"Say \"\"hi\"\", {rank}\"\n"
                                   "multi,\"行一\n行二\",\"line one\r\nline two\"\n"
                                   "blank,,\n");
    ASSERT_TRUE(result) << result.error;
    // Refers into `result`, which owns the table and must outlive it.
    const TermTable& table = *result.table;
    EXPECT_EQ(table.Languages(), (std::vector<std::string>{"Chinese", "English"}));
    // Keys come back in file order, not sorted.
    EXPECT_EQ(table.Keys(), (std::vector<std::string>{"hello", "tip", "multi", "blank"}));
    EXPECT_EQ(*table.Find("hello", "Chinese"), "你好");
    EXPECT_EQ(*table.Find("tip", "Chinese"), "一,二");
    EXPECT_EQ(*table.Find("tip", "English"), "Say \"hi\", {rank}");
    EXPECT_EQ(*table.Find("multi", "Chinese"), "行一\n行二");
    // The CRLF inside the quotes is read as a single line feed.
    EXPECT_EQ(*table.Find("multi", "English"), "line one\nline two");
    ASSERT_NE(table.Find("blank", "English"), nullptr); // an empty cell is an empty text
    EXPECT_EQ(*table.Find("blank", "English"), "");
    EXPECT_EQ(table.Find("hello", "Japanese"), nullptr);
    EXPECT_EQ(table.Find("missing", "English"), nullptr);
    // Indices count language columns from zero and leave out the key column: Chinese is 0, English
    // is 1, and 2 is past the end.
    EXPECT_EQ(table.Find("hello", 2), nullptr);
    EXPECT_EQ(*table.Find("hello", 1), "Hello");
    EXPECT_EQ(table.LanguageIndex("English"), std::optional<size_t>(1));
}

TEST(TermTableTest, AcceptsByteOrderMarkCrlfBlankLinesAndColumnsInAnyOrder) {
    // Blank lines with either line end are no terms, and the last row needs no line end, so two
    // terms remain.
    auto result = TermTable::Parse("\xEF\xBB\xBFKey,English,Russian\r\n\r\na,A,А\r\n\nb,B,Б");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.table->TermCount(), 2u);
    EXPECT_EQ(*result.table->Find("a", "Russian"), "А");
    EXPECT_EQ(*result.table->Find("b", "English"), "B");
}

TEST(TermTableTest, HeaderOnlyIsAnEmptyTable) {
    // A header with no rows is valid, unlike a wholly empty text, which fails below for want of a
    // header.
    auto result = TermTable::Parse("Key,English\n");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.table->TermCount(), 0u);
}

TEST(TermTableTest, MalformedFilesNameTheLine) {
    struct Case {
        const char* text;
        size_t line;
        const char* mentions;
    };
    const Case cases[] = {
        {"", 1, "header"},
        {"Name,English\na,A\n", 1, "\"Key\""},
        {"Key,English,English\n", 1, "twice"},
        {"Key,,English\n", 1, "no language name"},
        {"Key,English\na,A\nb,B,extra\n", 3, "3 fields"},
        {"Key,English,Chinese\na,A\n", 2, "2 fields"},
        {"Key,English\na,A\na,again\n", 3, "\"a\" appears twice"},
        {"Key,English\n,A\n", 2, "no key"},
        {"Key,English\na,\"open\nstill open\n", 2, "not closed"},
        {"Key,English\na,\"closed\"junk\n", 2, "after a closing quote"},
        {"Key,English\na,\"x\ny\"\nb,say \"hi\"\n", 4, "quote inside an unquoted field"},
    };
    for (const auto& c : cases) {
        // The second argument is the name put before the line number, as in "terms.csv:3: ".
        auto result = TermTable::Parse(c.text, "terms.csv");
        EXPECT_FALSE(result) << c.text;
        EXPECT_EQ(result.errorLine, c.line) << c.text << " → " << result.error;
        EXPECT_NE(result.error.find("terms.csv:" + std::to_string(c.line) + ": "),
                  std::string::npos)
            << result.error;
        EXPECT_NE(result.error.find(c.mentions), std::string::npos) << result.error;
    }
}

TEST(TermTableTest, LoadsFilesAndReportsUnreadableOnes) {
    auto dir = std::filesystem::temp_directory_path() / "term-table-test";
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so Load sees the whole file.
    std::ofstream(dir / "terms.csv") << "Key,English\nok,OK\n";
    auto loaded = TermTable::Load(dir / "terms.csv");
    ASSERT_TRUE(loaded) << loaded.error;
    EXPECT_EQ(*loaded.table->Find("ok", "English"), "OK");
    auto missing = TermTable::Load(dir / "none.csv");
    EXPECT_FALSE(missing);
    // Zero means that no line is to blame, as the file could not be read at all. The message names
    // the file instead.
    EXPECT_EQ(missing.errorLine, 0u);
    EXPECT_NE(missing.error.find("none.csv"), std::string::npos);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace engine
