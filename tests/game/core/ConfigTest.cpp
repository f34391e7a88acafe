// Loading of the two configuration documents and the per-language text selectors.
#include "engine/assets/Assets.h"
#include "engine/base/Paths.h"
#include "game/core/ConfigText.h"
#include "game/core/GameConfig.h"
#include "game/core/SdkConfig.h"
#include "game/platform/ResourceMgr.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace {

// Checks how the two configuration documents are loaded from literal text, callbacks, files and
// the resource manager, and how the loaded tables are then looked up and turned into display text.
// The tables, the SDK values and the language provider are static state shared by every test in
// the process, so the fixture clears all three on both sides of each test. A typical test loads a
// small JSON text, stops if the result is not ok, and then reads the static members or calls a
// selector on a record. Tests that use plain TEST instead of this fixture either touch none of
// that state or clear it themselves.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfig::Clear();
        SdkConfig::Clear();
        ConfigText::SetLanguageProvider({});
    }
    void TearDown() override {
        GameConfig::Clear();
        SdkConfig::Clear();
        ConfigText::SetLanguageProvider({});
    }
};

// The position in this array is the column index into each row's expected texts in the selector
// test, so reordering it means reordering every row. Count and None are not real languages; they
// are listed to check what a selector falls back to.
constexpr LanguageType kAllLanguages[] = {
    LanguageType::Chinese,  LanguageType::English, LanguageType::ChineseTran,
    LanguageType::Japanese, LanguageType::Russian, LanguageType::Portuguese,
    LanguageType::Count,    LanguageType::None,
};

TEST_F(ConfigTest, MapsMembersByNameKeepingDefaultsAndSkippingUnknowns) {
    // The value 9007199254740993 is 2^53 + 1. Read through a double it would come back as
    // 9007199254740992, so the check below passes only if integers stay integers all the way. The
    // members somethingNew and unknownTable have no counterpart and must be skipped without an
    // error.
    auto result = GameConfig::LoadFromText(R"({
        "levelTable": [
            {"levelId": 1, "continentName": "Dawn", "needSonCount": 9007199254740993, "coinReward": 5,
             "speedReward": 2, "roleReward": 101, "somethingNew": [1, 2, 3]},
            {"levelId": 2}
        ],
        "globalConfig": {"killSonPercent": 0.25, "critRate": 1, "shareGetSonCount": 5000000000,
                         "rewardPeopleCounts": [10000000000, 20], "isShield": true},
        "role": {"101": {"id": 101, "womanName": "Mia", "needSonCounts": [10, 2.5]}},
        "skillTable": {"1001": {"id": 1, "multiple": [1.5, 2]}},
        "giftIds": [3, 1, 2],
        "unknownTable": {"x": 1}
    })");
    ASSERT_TRUE(result.ok) << result.error;

    ASSERT_EQ(GameConfig::levelTable.size(), 2u);
    const LevelConfig& first = GameConfig::levelTable[0];
    EXPECT_EQ(first.levelId, 1);
    EXPECT_EQ(first.continentName, "Dawn");
    EXPECT_EQ(first.needSonCount, 9007199254740993LL); // not representable as a double
    EXPECT_EQ(first.coinReward, 5);
    EXPECT_EQ(first.roleReward, 101);
    // The second entry gives only levelId, so its other members must hold their own defaults and
    // nothing carried over from the first entry.
    const LevelConfig& second = GameConfig::levelTable[1];
    EXPECT_EQ(second.levelId, 2);
    EXPECT_EQ(second.needSonCount, 0);
    EXPECT_TRUE(second.continentName.empty());

    EXPECT_FLOAT_EQ(GameConfig::globalConfig.killSonPercent, 0.25f);
    EXPECT_FLOAT_EQ(GameConfig::globalConfig.critRate, 1.0f); // an integer fills a number field
    // 5000000000 is above the 32-bit maximum of 2147483647, so this also proves that the field and
    // its reader are 64 bits wide.
    EXPECT_EQ(GameConfig::globalConfig.shareGetSonCount, 5000000000LL);
    EXPECT_EQ(GameConfig::globalConfig.rewardPeopleCounts,
              (std::vector<int64_t>{10000000000LL, 20}));
    EXPECT_TRUE(GameConfig::globalConfig.isShield);
    EXPECT_EQ(GameConfig::globalConfig.initSonCount, 0);

    ASSERT_NE(GameConfig::FindRole(101), nullptr);
    EXPECT_EQ(GameConfig::FindRole(101)->GetName(), "Mia");
    EXPECT_EQ(GameConfig::FindRole(101)->needSonCounts, (std::vector<float>{10.0f, 2.5f}));
    EXPECT_EQ(GameConfig::FindRole(102), nullptr);
    // The two arguments combine into the table key, 1 * 1000 + 1 = 1001. The record's own id is 1
    // here, so the lookup has to go by key and not by that member.
    ASSERT_NE(GameConfig::FindSkill(1, 1), nullptr);
    EXPECT_EQ(GameConfig::FindSkill(1, 1)->multiple.size(), 2u);
    // The list keeps the document's order; it is not sorted.
    EXPECT_EQ(GameConfig::giftIds, (std::vector<int32_t>{3, 1, 2}));
    // Tables the document lacks are empty.
    EXPECT_TRUE(GameConfig::guideTable.empty());
    EXPECT_TRUE(GameConfig::achieveTable.empty());
    EXPECT_TRUE(GameConfig::bossConfig.bossTypeDamages.empty());
}

