// The shop through the real program, started headless with scripts, one run per step so that
// the archive each run leaves behind can be read: a role item bought with sons and a stun
// battery refused for want of coins; a coin pack bought twice through the store sheet (twice its
// coins the first time) and a house item bought with them; an ad watched through the overlay for
// coins; and, started again with the quit stamp two hours back, the offline reward taken doubled
// by an ad; and the daily share with its picture, paid once a day. After each run the archive
// (`game archive dump`) and the analytics lines are checked; the screenshots are kept under the
// build tree.
#include "engine/base/Paths.h"
#include "engine/base/WallClock.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameData.h"
#include "game/core/ItemStateType.h"
#include "game/core/ItemVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"
#include "tests/support/GameProcessReset.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

class ShopScenario : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove_all(data_);
        fs::create_directories(data_);
    }
    void TearDown() override {
        ArchiveMgr::ResetForTests();
        ResetGameProcess();
    }

    // Runs the program with the script tests/scenarios/scripts/<name>.json (which taps the
    // overlay's buttons by name); false when the program did not end by itself or a step of
    // the script failed (a missing object to tap, say).
    // A real-time run lets the game clock follow the wall clock (never ahead of it), for rules
    // that measure real seconds.
    bool Run(const std::string& name, bool realTime = false) {
        return RunScript(name, fs::path(SCENARIO_SCRIPTS_DIR) / (name + ".json"), realTime);
    }
    bool RunSteps(const std::string& name, const Json& steps) {
        const fs::path script = data_ / (name + ".json");
        std::ofstream(script) << steps.dump(1);
        return RunScript(name, script);
    }
    bool RunScript(const std::string& name, const fs::path& script, bool realTime = false) {
        const std::string command = "timeout 120 \"" + std::string(GAME_PROGRAM) + "\" --headless" +
                                    (realTime ? "" : " --fixed-dt 0.0333333") +
                                    " --seed 3 --lang English" + " --data-dir \"" + data_.string() +
                                    "\" --script \"" + script.string() + "\" > \"" +
                                    (data_ / (name + ".log")).string() + "\" 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream log(data_ / (name + ".log"));
        for (std::string line; std::getline(log, line);) {
            if (line.starts_with("error: script: ")) {
                ADD_FAILURE() << name << ": " << line;
                return false;
            }
        }
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // The archive as the game's own dump prints it.
    Json Archive() {
        const fs::path out = data_ / "dump.json";
        const std::string command = "\"" + std::string(GAME_PROGRAM) + "\" archive dump \"" +
                                    (data_ / "gamesave.save").string() + "\" > \"" + out.string() +
                                    "\"";
        EXPECT_EQ(std::system(command.c_str()), 0);
        std::ifstream in(out);
        return Json::parse(in, nullptr, false);
    }

    // Analytics events recorded since the last call.
    std::vector<std::string> NewEvents() {
        std::vector<std::string> names;
        std::ifstream in(data_ / "analytics.jsonl");
        size_t line = 0;
        for (std::string text; std::getline(in, text); ++line) {
            if (line >= eventsSeen_) {
                names.push_back(Json::parse(text).at("event").get<std::string>());
            }
        }
        eventsSeen_ = line;
        return names;
    }

    // Changes the archive through the game's own reader and writer.
    void Patch(const std::function<void(PlayerVo&)>& change) {
        engine::Paths::SetDataDir(data_);
        ArchiveMgr::ResetForTests();
        ArchiveMgr::instance().LoadGame();
        GameData* game = ArchiveMgr::instance().gameData();
        ASSERT_NE(game, nullptr);
        change(*game->playerVo);
        ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
        ArchiveMgr::ResetForTests();
    }

    static void SetItem(PlayerVo& p, int32_t id, ItemStateType state) {
        auto& entry = (*p.itemVoDict)[id];
        if (!entry) {
            entry = std::make_unique<ItemVo>();
            entry->id = id;
        }
        entry->state = state;
    }

    static int State(const Json& archive, int id) {
        for (const auto& entry : archive["playerVo"]["itemVoDict"]) {
            if (entry["value"]["id"] == id) {
                return entry["value"]["state"].get<int>();
            }
        }
        return -1;
    }

    static size_t Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<size_t>(std::count(names.begin(), names.end(), name));
    }

    bool Shot(const std::string& name) { return fs::exists(data_ / "screenshots" / name); }

    const fs::path data_ = fs::path(SCENARIO_OUT_DIR) / "shop_scenario";
    size_t eventsSeen_ = 0;
};

