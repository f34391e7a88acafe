// What the game scene's start joins, reached the way the program reaches it: the loading scene's
// boot, the game scene, InitCtrl's start, the desktop purchase library. Purchases are granted
// through the game manager one frame after the store reports them; the achievement tracker
// follows game operations from the scene start on, subscribed once; guide 1 starts on its own on
// a fresh boot, a save rewrites its early step and the next start resumes there; the configured
// texts follow the player's language.
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/bridge/DesktopPlatform.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiTemplates.h"
#include "game/achieve/AchieveType.h"
#include "game/core/ArchiveCodec.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/ConfigText.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/GuideConfig.h"
#include "game/core/PlayerVo.h"
#include "game/core/SdkConfig.h"
#include "game/core/girl.h"
#include "game/guide/GuideManager.h"
#include "game/platform/IAP.h"
#include "game/platform/ResourceMgr.h"
#include "game/platform/SdkManager.h"
#include "game/platform/views/GameScenes.h"
#include "game/platform/views/LoadingPanel.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/Privacylog.h"
#include "game/ui/views/UIMgr.h"
#include "tests/support/GameProcessReset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kDt = 1.0f / 60.0f;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

PlayerVo& Player() {
    return *GameMgr::instance().playerVo();
}

// What a purchase can change in the player record.
struct Grants {
    int32_t coin = 0;
    int32_t flashCount = 0;
    int64_t sonsCount = 0;
    int32_t redDotId = 0;
    std::vector<int32_t> value;  // tease value by role index
    std::vector<int32_t> value2; // double model's tease value by role index
    std::vector<std::string> owned;

    static Grants Take() {
        const PlayerVo& p = Player();
        Grants g{p.coin, p.flashCount, p.sonsCount, p.redDotId, {}, {}, {}};
        for (const auto& r : *p.girls) {
            g.value.push_back(r->value);
            g.value2.push_back(r->value2);
        }
        if (p.alreadyOwnerProducts) {
            for (const auto& id : *p.alreadyOwnerProducts) {
                g.owned.push_back(id.value_or(""));
            }
        }
        return g;
    }
    bool operator==(const Grants&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Grants& g) {
    os << "coin " << g.coin << ", flash " << g.flashCount << ", sons " << g.sonsCount << ", redDot "
       << g.redDotId << ", value";
    for (int32_t v : g.value) {
        os << ' ' << v;
    }
    os << ", value2";
    for (int32_t v : g.value2) {
        os << ' ' << v;
    }
    os << ", owned";
    for (const auto& id : g.owned) {
        os << ' ' << id;
    }
    return os;
}

class SceneStartWiring : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
        dataDir_ = fs::temp_directory_path() /
                   ("scene_start_" + std::to_string(::getpid()) + "_" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        engine::Paths::SetDataDir(dataDir_);
        renderer_ = engine::Renderer::CreateHeadless();
        ASSERT_NE(renderer_, nullptr);
        ResetGameProcess();
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        RegisterGameScenes();
    }
    void TearDown() override {
        ResetGameProcess();
        engine::DesktopPlatform::Uninstall();
        ConfigText::SetLanguageProvider({});
        LoadingPanel::forcedLanguage.clear();
        engine::Log::SetSink({});
        engine::Log::SetEnabled(true);
        renderer_.reset();
        fs::remove_all(dataDir_);
    }

    // One start of the program: the desktop libraries, the loading scene's boot (restricted mode
    // on when `isShield`), the game scene, until the main panel shows the town. False when the
    // main panel never came.
    bool Boot(bool isShield = false) {
        engine::DesktopSettings settings;
        settings.callbackDelaySeconds = 0.0;
        engine::DesktopPlatform::Install(settings);
        engine::Time::SetFixedStep(kDt);
        if (!engine::SceneManager::LoadScene(kLoadingSceneKey)) {
            return false;
        }
        auto* panel = engine::SceneManager::FindObjectOfType<LoadingPanel>();
        if (panel == nullptr) {
            return false;
        }
        if (isShield) {
            panel->appVersion = "9.9.9";
            panel->configSource = [](std::string_view key) -> std::optional<std::string> {
                const fs::path config = fs::path(GAME_ASSETS_DIR) / "config";
                if (key != "SdkConfig") {
                    return ReadFile(config / (std::string(key) + ".json"));
                }
                std::string sdk = ReadFile(config / "SdkConfig.json");
                const size_t at = sdk.find("\"shieldVersions\"");
                const size_t open = sdk.find('[', at);
                const size_t close = sdk.find(']', open);
                return sdk.substr(0, open) + "[\"9.9.9\"]" + sdk.substr(close + 1);
            };
        }
        for (int i = 0; i < 600 && TopName() != "SpawnPanel"; ++i) {
            // A new player is asked for the privacy consent first.
            if (auto* consent = engine::SceneManager::FindObjectOfType<Privacylog>();
                consent != nullptr && consent->gameObject().activeInHierarchy()) {
                consent->Consent();
            }
            Frame();
        }
        // The town's room view starts in the next frame and resumes (or starts) the guide.
        for (int i = 0; i < 3; ++i) {
            Frame();
        }
        return TopName() == "SpawnPanel" && GameMgr::instance().playerVo() != nullptr;
    }