TEST_F(ConfigTest, ALoadReplacesEveryTable) {
    ASSERT_TRUE(GameConfig::LoadFromText(R"({"giftIds": [1], "levelTable": [{"levelId": 1}]})").ok);
    ASSERT_TRUE(GameConfig::LoadFromText(R"({"giftIds": [2]})").ok);
    EXPECT_EQ(GameConfig::giftIds, std::vector<int32_t>{2});
    // The second document has no levelTable, so the level from the first must be gone. A load
    // starts from empty tables and does not merge.
    EXPECT_TRUE(GameConfig::levelTable.empty());
}

// Pairs a faulty text with the fragments its error must contain. Only substrings are compared, so
// the wording around them may change freely.
struct BadDocument {
    const char* text;
    std::vector<std::string> mustMention;
};

TEST_F(ConfigTest, MalformedDocumentsFailWithTheirPositionAndChangeNothing) {
    // A known good value goes in first, so that every failing load below has something it could
    // wrongly overwrite.
    ASSERT_TRUE(GameConfig::LoadFromText(R"({"giftIds": [7]})").ok);
    const BadDocument cases[] = {
        {"{\n  \"giftIds\": [1,\n   2,,\n]}", {"GameConfig", "line 3", "column 6", "byte"}},
        {"", {"GameConfig", "line 1", "column 1"}},
        {"{\"giftIds\": [1]", {"GameConfig", "line 1"}},
        {"[1, 2]", {"GameConfig", "JSON object", "array"}},
        {R"({"giftIds": "1"})", {"GameConfig", "/giftIds", "array", "string"}},
        {R"({"levelTable": [{}, {"needSonCount": "many"}]})",
         {"/levelTable/1/needSonCount", "64-bit integer"}},
        {R"({"levelTable": [{"coinReward": 3000000000}]})",
         {"/levelTable/0/coinReward", "32-bit", "3000000000"}},
        {R"({"levelTable": [{"coinReward": 1.5}]})", {"/levelTable/0/coinReward", "1.5"}},
        {R"({"role": {"101": {"id": 101, "womanName": 5}}})", {"/role/101/womanName", "string"}},
        {R"({"globalConfig": {"isShield": 1}})", {"/globalConfig/isShield", "boolean"}},
        {R"({"globalConfig": {"critRate": "high"}})", {"/globalConfig/critRate", "number"}},
        {R"({"levelTable": [{"needSonCount": 9223372036854775808}]})", {"needSonCount", "64-bit"}},
        {R"({"globalConfig": {"critDamage": 1e300}})",
         {"/globalConfig/critDamage", "32-bit float"}},
    };
    for (const auto& c : cases) {
        auto result = GameConfig::LoadFromText(c.text);
        EXPECT_FALSE(result.ok) << c.text;
        for (const auto& word : c.mustMention) {
            EXPECT_NE(result.error.find(word), std::string::npos)
                << "'" << word << "' not in: " << result.error;
        }
        // Checked after each case and not once at the end, so a failure names the text that
        // disturbed the tables.
        EXPECT_EQ(GameConfig::giftIds, std::vector<int32_t>{7}) << c.text;
    }
}

TEST_F(ConfigTest, NullMembersKeepTheirDefaults) {
    // A null counts as an absent member for a plain number and for a whole table alike, whereas a
    // value of a wrong type, such as a string for a number, fails the load.
    auto result =
        GameConfig::LoadFromText(R"({"globalConfig": {"initSonCount": null}, "levelTable": null})");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(GameConfig::globalConfig.initSonCount, 0);
    EXPECT_TRUE(GameConfig::levelTable.empty());
}