TEST_F(ShopScenario, BuysWithSonsAndCoinsBuysCoinPacksWatchesAnAdTakesTheOfflineRewardAndShares) {
    // A first start makes the archive; the player then has the tutorial behind them, 5 sons a
    // second of production (no role yet, so no item changes it), the first cheer item of the
    // first role and the second house ready to buy.
    ASSERT_TRUE(RunSteps(
        "0_first",
        Json::parse(
            R"([{"wait": 2.0}, {"tap": "Canvas/Privacylog/Panel/Ga1"}, {"wait": 3.0}, {"quit": true}])")));
    ASSERT_TRUE(fs::exists(data_ / "gamesave.save"));
    Patch([](PlayerVo& p) {
        p.finishGuideIds = std::vector<int32_t>{1, 2, 3, 4, 5, 6};
        p.currentGuidId = 0;
        p.currentGuideLevel = 0;
        p.sonsCount = 5000;
        p.coin = 0;
        p.levelRewardSpeed = 5.0f;
        for (int32_t id = 3001; id <= 3005; ++id) {
            SetItem(p, id, ItemStateType::Lock);
        }
        SetItem(p, 3001, ItemStateType::UnLock);
        SetItem(p, 1002, ItemStateType::UnLock);
    });
    Json before = Archive();
    ASSERT_FALSE(before.is_discarded());
    NewEvents();

    // 1. The shop: the stun battery costs coins the player does not have; the first cheer item
    // costs sons.
    ASSERT_TRUE(Run("shop_1_items"));
    Json after = Archive();
    EXPECT_EQ(State(after, 3001), static_cast<int>(ItemStateType::Sell));
    EXPECT_EQ(State(after, 2001), static_cast<int>(ItemStateType::UnLock)) << "not bought";
    EXPECT_EQ(after["playerVo"]["coin"], 0);
    // 420 sons paid; production added some meanwhile.
    const int64_t sons1 = after["playerVo"]["sonsCount"].get<int64_t>();
    EXPECT_LT(sons1, 5000 - 420 + 5 * 60);
    EXPECT_GE(sons1, 5000 - 420);
    EXPECT_FLOAT_EQ(after["playerVo"]["girls"][0]["speedMul"].get<float>(), 1.5f);
    auto events = NewEvents();
    EXPECT_EQ(Count(events, "purchase"), 0u) << "shop items are no store purchases";
    for (const char* shot :
         {"1_shop.png", "1a_skill_tip.png", "1b_houses_and_gear.png", "2_battery_confirm.png",
          "3_battery_refused.png", "4_cheer_item_confirm.png", "5_cheer_item_bought.png"}) {
        EXPECT_TRUE(Shot(shot)) << shot;
    }

    // 2. The coin shop: the first pack twice through the store sheet, then a house item paid
    // with the coins.
    ASSERT_TRUE(Run("shop_2_coins"));
    after = Archive();
    EXPECT_EQ(after["playerVo"]["coin"], 2 * 120 + 120 - 40);
    EXPECT_EQ(after["playerVo"]["alreadyOwnerProducts"], Json::array({"coin_pack_1"}));
    EXPECT_EQ(State(after, 1002), static_cast<int>(ItemStateType::Sell));
    EXPECT_EQ(after["playerVo"]["clickAddCount"], 2);
    events = NewEvents();
    EXPECT_EQ(Count(events, "buycoin_pack_1"), 2u);
    EXPECT_EQ(Count(events, "buy coin_pack_1 success"), 2u);
    EXPECT_EQ(Count(events, "purchase"), 2u);
    for (const char* shot : {"6_coin_shop.png", "7_store_sheet.png", "8_first_pack_doubled.png",
                             "9_second_pack.png", "10_house_bought.png"}) {
        EXPECT_TRUE(Shot(shot)) << shot;
    }

    // 3. An ad watched to the end for the ad offer's coins.
    const int coinsBefore = after["playerVo"]["coin"].get<int>();
    ASSERT_TRUE(Run("shop_3_ad"));
    after = Archive();
    EXPECT_EQ(after["playerVo"]["coin"], coinsBefore + 25);
    events = NewEvents();
    EXPECT_EQ(Count(events, "pull_reward_vedio"), 1u);
    EXPECT_EQ(Count(events, "complete_reward_vedio"), 1u);
    EXPECT_EQ(Count(events, "ad_awardAddCoin"), 1u);
    EXPECT_TRUE(Shot("11_ad.png"));
    EXPECT_TRUE(Shot("12_ad_coins.png"));

    // 4. Two hours away: the offline reward is offered at start and taken twice for an ad.
    Patch([](PlayerVo& p) {
        p.lastQuitTime = Utils::GetCurrentTimepByDateTime(engine::WallClock::UtcNow()) - 7200;
    });
    const int64_t sonsBefore = Archive()["playerVo"]["sonsCount"].get<int64_t>();
    ASSERT_TRUE(Run("shop_4_offline"));
    after = Archive();
    // One hour at 5 sons a second, doubled, besides what the run itself produced.
    const int64_t gained = after["playerVo"]["sonsCount"].get<int64_t>() - sonsBefore;
    EXPECT_GE(gained, 2 * 5 * 3600);
    EXPECT_LT(gained, 2 * 5 * 3600 + 5 * 60);
    events = NewEvents();
    EXPECT_EQ(Count(events, "ad_awardOfflineDoubleReward"), 1u);
    EXPECT_TRUE(Shot("13_offline_reward.png"));
    EXPECT_TRUE(Shot("14_offline_doubled.png"));

    // 5. The daily share from the shop: the dialog shows the two share pictures, the sheet
    // carries one of them as a PNG, the share pays once; a second share the same day is refused
    // with a tip, and the back key closes the dialog once the tip is gone.
    // Then double-up buys as many sons again for coins (60 at this count), and the production
    // boost is taken by an ad.
    const int64_t sonsBeforeShare = after["playerVo"]["sonsCount"].get<int64_t>();
    const int coinsBeforeShare = after["playerVo"]["coin"].get<int>();
    // The sheet must stay open six real seconds for the share to count.
    ASSERT_TRUE(Run("shop_5_share", true));
    after = Archive();
    // (sons + 20 000 shared + produced) doubled, and twice the output for the last seconds.
    const int64_t sonsAfter = after["playerVo"]["sonsCount"].get<int64_t>();
    EXPECT_GE(sonsAfter, 2 * (sonsBeforeShare + 20000));
    EXPECT_LT(sonsAfter, 2 * (sonsBeforeShare + 20000 + 5 * 60) + 10 * 60);
    EXPECT_EQ(after["playerVo"]["coin"], coinsBeforeShare - 60);
    events = NewEvents();
    EXPECT_EQ(Count(events, "share facebook success"), 1u);
    EXPECT_EQ(Count(events, "ad_awardAddSpawnSpeed"), 1u);
    std::ifstream picture(data_ / "shared" / "Image.png", std::ios::binary);
    std::string head(8, '\0');
    picture.read(head.data(), 8);
    EXPECT_EQ(head, std::string("\x89PNG\r\n\x1a\n", 8)) << "the share carries its picture";
    for (const char* shot :
         {"15_share_dialog.png", "16_share_sheet.png", "17_shared.png", "18_shared_once_a_day.png",
          "19_back_closed_the_dialogs.png", "20_double_up.png", "21_doubled.png", "22_boost.png",
          "23_boost_counting_down.png"}) {
        EXPECT_TRUE(Shot(shot)) << shot;
    }
}

} // namespace
