// The loading screen's boot: progress rules, the boot order's outcomes (restricted mode, archive,
// language), configuration failures shown on the screen; and the install-day report of the game
// scene's start with a moved wall clock.
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/core/SdkConfig.h"
#include "game/platform/InstallDay.h"
#include "game/platform/ResourceMgr.h"
#include "game/platform/SdkManager.h"
#include "game/platform/SystemLanguage.h"
#include "game/platform/views/LoadingPanel.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs the loading panel's boot in fixed steps of a sixtieth of a second and checks what it leaves
// behind: the progress value and bar, the error box, the archive handed to GameMgr, and the scene
// keys asked for. The fixture feeds the panel configuration text, a system language and a
// recording scene loader through callbacks, so a test changes the outcome by editing strings
// before its first frame. Managers, configuration, paths, log and time are shared by the whole
// process, so they are reset around each fixture test. The last two tests call the locale mapping
// and the install-day function directly, without a panel.
constexpr float kDt = 1.0f / 60.0f;

// A file that cannot be opened yields an empty string, which the panel's config source below then
// reports as a missing document.
std::string ReadAsset(const std::string& rel) {
    std::ifstream in(std::filesystem::path(GAME_ASSETS_DIR) / rel, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BootTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
        // The process id and test name keep tests that run in parallel from sharing an archive.
        // Deleting the directory first drops leftovers from an earlier run that had the same id.
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("boot_test_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        engine::Paths::SetDataDir(dataDir_);
        Reset();
        // Set after Reset, so the list does not collect lines logged by that cleanup. The sink
        // captures this fixture, so TearDown must remove it before the fixture is destroyed.
        engine::Log::SetSink([this](engine::LogLevel, std::string_view l) { log.emplace_back(l); });
        engine::Time::Reset();
        // With a fixed step, progress depends on the number of frames and not on how fast the
        // machine runs.
        engine::Time::SetFixedStep(kDt);
        gameConfig = ReadAsset("config/GameConfig.json");
        sdkConfig = ReadAsset("config/SdkConfig.json");
    }
    void TearDown() override {
        engine::SceneManager::Shutdown();
        Reset();
        engine::Log::SetSink({});
        engine::Log::SetEnabled(true);
        engine::Time::SetFixedStep(0.0f);
        engine::Time::Reset();
        // A static member outlives the panel, so a language forced in one test would carry over
        // into the next.
        LoadingPanel::forcedLanguage.clear();
        std::filesystem::remove_all(dataDir_);
    }
    // Scenes shut down first, so their components are gone before the managers they use are reset.
    // It is static and touches no fixture member: recorded scene loads and the data directory
    // stay, and tests that loop over cases clear those themselves where it matters.
    static void Reset() {
        engine::SceneManager::Shutdown();
        GameMgr::ResetForTests();
        ArchiveMgr::ResetForTests();
        SdkManager::Reset();
        ResourceMgr::ResetInstance();
        GameConfig::Clear();
        SdkConfig::Clear();
        engine::Localization::Reset();
    }

    // A loading panel with a bar, reading the documents from these strings.
    LoadingPanel& MakePanel() {
        engine::GameObject& go = engine::GameObject::Create("Loading");
        engine::GameObject& bar = engine::GameObject::Create("Bar", &go);
        engine::GameObject& box = engine::GameObject::Create("ErrorBox", &go);
        engine::GameObject& err = engine::GameObject::Create("ErrorText", &box);
        // Starts hidden, so finding it active later proves that the panel opened it.
        box.SetActive(false);
        LoadingPanel& panel = go.AddComponent<LoadingPanel>();
        panel.loadProgressSlide = engine::Handle<engine::Image>(&bar.AddComponent<engine::Image>());
        panel.errorText = engine::Handle<engine::Text>(&err.AddComponent<engine::Text>());
        panel.errorBox = engine::Handle<engine::GameObject>(&box);
        // The strings are read when the panel asks, not when it is made. An empty string stands
        // for a missing document and gives nullopt, while malformed text is passed on as it is.
        panel.configSource = [this](std::string_view key) -> std::optional<std::string> {
            if (key == "GameConfig" && !gameConfig.empty()) {
                return gameConfig;
            }
            if (key == "SdkConfig" && !sdkConfig.empty()) {
                return sdkConfig;
            }
            return std::nullopt;
        };
        panel.systemLanguage = [this] { return systemLanguage; };
        // Only records the key and reports success. No scene is really loaded, and the number of
        // entries shows how often the panel asked.
        panel.sceneLoader = [this](std::string_view key) {
            sceneLoads.emplace_back(key);
            return true;
        };
        return panel;
    }
    // Queued completions are drained before the scene update, so a result delivered by the queue
    // is seen by components in the same frame.
    void Frame() {
        engine::Time::BeginFrame(kDt);
        engine::MainThreadQueue::Drain();
        engine::SceneManager::Update();
        engine::SceneManager::LateUpdate();
        engine::SceneManager::EndFrame();
    }
    // Frames until the predicate holds (at most `limit`); the number run.
    template <class F>
    int RunUntil(F done, int limit = 600) {
        // The predicate is tested before the first frame, so a condition that already holds
        // returns 0. A return equal to the limit may mean that it never held, so callers check the
        // outcome separately.
        int n = 0;
        while (!done() && n < limit) {
            Frame();
            ++n;
        }
        return n;
    }

    std::filesystem::path dataDir_;
    std::vector<std::string> log;
    std::vector<std::string> sceneLoads;
    std::string gameConfig;
    std::string sdkConfig;
    std::string systemLanguage = "en_US";
};

TEST_F(BootTest, NothingToUpdateFillsTheBarToThreeQuartersOverThreeSecondsThenLoadsTheScene) {
    LoadingPanel& panel = MakePanel();
    // This count is the target the bar moves towards, not the value shown. It jumps to 3 almost at
    // once, while the bar needs about three seconds to catch up.
    const int toTarget = RunUntil([&] { return panel.currentCount() >= 3.0f; }, 10);
    // The updater's checks complete between frames; the rest of the boot runs within its
    // completion, so the target goes from 1 to 3 in that one frame.
    EXPECT_LE(toTarget, 3);
    ASSERT_NE(GameMgr::instance().playerVo(), nullptr) << "the archive is handed over";

    // The scene load starts when the shown value reaches 3 of 4, which is a fill of 0.75. At 60
    // frames a second that is about 180 frames, and the tolerance of 0.1 s allows six either way.
    const int frames = RunUntil([&] { return panel.isLoadingScene(); });
    const float seconds = static_cast<float>(frames + toTarget) * kDt;
    EXPECT_NEAR(seconds, 3.0f, 0.1f);
    EXPECT_NEAR(panel.loadProgressSlide->fillAmount, 0.75f, 0.01f);
    ASSERT_EQ(sceneLoads, (std::vector<std::string>{"GameScene"}));

    // The shown value goes on to 4 and then loading is over; the scene load is asked once.
    RunUntil([&] { return panel.currentCount() < 0.0f; }, 200);
    EXPECT_FLOAT_EQ(panel.currentCount(), -1.0f);
    EXPECT_NEAR(panel.loadProgressSlide->fillAmount, 1.0f, 0.02f);
    EXPECT_EQ(sceneLoads.size(), 1u);
    EXPECT_TRUE(panel.bootError().empty());
    // Either form is enough: an archive file already on disk, or game data held in memory.
    EXPECT_TRUE(std::filesystem::exists(ArchiveMgr::ArchivePath()) ||
                ArchiveMgr::instance().gameData() != nullptr);
}

TEST_F(BootTest, AMissingOrMalformedDocumentIsShownAndTheBootStops) {
    struct Case {
        const char* what;
        bool dropGame;
        // Empty means that the shipped document is used. The malformed one breaks off after a
        // colon, so it has a key without a value and cannot be parsed.
        std::string badSdk;
        const char* mentions;
    };
    const Case cases[] = {
        {"GameConfig missing", true, "", "GameConfig"},
        {"SdkConfig malformed", false, "{\"channel\": ", "SdkConfig"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        // The list belongs to the fixture and Reset does not touch it, so a load recorded in one
        // case would otherwise count against the next.
        sceneLoads.clear();
        gameConfig = c.dropGame ? std::string() : ReadAsset("config/GameConfig.json");
        sdkConfig = c.badSdk.empty() ? ReadAsset("config/SdkConfig.json") : c.badSdk;
        LoadingPanel& panel = MakePanel();
        // 400 frames are more than six seconds, about twice a normal boot, so an empty load list
        // means that the boot stopped and not that it was slow.
        for (int i = 0; i < 400; ++i) {
            Frame();
        }
        EXPECT_NE(panel.bootError().find(c.mentions), std::string::npos) << panel.bootError();
        EXPECT_TRUE(panel.errorBox->activeSelf());
        EXPECT_NE(panel.errorText->text().find(c.mentions), std::string::npos);
        EXPECT_EQ(GameMgr::instance().playerVo(), nullptr) << "no archive without configuration";
        EXPECT_TRUE(sceneLoads.empty());
        // The target never gets past 1 of 4, so the bar stays within its first quarter. The small
        // margin is for float rounding.
        EXPECT_LE(panel.loadProgressSlide->fillAmount, 0.25f + 1e-4f);
    }
}

// A configuration the rules cannot play with (a table missing, a count or interval out of range)
// is refused on the loading screen, naming the member; nothing else is loaded.
TEST_F(BootTest, AConfigurationThatCannotBePlayedIsRefusedNamingTheMember) {
    struct Case {
        const char* member; // the path the message names
        std::function<void(nlohmann::json&)> spoil;
    };
    std::vector<Case> cases;
    // Gives each required table a case of its own with that table erased. The lambda copies the
    // pointer, so it keeps its own name after the loop moves on. Here the message only has to
    // contain the bare table name, not a path.
    for (const char* table : GameConfig::RequiredTables) {
        cases.push_back({table, [table](nlohmann::json& d) { d.erase(table); }});
    }
    // The table is present but empty, which differs from the erased one above and must be refused
    // as well.
    cases.push_back(
        {"/levelTable", [](nlohmann::json& d) { d["levelTable"] = nlohmann::json::array(); }});
    cases.push_back({"/globalConfig/initSonCount",
                     [](nlohmann::json& d) { d["globalConfig"]["initSonCount"] = -5; }});
    cases.push_back({"/globalConfig/killSonPercent",
                     [](nlohmann::json& d) { d["globalConfig"]["killSonPercent"] = 2.5; }});
    cases.push_back({"/bossConfig/bossAppearInterval",
                     [](nlohmann::json& d) { d["bossConfig"]["bossAppearInterval"] = 0; }});
    cases.push_back(
        {"/skillTable/1001/cd", [](nlohmann::json& d) { d["skillTable"]["1001"]["cd"] = -1; }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        Reset();
        sceneLoads.clear();
        // Parsed afresh from the asset for each case, so the document has exactly one defect and
        // the message can only be about that member.
        nlohmann::json document = nlohmann::json::parse(ReadAsset("config/GameConfig.json"));
        c.spoil(document);
        gameConfig = document.dump();
        sdkConfig = ReadAsset("config/SdkConfig.json");
        LoadingPanel& panel = MakePanel();
        for (int i = 0; i < 400; ++i) {
            Frame();
        }
        EXPECT_NE(panel.bootError().find(c.member), std::string::npos) << panel.bootError();
        EXPECT_TRUE(panel.errorBox->activeSelf());
        EXPECT_NE(panel.errorText->text().find(c.member), std::string::npos);
        EXPECT_EQ(GameMgr::instance().playerVo(), nullptr) << "no archive without configuration";
        EXPECT_TRUE(sceneLoads.empty());
        // Reset emptied the table before the boot, so it would be filled if the document had been
        // installed before the check failed.
        EXPECT_TRUE(GameConfig::levelTable.empty()) << "nothing of the document is installed";
    }
}

TEST_F(BootTest, RestrictedModeFollowsTheListedVersions) {
    struct Case {
        const char* versions;
        bool shield;
    };
    // The panel's version is 1.0.0. An empty list and a list of other versions leave the mode off;
    // only the list that names it turns the mode on.
    const Case cases[] = {{"[]", false}, {"[\"0.9\", \"2.0\"]", false}, {"[\"1.0.0\"]", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.versions);
        Reset();
        std::string sdk = ReadAsset("config/SdkConfig.json");
        // The array is replaced in the text itself, so the rest of the shipped document stays as
        // it is. The search starts at the key, to find that key's brackets and not those of an
        // earlier array.
        const size_t at = sdk.find("\"shieldVersions\"");
        ASSERT_NE(at, std::string::npos);
        const size_t open = sdk.find('[', at);
        const size_t close = sdk.find(']', open);
        // Both old brackets are cut out, because the case's text brings its own.
        sdkConfig = sdk.substr(0, open) + c.versions + sdk.substr(close + 1);
        LoadingPanel& panel = MakePanel();
        // Set before the first frame, as the comparison happens while the boot runs.
        panel.appVersion = "1.0.0";
        RunUntil([&] { return panel.currentCount() >= 3.0f; }, 5);
        EXPECT_EQ(GameConfig::globalConfig.isShield, c.shield);
    }
}

TEST_F(BootTest, TheLanguageComesFromTheSystemOnlyWhenNoneWasChosen) {
    struct Case {
        const char* system;
        LanguageType stored; // None: a first start
        LanguageType shown;
    };
    // The Korean tag has no language of its own and falls back to English on a first start. With
    // Japanese stored, the same tag is ignored and the stored choice stays.
    const Case cases[] = {
        {"ko_KR", LanguageType::None, LanguageType::English},
        {"zh_CN", LanguageType::None, LanguageType::Chinese},
        {"zh_TW", LanguageType::None, LanguageType::ChineseTran},
        {"ru", LanguageType::None, LanguageType::Russian},
        {"ko_KR", LanguageType::Japanese, LanguageType::Japanese},
    };
    engine::Localization::LoadTable(std::filesystem::path(GAME_ASSETS_DIR) / "i18n/terms.csv");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        // The full Reset is not used here because it would also reset Localization and drop the
        // terms table loaded before the loop.
        engine::SceneManager::Shutdown();
        GameMgr::ResetForTests();
        ArchiveMgr::ResetForTests();
        // Wipes the archive of the previous case, which would otherwise be read as a language
        // already chosen.
        std::filesystem::remove_all(dataDir_);
        std::filesystem::create_directories(dataDir_);
        if (c.stored != LanguageType::None) {
            // An earlier session chose a language and saved it.
            ArchiveMgr::instance().LoadGame(
                [&](GameData& d) { d.playerVo->selectLanguage = c.stored; });
            ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
            // Forgets the data in memory, so the boot has to read the choice back from the saved
            // file.
            ArchiveMgr::ResetForTests();
        }
        systemLanguage = c.system;
        LoadingPanel& panel = MakePanel();
        RunUntil([&] { return panel.currentCount() >= 3.0f; }, 5);
        ASSERT_NE(GameMgr::instance().playerVo(), nullptr);
        EXPECT_EQ(GameMgr::instance().playerVo()->selectLanguage, c.shown);
        // The stored setting and the active language are separate states, so both are checked: the
        // player record above, the localization here.
        EXPECT_EQ(engine::Localization::CurrentLanguage(), LanguageName(c.shown));
    }
}

TEST_F(BootTest, ClearingTheArchiveKeepsTheSkillRecords) {
    ArchiveMgr::instance().LoadGame([](GameData& d) {
        d.playerVo->coin = 777;
        (*d.skillVo)["1001"] = std::make_unique<SkillVo>();
    });
    ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
    // The saved file must be the only source left, or the boot could find the 777 coins and the
    // skill still in memory.
    ArchiveMgr::ResetForTests();
    LoadingPanel& panel = MakePanel();
    panel.isClearArchive = true;
    RunUntil([&] { return panel.currentCount() >= 3.0f; }, 5);
    ASSERT_NE(GameMgr::instance().playerVo(), nullptr);
    // The player record starts over, so the coins are gone, while the skill record saved next to
    // it survives.
    EXPECT_EQ(GameMgr::instance().playerVo()->coin, 0);
    EXPECT_TRUE(ArchiveMgr::instance().gameData()->skillVo->Contains("1001"));
}

TEST(SystemLanguage, TagsMapToTheSixLanguages) {
    // Underscore and hyphen both separate the parts. Chinese becomes the traditional variant for
    // the script Hant or the region HK, and otherwise stays the plain one. Unlisted languages and
    // an empty tag give English.
    const std::pair<const char*, LanguageType> cases[] = {
        {"zh", LanguageType::Chinese},         {"zh_CN", LanguageType::Chinese},
        {"zh-Hans-CN", LanguageType::Chinese}, {"zh-Hant", LanguageType::ChineseTran},
        {"zh_HK", LanguageType::ChineseTran},  {"ja_JP", LanguageType::Japanese},
        {"ru_RU", LanguageType::Russian},      {"pt_BR", LanguageType::Portuguese},
        {"ko", LanguageType::English},         {"", LanguageType::English},
        {"en_GB", LanguageType::English},
    };
    for (const auto& [tag, language] : cases) {
        EXPECT_EQ(LanguageFromSystemLocale(tag), language) << tag;
    }
}

// The install day is the whole days since the first start, reported once per day from 1 to 7.
TEST(InstallDay, EachDayFromOneToSevenIsReportedOnce) {
    constexpr int64_t kFirst = 1'700'000'000'000; // ms
    // In seconds, the unit Advance takes, whereas Freeze takes milliseconds. Mixing the two would
    // be off by a factor of 1000.
    constexpr double kDay = 86400.0;
    PlayerVo player;
    player.firstLoginTime =
        engine::DateTime::FromUnixMilliseconds(kFirst, engine::DateTimeKind::Utc);
    struct Step {
        double advanceDays; // from the previous step
        int expected;       // 0: nothing reported
    };
    // The advances add up to 0.5, 1.1, 1.2, 5.2, 5.7 and 8.7 days since the first start, which is
    // whole days 0, 1, 1, 5, 5 and 8.
    const Step steps[] = {
        {0.5, 0}, // the first day
        {0.6, 1}, // day 1
        {0.1, 0}, // the same day again
        {4.0, 5}, // days 2 to 4 skipped: day 5 only
        {0.5, 0}, // still day 5
        {3.0, 0}, // day 8 and later: nothing
    };
    engine::WallClock::Freeze(kFirst);
    for (const Step& s : steps) {
        engine::WallClock::Advance(s.advanceDays * kDay);
        // The player record carries the last reported day from step to step, which is how the
        // second call on the same day knows to stay silent.
        const auto day = TakeInstallDayToReport(player, engine::WallClock::UtcNow());
        EXPECT_EQ(day.value_or(0), s.expected) << "after " << s.advanceDays << " more days";
    }
    // Day 8 is past the reported range and is not stored either, so the record still holds 5.
    EXPECT_EQ(player.currentInstallDays, 5);

    // A clock turned back before the first start reports nothing.
    engine::WallClock::Freeze(kFirst - 3 * 86'400'000);
    EXPECT_FALSE(TakeInstallDayToReport(player, engine::WallClock::UtcNow()));
    // The wall clock is shared by the process, so a frozen time would reach the tests that run
    // after this one.
    engine::WallClock::Unfreeze();
}

} // namespace