// Placements are JSON values: a member of another type (a number, an object, null) is no
// placement, and never fails the document.
TEST_F(ConfigTest, PlacementsOfAnyJsonTypeDoNotFailTheDocument) {
    auto result = SdkConfig::LoadFromText(R"({"adPlatform": "CSJ",
        "rewardPlacementId": {"Admob": 12345, "CSJ": "reward-c", "Huawei": {"id": "x"}},
        "interstitialPlacementId": {"CSJ": null, "Admob": ["a"], "Huawei": true}})");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(SdkConfig::RewardPlacement(), "reward-c");
    // The CSJ entry exists but is null, which reads as an empty placement just like a missing
    // entry.
    EXPECT_EQ(SdkConfig::InterstitialPlacement(), "");
    // The platform is changed directly, without a new load, so the accessors must look the
    // placement up at the time of the call. Admob's reward entry is the number 12345; it is not
    // converted to text and gives an empty string.
    SdkConfig::adPlatform = "Admob";
    EXPECT_EQ(SdkConfig::RewardPlacement(), "");
    // The tolerance covers the entries only. The table that holds them must still be an object, so
    // a string in its place fails the document.
    EXPECT_FALSE(SdkConfig::LoadFromText(R"({"rewardPlacementId": "CSJ"})").ok);
}

TEST_F(ConfigTest, MissingDocumentsAreReportedByName) {
    // Answers every key with no text, which is how a source reports a document it does not have.
    auto none = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
    auto game = GameConfig::LoadConfig(none);
    EXPECT_FALSE(game.ok);
    EXPECT_NE(game.error.find("GameConfig"), std::string::npos);
    auto sdk = SdkConfig::LoadConfig(none);
    EXPECT_FALSE(sdk.ok);
    EXPECT_NE(sdk.error.find("SdkConfig"), std::string::npos);
    // A default-constructed source must also end in a failed result, so callers can rely on the ok
    // flag without checking the source first.
    EXPECT_FALSE(GameConfig::LoadConfig(ConfigTextSource{}).ok);
}

