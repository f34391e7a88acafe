// The shipped content is complete and consistent, and the checks catch each kind of fault when
// one is planted in a copy of the documents.
#include "ContentCheck.h"
#include "game/core/GameConfig.h"
#include "game/core/SdkConfig.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace {

// GAME_ASSETS_DIR is a macro that must expand to a string literal or something else a path can be
// built from, so the build has to define it before this compiles.
const std::filesystem::path kAssets = GAME_ASSETS_DIR;

// Reads in binary mode so that line endings survive and two files can be compared byte for byte. A
// file that cannot be opened raises no error here: nothing is streamed and the result is an empty
// string.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Puts each finding on its own indented line for the failure messages; an empty list gives an
// empty string.
std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines)
        out += "  " + line + "\n";
    return out;
}

// Holds the shipped documents as raw text, read once for the suite. A test changes a copy and
// hands the texts to Check, which loads the configurations into their global state, parses the
// terms and runs CheckContent over the result. Because that state is shared, every test that
// inspects findings must go through Check rather than rely on what an earlier test loaded.
class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gameText = new std::string(ReadText(kAssets / "config" / "GameConfig.json"));
        sdkText = new std::string(ReadText(kAssets / "config" / "SdkConfig.json"));
        termsText = new std::string(ReadText(kAssets / "i18n" / "terms.csv"));
    }
    // The configurations are static and would outlive the suite, still holding whatever the last
    // Check loaded, which may be a document with a planted fault. Clearing them keeps that from
    // reaching other suites in the same process.
    static void TearDownTestSuite() {
        delete gameText;
        delete sdkText;
        delete termsText;
        GameConfig::Clear();
        SdkConfig::Clear();
    }

    // Loads the documents (the game document possibly changed) and returns the findings.
    static std::vector<std::string> Check(const std::string& game, const std::string& sdk,
                                          const std::string& terms) {
        // Both loads must come before CheckContent, which takes no configuration argument and
        // reads whatever is currently loaded.
        auto loaded = GameConfig::LoadFromText(game);
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns one. It also means a planted document has to pass the loader: a fault
        // rejected here fails the test even if a matching finding turns up later.
        EXPECT_TRUE(loaded.ok) << loaded.error;
        auto sdkLoaded = SdkConfig::LoadFromText(sdk);
        EXPECT_TRUE(sdkLoaded.ok) << sdkLoaded.error;
        auto table = engine::TermTable::Parse(terms, "terms.csv");
        EXPECT_TRUE(table) << table.error;
        // When the terms do not parse there is no table to check. The empty list returned then
        // cannot pass for a clean result, since the expectation above has already failed the test.
        return table ? CheckContent(*table.table) : std::vector<std::string>{};
    }

    // The three texts are valid only between SetUpTestSuite and TearDownTestSuite. Tests share
    // them, so they must be copied before being changed.
    static inline std::string* gameText = nullptr;
    static inline std::string* sdkText = nullptr;
    static inline std::string* termsText = nullptr;
};

TEST_F(ContentTest, TheShippedContentIsCompleteAndConsistent) {
    auto findings = Check(*gameText, *sdkText, *termsText);
    EXPECT_TRUE(findings.empty()) << Joined(findings);
    // These sizes are read from the static tables that Check has just filled, so they must stay
    // after that call. They are exact: adding a level, role or achievement to the content means
    // changing the number here.
    EXPECT_EQ(GameConfig::levelTable.size(), 50u);
    EXPECT_EQ(GameConfig::role.size(), 11u);
    EXPECT_EQ(GameConfig::achieveTable.size(), 11u);
}

// One deliberate fault: its description for the failure message, the edit that plants it, and a
// piece of text that some finding must contain.
struct Plant {
    const char* fault;
    std::function<void(nlohmann::json&)> change;
    const char* finding;
};

