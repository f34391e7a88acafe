// The localization service: language by name, fallbacks, named parameters and revisions.
#include "engine/i18n/Localization.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace engine {
namespace {

// Each row has seven fields, empty ones included. The price texts are quoted because the English
// one contains a comma, which would otherwise start a new field.
constexpr std::string_view kCsv =
    "Key,Chinese,English,ChineseTran,Japanese,Russian,Portuguese\n"
    "rank,排名{rank},Rank {rank},排名{rank},ランク{rank},Ранг {rank},Posição {rank}\n"
    "onlyEnglish,,Hello,,,,\n"
    "price,\"{ItemPrice}<sprite=1>\",\"Cost: {ItemPrice}<sprite=1>, ok?\",,,,\n";

class LocalizationTest : public ::testing::Test {
protected:
    // The service's state is static and shared by all tests, so it is reset before and after each
    // one. Otherwise a language or parameter set in one test would show up in the next.
    void SetUp() override {
        Localization::Reset();
        auto parsed = TermTable::Parse(kCsv);
        ASSERT_TRUE(parsed) << parsed.error;
        // Moves the table out of the parse result, which the assertion above has shown to hold
        // one.
        Localization::SetTable(std::move(*parsed.table));
    }
    void TearDown() override { Localization::Reset(); }
};

TEST_F(LocalizationTest, LanguageByNameAndLookupWithFallbacks) {
    // No language has been chosen since Reset, so this is the default.
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
    EXPECT_TRUE(Localization::SetCurrentLanguage("Japanese"));
    EXPECT_EQ(Localization::Translate("rank"), "ランク{rank}")
        << "unset parameters stay as written";
    EXPECT_EQ(Localization::Translate("onlyEnglish"), "Hello") << "an empty cell falls back";
    std::string out;
    // This form reports the miss by its return value and still fills `out` with the key, so there
    // is something to show.
    EXPECT_FALSE(Localization::Translate("noSuchTerm", out));
    EXPECT_EQ(out, "noSuchTerm");
    EXPECT_FALSE(Localization::SetCurrentLanguage("Klingon"));
    // A refused name leaves the earlier choice in place.
    EXPECT_EQ(Localization::CurrentLanguage(), "Japanese");
}

TEST_F(LocalizationTest, NamedParametersAndRevisions) {
    // Revisions are only compared with each other: a caller can rely on growth after a change, not
    // on a particular number.
    const uint64_t r0 = Localization::Revision();
    Localization::SetParameter("rank", "42");
    const uint64_t r1 = Localization::Revision();
    EXPECT_GT(r1, r0);
    Localization::SetParameter("rank", "42");
    EXPECT_EQ(Localization::Revision(), r1) << "setting the same value changes nothing";
    EXPECT_EQ(Localization::Translate("rank"), "Rank 42");
    Localization::SetParameter("ItemPrice", "1,000");
    // The value is put in as it is, comma included, and the sprite tag passes through untouched.
    EXPECT_EQ(Localization::Translate("price"), "Cost: 1,000<sprite=1>, ok?");
    Localization::SetCurrentLanguage("Russian");
    EXPECT_GT(Localization::Revision(), r1);
    // The parameter outlives the change of language.
    EXPECT_EQ(Localization::Translate("rank"), "Ранг 42");
    EXPECT_EQ(Localization::GetParameter("rank"), "42");
    EXPECT_EQ(Localization::GetParameter("missing"), "");

    struct Case {
        const char* text;
        const char* expected;
    };
    // `rank` is still "42" here, so two in a row give "4242". Braces that are unclosed, empty or
    // name no set parameter are copied unchanged.
    const Case cases[] = {
        {"{rank}{rank}", "4242"}, {"{", "{"},         {"{}", "{}"}, {"{rank", "{rank"},
        {"{ra nk}", "{ra nk}"},   {"a{0}b", "a{0}b"},
    };
    for (const Case& c : cases) {
        std::string out;
        Localization::ApplyParameters(c.text, out);
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

TEST_F(LocalizationTest, SeveralTablesLoadAsOne) {
    const auto dir = std::filesystem::temp_directory_path() / "localization_tables";
    std::filesystem::create_directories(dir);
    auto write = [&](const char* name, std::string_view text) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before it is loaded. Binary mode keeps the line ends exactly as written.
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    };
    // The last hex escape ends at the K. A header starting with a hex digit such as A to F would
    // be read as part of the escape.
    const auto a = write("a.csv", "\xEF\xBB\xBFKey,English,Chinese\r\nhello,Hello,你好\r\n");
    const auto b = write("b.csv", "Key,English,Chinese\nbye,Bye,再见");
    const auto other = write("c.csv", "Key,English\nx,y\n");
    ASSERT_TRUE(Localization::LoadTables({a, b}));
    EXPECT_EQ(Localization::Table().TermCount(), 2u);
    EXPECT_EQ(Localization::Translate("bye"), "Bye");
    // The first file is good and only the second lacks the Chinese column, so one bad file fails
    // the whole load.
    EXPECT_FALSE(Localization::LoadTables({a, other})) << "columns must match";
    EXPECT_FALSE(Localization::LoadTables({dir / "missing.csv"}));
    EXPECT_EQ(Localization::Table().TermCount(), 2u) << "a failed load keeps the table";
    std::filesystem::remove_all(dir);
}

TEST_F(LocalizationTest, ShippedTableHasEveryLanguage) {
    const auto file = std::filesystem::path(GAME_ASSETS_DIR) / "i18n" / "terms.csv";
    // Without the asset the test is skipped, not failed.
    if (!std::filesystem::exists(file)) {
        GTEST_SKIP() << "no terms.csv yet";
    }
    ASSERT_TRUE(Localization::LoadTable(file));
    for (const char* language :
         {"Chinese", "English", "ChineseTran", "Japanese", "Russian", "Portuguese"}) {
        EXPECT_TRUE(Localization::SetCurrentLanguage(language)) << language;
    }
}

} // namespace
} // namespace engine