TEST_F(ConfigTest, TheSourceIsAskedByAssetKey) {
    std::vector<std::string> asked;
    // Records every key before answering. GameConfig gets the shipped document and any other key a
    // minimal one, which is enough to tell afterwards that each load received its own text.
    auto source = [&](std::string_view key) -> std::optional<std::string> {
        asked.emplace_back(key);
        if (key != "GameConfig") {
            return R"({"isDebug": true})";
        }
        // The stream buffer iterators copy the characters as they are, where formatted reading
        // with >> would drop whitespace.
        std::ifstream in(std::string(GAME_ASSETS_DIR) + "/config/GameConfig.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_TRUE(GameConfig::LoadConfig(source).ok);
    ASSERT_TRUE(SdkConfig::LoadConfig(source).ok);
    // Comparing the whole list checks the spelling of the keys, their order, and that each load
    // asks its source exactly once.
    EXPECT_EQ(asked, (std::vector<std::string>{"GameConfig", "SdkConfig"}));
    EXPECT_FALSE(GameConfig::giftIds.empty());
    EXPECT_TRUE(SdkConfig::isDebug);
}

TEST_F(ConfigTest, FileSourceReadsPlainKeysOnly) {
    // The process id in the directory name keeps test processes running at the same time from
    // sharing, and deleting, each other's files.
    auto dir =
        std::filesystem::temp_directory_path() / ("config-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "config");
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the source reads it.
    std::ofstream(dir / "config" / "GameConfig.json") << R"({"giftIds": [9]})";
    // This file sits one level above the directory given to the source. It has to exist: otherwise
    // the "../secret" check would pass merely because nothing was found.
    std::ofstream(dir / "secret.json") << "{}";
    auto source = FileConfigSource(dir / "config");
    EXPECT_EQ(source("GameConfig"), std::optional<std::string>(R"({"giftIds": [9]})"));
    EXPECT_EQ(source("SdkConfig"), std::nullopt);
    EXPECT_EQ(source("../secret"), std::nullopt);
    // Joining a filesystem path with an absolute one discards the left side, so a key of this form
    // would leave the directory if it were simply appended. The expected answer is the same as for
    // a missing document.
    EXPECT_EQ(source("/etc/passwd"), std::nullopt);
    EXPECT_EQ(source(""), std::nullopt);
    // The checks above are EXPECTs, which do not end the test, so this cleanup runs even when one
    // of them fails.
    std::filesystem::remove_all(dir);
}

TEST_F(ConfigTest, TheShippedDocumentsLoadThroughTheDefaultSource) {
    auto source = FileConfigSource(std::filesystem::path(GAME_ASSETS_DIR) / "config");
    auto game = GameConfig::LoadConfig(source);
    // EXPECT is used so that the SDK document is still tried, and its error shown, when the game
    // document fails.
    EXPECT_TRUE(game.ok) << game.error;
    auto sdk = SdkConfig::LoadConfig(source);
    EXPECT_TRUE(sdk.ok) << sdk.error;
}

TEST_F(ConfigTest, TheShippedDocumentsLoadThroughTheResourceManager) {
    // The asset directory has to be set before the reload and before anything is loaded through
    // the manager, because the documents are meant to come from the shipped assets.
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    engine::Assets::Reload();
    engine::AssetLoaders::RegisterBuiltIn();
    ResourceMgr::ResetInstance();
    auto game = GameConfig::LoadConfig(ResourceConfigSource());
    EXPECT_TRUE(game.ok) << game.error;
    // Tied to the shipped document: adding or removing levels there means changing this number.
    EXPECT_EQ(GameConfig::levelTable.size(), 50u);
    auto sdk = SdkConfig::LoadConfig(ResourceConfigSource());
    EXPECT_TRUE(sdk.ok) << sdk.error;
    // An unknown name must give no value at all, not an empty string, so that the loaders can
    // report the document as missing.
    auto missing = ResourceConfigSource()("NoSuchDocument");
    EXPECT_FALSE(missing.has_value());
    ResourceMgr::ResetInstance();
}

TEST_F(ConfigTest, SdkValuesAndPlacementsFollowTheAdPlatform) {
    auto result = SdkConfig::LoadFromText(R"({
        "channel": "Oversea", "subChannel": "Google", "adPlatform": "Admob", "appId": "", "appKey": "",
        "rewardPlacementId": {"Admob": "reward-a", "CSJ": "reward-c"},
        "interstitialPlacementId": {"CSJ": "inter-c"},
        "IAPProductIds": ["coin_1", "gift_1"], "isDebug": false, "shieldVersions": ["1.0.3"]
    })");
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(SdkConfig::channel, "Oversea");
    EXPECT_EQ(SdkConfig::subChannel, "Google");
    EXPECT_EQ(SdkConfig::RewardPlacement(), "reward-a");
    EXPECT_EQ(SdkConfig::InterstitialPlacement(), ""); // no entry for Admob
    EXPECT_EQ(SdkConfig::IAPProductIds.size(), 2u);
    // The version must be in the list exactly as written: 1.0.3 is listed, and 1.0.4 is not.
    EXPECT_TRUE(SdkConfig::IsShieldVersion("1.0.3"));
    EXPECT_FALSE(SdkConfig::IsShieldVersion("1.0.4"));

    auto bad = SdkConfig::LoadFromText(R"({"isDebug": "yes"})");
    EXPECT_FALSE(bad.ok);
    // The error starts with the document's name and then gives the member's path, so the two
    // documents' errors can be told apart in a log.
    EXPECT_NE(bad.error.find("SdkConfig: member /isDebug"), std::string::npos) << bad.error;
    // The rejected text has no channel member, so a loader that cleared its values before parsing
    // would leave this empty. The earlier load's value must survive.
    EXPECT_EQ(SdkConfig::channel, "Oversea");
}

TEST_F(ConfigTest, EachSelectorFamilyPicksItsFieldAndFallback) {
    LevelConfig level;
    // Each text field is filled with its own name, so the string a selector returns tells which
    // field it read. This family differs from the others: the unsuffixed field holds the English
    // text and Chinese has the _cn field.
    level.continentName = "continentName";
    level.continentName_cn = "continentName_cn";
    level.continentName_tran = "continentName_tran";
    level.continentName_ja = "continentName_ja";
    level.continentName_ru = "continentName_ru";
    level.continentName_pt = "continentName_pt";
    // Initialised by position, so the order follows the struct: Russian comes before Japanese
    // here, while the expected rows below list Japanese first.
    RoleTextTable roleText{0,
                           0,
                           "roleText",
                           "roleText_en",
                           "roleText_tran",
                           "roleText_ru",
                           "roleText_ja",
                           "roleText_pt"};
    GuideConfig guide;
    guide.describe = "describe";
    guide.describe_en = "describe_en";
    guide.describe_tran = "describe_tran";
    guide.describe_ru = "describe_ru";
    guide.describe_ja = "describe_ja";
    guide.describe_pt = "describe_pt";
    SkillConfig skill;
    skill.name = "name", skill.name_en = "name_en", skill.name_tran = "name_tran";
    skill.name_ja = "name_ja", skill.name_ru = "name_ru", skill.name_pt = "name_pt";
    skill.unlockTip = "unlockTip", skill.unlockTip_en = "unlockTip_en",
    skill.unlockTip_tran = "unlockTip_tran";
    skill.unlockTip_ja = "unlockTip_ja", skill.unlockTip_ru = "unlockTip_ru",
    skill.unlockTip_pt = "unlockTip_pt";
    skill.description = "description", skill.description_en = "description_en";
    skill.description_tran = "description_tran", skill.description_ja = "description_ja";
    skill.description_ru = "description_ru", skill.description_pt = "description_pt";
    EnhancementConfig item;
    // The item takes over the skill's labels, which lets the Skill and Item rows below expect the
    // same strings.
    item.name = skill.name, item.name_en = skill.name_en, item.name_tran = skill.name_tran;
    item.name_ja = skill.name_ja, item.name_ru = skill.name_ru, item.name_pt = skill.name_pt;
    item.unlockTip = skill.unlockTip, item.unlockTip_en = skill.unlockTip_en;
    item.unlockTip_tran = skill.unlockTip_tran, item.unlockTip_ja = skill.unlockTip_ja;
    item.unlockTip_ru = skill.unlockTip_ru, item.unlockTip_pt = skill.unlockTip_pt;
    item.description = skill.description, item.description_en = skill.description_en;
    item.description_tran = skill.description_tran, item.description_ja = skill.description_ja;
    item.description_ru = skill.description_ru, item.description_pt = skill.description_pt;
    AchieveConfigs achieve;
    achieve.name = "name", achieve.name_en = "name_en", achieve.name_tran = "name_tran";
    achieve.name_ru = "name_ru", achieve.name_ja = "name_ja";
    achieve.description = "description", achieve.description_en = "description_en";
    achieve.description_tran = "description_tran", achieve.description_ja = "description_ja";
    achieve.description_ru = "description_ru", achieve.description_pt = "description_pt";
    // The stage names are lists. One element each is enough, because the row below asks for index
    // 0 only.
    achieve.achieveNames = {"achieveNames"}, achieve.achieveNames_en = {"achieveNames_en"};
    achieve.achieveNames_tran = {"achieveNames_tran"},
    achieve.achieveNames_ja = {"achieveNames_ja"};
    achieve.achieveNames_ru = {"achieveNames_ru"}, achieve.achieveNames_pt = {"achieveNames_pt"};

    // Expected suffix per language: Chinese, English, ChineseTran, Japanese, Russian, Portuguese,
    // Count, None.
    struct Row {
        // The selector label appears only in failure messages. The callable hides the different
        // record types and argument lists behind one signature, so a single loop can run all rows.
        const char* selector;
        std::function<std::string(LanguageType)> pick;
        std::array<const char*, 8> expected;
    };
    // The last two columns show the fallbacks for Count and None. Role texts, guides, achievement
    // descriptions and stage names fall back to the _en field. Continent names fall back to the
    // unsuffixed field, which is their English one. Skills and items also fall back to the
    // unsuffixed field, but there it is the text Chinese gets. Achieve.GetName stands apart: it
    // returns name_en for English and the unsuffixed name for everything else, even though the
    // other name fields are filled above.
    const Row rows[] = {
        {"GetText",
         [&](LanguageType l) { return roleText.GetText(l); },
         {"roleText", "roleText_en", "roleText_tran", "roleText_ja", "roleText_ru", "roleText_pt",
          "roleText_en", "roleText_en"}},
        {"GetDescribe",
         [&](LanguageType l) { return guide.GetDescribe(l); },
         {"describe", "describe_en", "describe_tran", "describe_ja", "describe_ru", "describe_pt",
          "describe_en", "describe_en"}},
        {"Achieve.GetDescription",
         [&](LanguageType l) { return achieve.GetDescription(l); },
         {"description", "description_en", "description_tran", "description_ja", "description_ru",
          "description_pt", "description_en", "description_en"}},
        {"GetAchieveName",
         [&](LanguageType l) { return achieve.GetAchieveName(0, l); },
         {"achieveNames", "achieveNames_en", "achieveNames_tran", "achieveNames_ja",
          "achieveNames_ru", "achieveNames_pt", "achieveNames_en", "achieveNames_en"}},
        {"GetContinentName",
         [&](LanguageType l) { return level.GetContinentName(l); },
         {"continentName_cn", "continentName", "continentName_tran", "continentName_ja",
          "continentName_ru", "continentName_pt", "continentName", "continentName"}},
        {"Skill.GetName",
         [&](LanguageType l) { return skill.GetName(l); },
         {"name", "name_en", "name_tran", "name_ja", "name_ru", "name_pt", "name", "name"}},
        {"Item.GetName",
         [&](LanguageType l) { return item.GetName(l); },
         {"name", "name_en", "name_tran", "name_ja", "name_ru", "name_pt", "name", "name"}},
        {"Skill.GetUnlockTip",
         [&](LanguageType l) { return skill.GetUnlockTip(l); },
         {"unlockTip", "unlockTip_en", "unlockTip_tran", "unlockTip_ja", "unlockTip_ru",
          "unlockTip_pt", "unlockTip", "unlockTip"}},
        {"Item.GetUnlockTip",
         [&](LanguageType l) { return item.GetUnlockTip(l); },
         {"unlockTip", "unlockTip_en", "unlockTip_tran", "unlockTip_ja", "unlockTip_ru",
          "unlockTip_pt", "unlockTip", "unlockTip"}},
        {"Skill.GetDescription",
         [&](LanguageType l) { return skill.GetDescription(l); },
         {"description", "description_en", "description_tran", "description_ja", "description_ru",
          "description_pt", "description", "description"}},
        {"Item.GetDescription",
         [&](LanguageType l) { return item.GetDescription(l); },
         {"description", "description_en", "description_tran", "description_ja", "description_ru",
          "description_pt", "description", "description"}},
        {"Achieve.GetName",
         [&](LanguageType l) { return achieve.GetName(l); },
         {"name", "name_en", "name", "name", "name", "name", "name", "name"}},
    };
    for (const auto& row : rows) {
        // Walks the languages and the expected columns with one index, so both arrays must keep
        // the same length and order.
        for (size_t i = 0; i < std::size(kAllLanguages); ++i) {
            EXPECT_EQ(row.pick(kAllLanguages[i]), row.expected[i])
                << row.selector << " for language " << static_cast<int>(kAllLanguages[i]);
        }
    }
}

TEST_F(ConfigTest, SelectorsWithoutALanguageFollowThePlayersLanguage) {
    LevelConfig level;
    level.continentName = "Dawn Isles";
    level.continentName_ja = "夜明け諸島";
    EXPECT_EQ(level.GetContinentName(), "Dawn Isles"); // no provider: None
    LanguageType current = LanguageType::Japanese;
    // The lambda captures the local by reference, so assigning to it below changes the answer of
    // the next call; the selector must ask the provider each time and keep no copy. The provider
    // must not outlive this test's local, which is why TearDown removes it.
    ConfigText::SetLanguageProvider([&] { return current; });
    EXPECT_EQ(level.GetContinentName(), "夜明け諸島");
    current = LanguageType::None;
    EXPECT_EQ(level.GetContinentName(), "Dawn Isles");
}

TEST_F(ConfigTest, SkillDescriptionsAreFormattedWithTheirMultiples) {
    SkillConfig skill;
    // Without multiples the text is returned untouched, so even the doubled braces stay. As soon
    // as there is one multiple the text is formatted and they become single braces.
    skill.description_en = "x{0} for {1}s {{braces}}";
    EXPECT_EQ(skill.GetDescription(LanguageType::English),
              "x{0} for {1}s {{braces}}"); // no multiple: as written
    // One value fills {0}. The item {1} has no value and stays in the text as written.
    skill.multiple = {1.5f};
    EXPECT_EQ(skill.GetDescription(LanguageType::English), "x1.5 for {1}s {braces}");
    // The third value has no item in the text and is ignored.
    skill.multiple = {2.0f, 0.05f, 9.0f};
    EXPECT_EQ(skill.GetDescription(LanguageType::English), "x2 for 0.05s {braces}");
    // Checks that floats print in their short form: 10000000 without an exponent, and 0.1 without
    // the extra digits it would show after widening to double.
    skill.multiple = {10000000.0f, 0.1f};
    EXPECT_EQ(skill.GetDescription(LanguageType::English), "x10000000 for 0.1s {braces}");
    // The numbers reach the text's own format items.
    skill.description_en = "+{0:P0} attack for {1:F1} s";
    // P0 multiplies by 100 and adds the percent sign, so 0.5 becomes 50%. F1 forces one decimal,
    // so 12 becomes 12.0.
    skill.multiple = {0.5f, 12.0f};
    EXPECT_EQ(skill.GetDescription(LanguageType::English), "+50% attack for 12.0 s");
}

TEST(ConfigTextTest, NumericFormatItemsInTheGamesCulture) {
    struct Case {
        const char* format;
        Utils::FormatArg arg;
        const char* expected;
    };
    // Exact ties round to the even digit: 2.25 gives 2.2 and 2.5 gives 2. F and P without a digit
    // count use two decimals. D pads whole numbers only, so 5.0 gives 05 while 5.5 is printed
    // plainly. A positive width aligns right and a negative one left, so 1000 in -6 becomes
    // "1,000" and one space. Infinity and NaN appear as words without a percent sign, and a text
    // argument ignores the numeric format.
    const Case cases[] = {
        {"{0:F1}", 2.25, "2.2"},
        {"{0:F0}", 2.5, "2"},
        {"{0:F3}", int64_t{4}, "4.000"},
        {"{0:F}", 1.0 / 3.0, "0.33"},
        {"{0:N0}", 1234567.0, "1,234,567"},
        {"{0:N1}", 1234.56, "1,234.6"},
        {"{0:N2}", int64_t{-9876543}, "-9,876,543.00"},
        {"{0:P0}", 0.5, "50%"},
        {"{0:P1}", 0.1234, "12.3%"},
        {"{0:P}", 12.5, "1,250.00%"},
        {"{0:P0}", int64_t{2}, "200%"},
        {"{0:D3}", int64_t{7}, "007"},
        {"{0:D2}", 5.0, "05"},
        {"{0:D2}", 5.5, "5.5"},
        {"{0}", static_cast<double>(10000000.0f), "10000000"},
        {"{0}", 1e20, "1E+20"},
        {"{0,6:F1}|", 3.14159, "   3.1|"},
        {"{0,-6:N0}|", 1000.0, "1,000 |"},
        {"{0:F1}", std::numeric_limits<double>::infinity(), "Infinity"},
        {"{0:P0}", std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {"{0:F1}", std::string_view("text"), "text"},
    };
    for (const Case& c : cases) {
        // The span views the single argument inside the case itself, so nothing is copied and it
        // stays valid for the call.
        EXPECT_EQ(ConfigText::Format(c.format, std::span<const Utils::FormatArg>(&c.arg, 1)),
                  c.expected)
            << c.format;
    }
}

TEST_F(ConfigTest, RoleUnlockedItemsNameTheirRole) {
    ASSERT_TRUE(
        GameConfig::LoadFromText(R"({"role": {"101": {"id": 101, "womanName": "Mia"}}})").ok);
    EnhancementConfig item;
    item.description_en = "A gift from {0}";
    item.unlockTip_en = "Unlock {0} first";
    // At 100 the text is returned with {0} still in it. At 101 the value is taken as a role id and
    // that role's name fills the item.
    item.unlockType = 100;
    EXPECT_EQ(item.GetDescription(LanguageType::English), "A gift from {0}");
    EXPECT_EQ(item.GetUnlockTip(LanguageType::English), "Unlock {0} first");
    item.unlockType = 101;
    EXPECT_EQ(item.GetDescription(LanguageType::English), "A gift from Mia");
    EXPECT_EQ(item.GetUnlockTip(LanguageType::English), "Unlock Mia first");
    // The value is still treated as a role id, but no such role is loaded, so the name is empty.
    // That leaves the two spaces in a row in the expected text.
    item.unlockType = 105; // a role the document lacks
    EXPECT_EQ(item.GetUnlockTip(LanguageType::English), "Unlock  first");
}

TEST_F(ConfigTest, TheLastCoinEntryIsTheAdReward) {
    // The last entry has the smallest count on purpose: 20 can only be returned if the entry is
    // chosen by its place in the table and not by its amount.
    ASSERT_TRUE(GameConfig::LoadFromText(R"({"coinTable": {
        "0": {"id": 0, "count": 100}, "1": {"id": 1, "count": 550}, "2": {"id": 2, "count": 1200},
        "3": {"id": 3, "count": 2600}, "4": {"id": 4, "count": 20}}})")
                    .ok);
    ASSERT_NE(GameConfig::FindAdRewardCoin(), nullptr);
    EXPECT_EQ(GameConfig::FindAdRewardCoin()->count, 20);
    EXPECT_EQ(GameConfig::FindCoin(3)->count, 2600);
    EXPECT_EQ(GameConfig::FindCoin(5), nullptr);
    // With no entries left there is no last one, and the lookup must answer null.
    GameConfig::Clear();
    EXPECT_EQ(GameConfig::FindAdRewardCoin(), nullptr);
}

TEST_F(ConfigTest, KeyedLookupsUseTheCallersKeyForms) {
    // Skills and guides are keyed by id * 1000 + level or step, so FindSkill(2, 3) reads "2003"
    // and FindGuide(1, 3) reads "1003". Enhancements, gifts and achievements use the plain decimal
    // id, and role music uses a name.
    ASSERT_TRUE(GameConfig::LoadFromText(R"({
        "levelTable": [{"levelId": 1}, {"levelId": 2}],
        "skillTable": {"2003": {"id": 2}}, "guideTable": {"1003": {"guideId": 1}},
        "enhancementTable": {"3002": {"id": 3002}}, "giftTable": {"1": {"id": 1}},
        "achieveTable": {"11": {"id": 11}}, "roleMusic": {"Mia": {"name": "Mia"}}})")
                    .ok);
    EXPECT_EQ(GameConfig::FindLevel(2)->levelId, 2);
    // Levels are numbered from 1, so 0 lies before the first entry and 3 after the last of the
    // two. Both must give null and not read outside the list.
    EXPECT_EQ(GameConfig::FindLevel(0), nullptr);
    EXPECT_EQ(GameConfig::FindLevel(3), nullptr);
    EXPECT_NE(GameConfig::FindSkill(2, 3), nullptr);
    EXPECT_NE(GameConfig::FindGuide(1, 3), nullptr);
    EXPECT_NE(GameConfig::FindEnhancement(3002), nullptr);
    EXPECT_NE(GameConfig::FindGift(1), nullptr);
    EXPECT_NE(GameConfig::FindAchieve(11), nullptr);
    EXPECT_NE(GameConfig::FindRoleMusic("Mia"), nullptr);
    EXPECT_EQ(GameConfig::FindSkill(2, 4), nullptr);
}