    // One frame of the program's loop, with the desktop libraries' answers handed over first.
    void Frame() {
        engine::Time::BeginFrame(kDt);
        ASSERT_TRUE(engine::DesktopPlatform::WaitIdle(10.0));
        engine::MainThreadQueue::Drain();
        engine::Input::BeginFrame();
        engine::SceneManager::Update();
        engine::SceneManager::LateUpdate();
        engine::SceneManager::EndFrame();
    }

    static std::string TopName() {
        BaseWindows* top = UIMgr::instance().Top();
        return top ? std::string(top->ClassName()) : std::string();
    }

    static int32_t GuideStep() {
        const GuideConfig* c = GuideManager::instance().guideConfig;
        return c ? c->guideId : 0;
    }

    fs::path dataDir_;
    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(SceneStartWiring, PurchasesAreGrantedThroughTheGameOneFrameAfterTheStoreReportsThem) {
    ASSERT_TRUE(Boot());
    std::shared_ptr<IAP> iap = SdkManager::instance().iap;
    ASSERT_TRUE(iap && iap->_inited);
    int64_t reportedIn = -1;
    iap->BuyProductSuccessfulEvent.Add(
        [&](const std::string&) { reportedIn = engine::Time::frameCount(); });
    auto presenter = engine::DesktopPlatform::Headless();

    struct Case {
        const char* what;
        const char* id;
        std::function<void()> setUp;           // may be empty
        std::function<void(Grants&)> expected; // applied to the record before the purchase
    };
    const auto role = [](int32_t id) { return static_cast<size_t>(id % 100 - 1); };
    const Case cases[] = {
        {"a role unlock",
         "role10",
         {},
         [&](Grants& g) {
             g.value[role(110)] += 1;
             g.redDotId = std::max(g.redDotId, 9);
         }},
        {"the double model of a role sold in the store",
         "doublerole9",
         {},
         [&](Grants& g) { g.value2[role(109)] = 0; }},
        {"the double model of a role unlocked by ads: the purchase kind does not match",
         "doublerole3",
         {},
         [](Grants&) {}},
        {"the double model of a role the configuration sells", "doublerole3",
         [] { GameConfig::role.at("103").doubleUnlockType = 3; },
         [&](Grants& g) { g.value2[role(103)] = 0; }},
        {"a gift pack: sons, coins and stun charges",
         "starter_pack",
         {},
         [](Grants& g) {
             g.sonsCount += 5000;
             g.coin += 300;
             g.flashCount += 3;
             g.owned.emplace_back("starter_pack");
         }},
        {"the same gift pack again pays nothing", "starter_pack", {}, [](Grants&) {}},
        {"a coin pack pays twice its coins the first time",
         "coin_pack_1",
         {},
         [](Grants& g) {
             g.coin += 2 * 120;
             g.owned.emplace_back("coin_pack_1");
         }},
        {"and its coins once after that", "coin_pack_1", {}, [](Grants& g) { g.coin += 120; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The library accepts one purchase request every three seconds.
        for (int i = 0; i < 400 && engine::Time::time() - iap->lastShowTime < IAP::MinBuyGap; ++i) {
            Frame();
        }
        if (c.setUp) {
            c.setUp();
        }
        const Grants before = Grants::Take();
        Grants expected = before;
        c.expected(expected);
        reportedIn = -1;
        presenter->QueueStoreConfirm(true);
        SdkManager::instance().BuyProduct(c.id);
        for (int i = 0; i < 60 && reportedIn < 0; ++i) {
            Frame();
        }
        ASSERT_GE(reportedIn, 0) << "the store never reported " << c.id;
        EXPECT_EQ(Grants::Take(), before) << "granted in the frame that reported it";
        Frame();
        EXPECT_EQ(Grants::Take(), expected);
    }
}

TEST_F(SceneStartWiring, TheAchievementTrackerFollowsGameOperationsFromTheSceneStartOnce) {
    ASSERT_TRUE(Boot());
    GameMgr& mgr = GameMgr::instance();
    auto& lists = *Player().achieveStates;
    const auto list = [&](AchieveType t) -> std::vector<int32_t> {
        return lists[static_cast<size_t>(t)].value_or(std::vector<int32_t>{});
    };
    // The tracker's start laid out the lists of the equal-match achievements.
    const size_t roleStages = GameConfig::achieveTable.at("4").counts.size();
    ASSERT_GT(roleStages, 2u);
    EXPECT_EQ(list(AchieveType::UnlockGirl), std::vector<int32_t>(roleStages, -1));
    EXPECT_TRUE(list(AchieveType::ClickHouseCount).empty());

    const int64_t firstTapStage = GameConfig::achieveTable.at("3").counts.at(0);
    for (int64_t i = 0; i < firstTapStage; ++i) {
        mgr.ClickHouse();
    }
    EXPECT_EQ(list(AchieveType::ClickHouseCount), std::vector<int32_t>{0});

    // Role 102 unlocked and teased once: its stage is marked, and counted once.
    mgr.AddTeaseValue(102, 1);
    mgr.AddTeaseValue(102, 1);
    ASSERT_EQ(list(AchieveType::UnlockGirl).size(), roleStages);
    EXPECT_EQ(list(AchieveType::UnlockGirl)[1], 0);
    int32_t reached = 0;
    for (const auto& l : lists) {
        if (l) {
            reached += static_cast<int32_t>(std::count(l->begin(), l->end(), 0));
        }
    }
    EXPECT_EQ(mgr.achieveRedCount(), reached) << "one tracker, subscribed once";
}

TEST_F(SceneStartWiring, AFreshBootStartsGuideOneAndASaveAfterAStepCarriesTheRewrittenStep) {
    struct Case {
        const char* what;
        bool isShield;
        int32_t savedStep;
    };
    const Case cases[] = {{"restricted mode off", false, 5}, {"restricted mode on", true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGameProcess();
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        ASSERT_TRUE(Boot(c.isShield));
        ASSERT_EQ(GameConfig::globalConfig.isShield, c.isShield);
        GuideManager& guide = GuideManager::instance();
        EXPECT_EQ(guide.currentGuideId, 1);
        EXPECT_EQ(GuideStep(), 1001);
        EXPECT_TRUE(guide.isGuiding);
        EXPECT_EQ(Player().currentGuidId, 1);
        EXPECT_EQ(Player().currentGuideLevel, 1);
        // The guide panel stands outside the window stack: the town stays the top window, and
        // a tip still reaches the player.
        EXPECT_EQ(TopName(), "SpawnPanel");
        GameMgr::instance().PayToResetSkill(1, {}); // no coins: "coinNotEnough"
        EXPECT_EQ(TopName(), "TextTipDialog");

        // The first step ends with a tap on the guide's overlay; the second follows at once.
        guide.GuideOverTrigger(GuideOverEventEnum::Click, 1);
        EXPECT_EQ(GuideStep(), 1002);
        EXPECT_EQ(guide.currentGuideLevel, 2);

        // Going to the background saves the archive.
        engine::SceneManager::NotifyPause(true);
        const std::string bytes = ReadFile(ArchiveMgr::ArchivePath());
        ArchiveReadResult saved = ArchiveCodec::Read(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_TRUE(saved.data && saved.data->playerVo) << saved.error;
        EXPECT_EQ(saved.data->playerVo->currentGuidId, 1);
        EXPECT_EQ(saved.data->playerVo->currentGuideLevel, c.savedStep);
        engine::SceneManager::NotifyPause(false);

        // The next start resumes guide 1 at the rewritten step.
        ResetGameProcess();
        ASSERT_TRUE(Boot(c.isShield));
        EXPECT_EQ(GuideManager::instance().currentGuideId, 1);
        EXPECT_EQ(GuideStep(), 1000 + c.savedStep);
        EXPECT_EQ(TopName(), "SpawnPanel");
    }
}

TEST_F(SceneStartWiring, ConfiguredTextsFollowThePlayersLanguage) {
    LoadingPanel::forcedLanguage = "Russian";
    ASSERT_TRUE(Boot());
    const GuideConfig& step = GameConfig::guideTable.at("1001");
    ASSERT_NE(step.describe_ru, step.describe_ja);
    EXPECT_EQ(ConfigText::CurrentLanguage(), LanguageType::Russian);
    EXPECT_EQ(step.GetDescribe(), step.describe_ru);
    GameMgr::instance().SetLanguage(LanguageType::Japanese);
    EXPECT_EQ(ConfigText::CurrentLanguage(), LanguageType::Japanese);
    EXPECT_EQ(step.GetDescribe(), step.describe_ja);
}

} // namespace