TEST_F(ContentTest, EachPlantedFaultIsCaught) {
    using nlohmann::json;
    // Arrays are edited by zero-based index and objects by string key, so erase(49) drops the last
    // of 50 levels, while erase("105") drops the role with that key. Indexing with a key that does
    // not exist creates it, so a mistyped path adds a stray member instead of failing at that
    // point.
    const Plant plants[] = {
        {"a level reward names a missing role",
         [](json& d) { d["levelTable"][5]["roleReward"] = 130; }, "roleReward 130 is no role"},
        {"a level missing", [](json& d) { d["levelTable"].erase(49); }, "levelTable: 49 levels"},
        {"a role missing", [](json& d) { d["role"].erase("105"); }, "role 105: missing"},
        {"a role's unlock level rewards another role",
         [](json& d) { d["role"]["103"]["unlockLevelId"] = 9; },
         "level 9 does not reward this role"},
        {"a skill level missing", [](json& d) { d["skillTable"].erase("3004"); },
         "skill 3 level 4: missing"},
        {"a skill without its values", [](json& d) { d["skillTable"]["2002"].erase("multiple"); },
         "skill 2 level 2: multiple has 0 values"},
        {"a skill unlocking after the last level",
         [](json& d) { d["skillTable"]["1001"]["unLockLevel"] = 51; },
         "skill 1: unLockLevel is no level"},
        {"an item missing from a chain", [](json& d) { d["enhancementTable"].erase("7003"); },
         "item 7003: missing"},
        {"a chain whose records disagree on its length",
         [](json& d) { d["enhancementTable"]["4003"]["maxCount"] = 4; },
         "item 4003: chain length disagrees"},
        {"an item outside every chain",
         [](json& d) { d["enhancementTable"]["3009"] = d["enhancementTable"]["3001"]; },
         "enhancementTable 3009: outside every chain"},
        {"a role item unlocked by a missing role",
         [](json& d) { d["enhancementTable"]["5002"]["unlockType"] = 140; },
         "unlockType names no role"},
        {"a negative price", [](json& d) { d["enhancementTable"]["2002"]["price"] = -5; },
         "item 2002: negative price"},
        {"a crit rate above 1", [](json& d) { d["globalConfig"]["critRate"] = 1.5; },
         "critRate outside [0, 1]"},
        {"coin keys with a gap",
         [](json& d) {
             // The record is copied before it is erased. The other way round, indexing "5" would
             // create it again as null and close the gap the case needs.
             d["coinTable"]["7"] = d["coinTable"]["5"];
             d["coinTable"].erase("5");
         },
         "coinTable 5: missing"},
        {"a gift listed but missing", [](json& d) { d["giftIds"].push_back(9); },
         "gift 9: listed in giftIds but missing"},
        {"a guide step missing", [](json& d) { d["guideTable"].erase("1014"); },
         "guide step 1014: missing"},
        {"a jump target missing",
         [](json& d) {
             // Steps 1007 to 1016 go together; erasing an object key that is absent does nothing.
             for (const char* k :
                  {"1007", "1008", "1009", "1010", "1011", "1012", "1013", "1014", "1015", "1016"})
                 d["guideTable"].erase(k);
         },
         "jump target step 7 missing"},
        {"a resume key that is no step",
         [](json& d) { d["guideTable"]["1011"]["quitJumpToGuideId"] = 1030; },
         "quitJumpToGuideId 1030 is no step"},
        {"an unknown over-event",
         [](json& d) { d["guideTable"]["1008"]["overEvent"] = "AttackMapp"; },
         "over-event \"AttackMapp\""},
        {"a trigger nobody reports",
         [](json& d) { d["guideTable"]["2001"]["triggerEvent"] = "PassFourLevel"; },
         "trigger \"PassFourLevel\""},
        {"a text missing in one language",
         [](json& d) { d["levelTable"][12]["continentName_ru"] = ""; }, "Russian text is missing"},
        {"a stage name list shorter than the stages",
         [](json& d) { d["achieveTable"]["3"]["achieveNames_ja"].erase(0); },
         "Japanese stage names"},
        {"an achievement naming a missing item",
         [](json& d) { d["achieveTable"]["5"]["counts"][2] = 5009; }, "threshold 5009 is no item"},
        {"an achievement missing", [](json& d) { d["achieveTable"].erase("11"); },
         "achievement 11: missing"},
        {"boss limits not covering every band",
         [](json& d) { d["bossConfig"]["perTenLevelAppearMaxBossCounts"].erase(5); },
         "perTenLevelAppearMaxBossCounts"},
        {"a description placeholder without a value",
         [](json& d) { d["skillTable"]["4001"]["description_en"] = "x{1}"; },
         "placeholder {1} has no value"},
        {"a key with a leading zero",
         [](json& d) { d["skillTable"]["01001"] = d["skillTable"]["1001"]; },
         "skillTable 01001: not a decimal key"},
        {"a role without music", [](json& d) { d["roleMusic"].erase("Luna"); },
         "no roleMusic for Luna"},
        {"a title too long for the screen",
         [](json& d) { d["levelTable"][0]["continentName"] = "The Extremely Sunny Meadow Lands"; },
         "too long"},
    };
    for (const Plant& plant : plants) {
        // Parsing afresh for each plant keeps faults from piling up, so a finding can only come
        // from the current change.
        json document = json::parse(*gameText);
        plant.change(document);
        auto findings = Check(document.dump(), *sdkText, *termsText);
        // One matching line is enough. A single fault may upset several checks, so further
        // findings are allowed and are printed only when the expected one is absent.
        bool caught = std::any_of(findings.begin(), findings.end(), [&](const std::string& line) {
            return line.find(plant.finding) != std::string::npos;
        });
        EXPECT_TRUE(caught) << plant.fault << ": no finding with \"" << plant.finding
                            << "\" among\n"
                            << Joined(findings);
    }
}