TEST_F(ConfigTest, StageNamesOutsideTheListAreEmpty) {
    AchieveConfigs achieve;
    achieve.achieveNames_en = {"First", "Second"};
    // The index counts from 0, so with two names 1 is the last valid one; 2 and -1 give an empty
    // string.
    EXPECT_EQ(achieve.GetAchieveName(1, LanguageType::English), "Second");
    EXPECT_EQ(achieve.GetAchieveName(2, LanguageType::English), "");
    EXPECT_EQ(achieve.GetAchieveName(-1, LanguageType::English), "");
}

TEST(ConfigTextTest, FormatHandlesItemsEscapesAndFaultyTexts) {
    const std::string args[] = {"A", "B"};
    struct Case {
        const char* format;
        const char* expected;
    };
    // Doubled braces become single ones. Whatever is not a complete item with a known index is
    // copied unchanged: {2} with two arguments, a lone brace, a letter, a space before the digit,
    // or a negative index. A width pads to that many characters, so {0,4} puts three spaces before
    // "A". The last case checks that multi-byte characters pass through whole.
    const Case cases[] = {
        {"{0}-{1}-{0}", "A-B-A"},
        {"{{0}}", "{0}"},
        {"{2}", "{2}"},
        {"{0:F1}", "A"},
        {"{0,4}", "   A"},
        {"{0,-3}|", "A  |"},
        {"{", "{"},
        {"}", "}"},
        {"{x}", "{x}"},
        {"{ 0}", "{ 0}"},
        {"", ""},
        {"no items", "no items"},
        {"{-1}", "{-1}"},
        {"{0", "{0"},
        {"中文{1}", "中文B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConfigText::Format(c.format, args), c.expected) << c.format;
    }
}

} // namespace