TEST_F(ContentTest, FaultsInTheTermsAndSdkDocumentsAreCaught) {
    // Unlike a Plant, a case carries the finished texts of both documents, since terms are plain
    // CSV and are edited as strings.
    struct Case {
        const char* fault;
        std::string terms;
        std::string sdk;
        const char* finding;
    };
    std::string terms = *termsText;
    auto withoutLine = [&](const std::string& key) {
        // The leading newline and trailing comma pin the match to a whole key at the start of a
        // line, so a longer key ending in the same letters does not match. The key must exist and
        // cannot be on the first line, which has no newline before it.
        size_t at = terms.find("\n" + key + ",");
        std::string out = terms;
        // Erases from after the preceding newline through the line's own newline. With
        // "a\nK,x\nb", at is 1 and the closing newline is at 5, so 4 characters from index 2 go
        // and "a\nb" remains.
        out.erase(at + 1, out.find('\n', at + 1) - at);
        return out;
    };
    // Changes the first occurrence only, which lets a case break one language and leave the others
    // intact. If the text is not found, replace throws std::out_of_range, so a case that no longer
    // fits the terms fails instead of testing unchanged text.
    auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    nlohmann::json sdk = nlohmann::json::parse(*sdkText);
    nlohmann::json noGift = sdk;
    // The iterator from std::find goes straight to erase, so "starter_pack" must be in the shipped
    // list.
    noGift["IAPProductIds"].erase(
        std::find(noGift["IAPProductIds"].begin(), noGift["IAPProductIds"].end(), "starter_pack"));
    nlohmann::json debug = sdk;
    debug["isDebug"] = true;
    const Case cases[] = {
        {"a named term missing", withoutLine("MaxAdCountTip"), *sdkText,
         "\"MaxAdCountTip\" missing"},
        {"a parameter that is no ParamsType", replaced(terms, "{rank}%", "{rnak}%"), *sdkText,
         "is no named parameter"},
        {"a parameter missing in one language", replaced(terms, "Лучше {rank}%", "Лучше всех"),
         *sdkText, "other placeholders"},
        {"a gift product not fetched from the store", terms, noGift.dump(),
         "gift 1: product not in IAPProductIds"},
        {"debug mode left on", terms, debug.dump(), "isDebug must be off"},
    };
    for (const Case& c : cases) {
        // The game document stays as shipped, so the expected finding has to come from the changed
        // terms or SDK text.
        auto findings = Check(*gameText, c.sdk, c.terms);
        bool caught = std::any_of(findings.begin(), findings.end(), [&](const std::string& line) {
            return line.find(c.finding) != std::string::npos;
        });
        EXPECT_TRUE(caught) << c.fault << ": no finding with \"" << c.finding << "\" among\n"
                            << Joined(findings);
    }
}

TEST_F(ContentTest, TheGeneratedDocumentsAreUpToDate) {
    // The documents are written by tools/content/make_config.py; a hand edit that the generator
    // does not know would be lost at the next run. Compare with a fresh run when Python is there.
    if (std::system("python3 --version > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3 not available";
    }
    // The process id keeps test runs going on at the same time from writing into each other's
    // directory.
    auto out =
        std::filesystem::temp_directory_path() / ("content-regen-" + std::to_string(::getpid()));
    std::string command = "python3 \"" GAME_SOURCE_DIR "/tools/content/make_config.py\" --out \"" +
                          out.string() + "\"";
    // This must be an ASSERT, because without a successful run there are no files to compare. It
    // leaves the test at once, so whatever the generator wrote stays in the temporary directory.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The comparison is byte for byte, so a difference in key order, spacing or line endings
    // counts too. EXPECT lets all three documents be compared and the directory be removed even
    // when one differs.
    EXPECT_EQ(ReadText(out / "config" / "GameConfig.json"), *gameText);
    EXPECT_EQ(ReadText(out / "config" / "SdkConfig.json"), *sdkText);
    EXPECT_EQ(ReadText(out / "i18n" / "terms.csv"), *termsText);
    std::filesystem::remove_all(out);
}

} // namespace