namespace {

// Damaged copies of the shipped document (cut short, bytes flipped, nesting far too deep) must
// come back as errors naming the document, never as a crash or a half-filled table.
TEST(ConfigRobustnessTest, DamagedDocumentsFailCleanly) {
    // Binary mode keeps the bytes exactly as stored, without line-ending conversion on any
    // platform.
    std::ifstream in(std::filesystem::path(GAME_ASSETS_DIR) / "config" / "GameConfig.json",
                     std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string original = buffer.str();
    // The undamaged text must load first: this fills the tables that failed loads must keep, and
    // it also shows that the text is not empty, which the modulo by its size below requires.
    ASSERT_TRUE(GameConfig::LoadFromText(original).ok);
    const size_t levels = GameConfig::levelTable.size();

    // A fixed seed makes every run damage the same bytes, so a failure can be repeated. The
    // shift-and-xor generator must start from a non-zero value, since zero would only ever produce
    // zero.
    uint64_t seed = 0x9E3779B97F4A7C15ull;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    for (int round = 0; round < 120; ++round) {
        std::string damaged = original;
        if (round % 2 == 0) {
            // The remainder is below the current size, so the text always loses at least one byte
            // and may become empty.
            damaged.resize(next() % damaged.size());
        } else {
            for (int flips = 0; flips < 4; ++flips) {
                // A write may hit the same place twice or put back the byte already there, so a
                // round changes at most four bytes.
                damaged[next() % damaged.size()] = static_cast<char>(next() % 256);
            }
        }
        auto result = GameConfig::LoadFromText(damaged);
        // A changed byte inside a string or a number can leave a valid document, so success is
        // accepted. Only a failed load is held to the error prefix and to unchanged tables.
        if (!result.ok) {
            EXPECT_EQ(result.error.rfind("GameConfig: ", 0), 0u) << result.error;
            EXPECT_EQ(GameConfig::levelTable.size(), levels);
        }
    }
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    EXPECT_FALSE(GameConfig::LoadFromText(deep).ok);
    // The text above is already wrong at its root, which is not an object. Here the nesting sits
    // inside a known table of a proper object, so the depth is also met on the way to a member.
    const std::string deepMember =
        "{\"levelTable\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_FALSE(GameConfig::LoadFromText(deepMember).ok);
    // This test does not use the fixture, so it has to empty the shared tables itself.
    GameConfig::Clear();
}

} // namespace
