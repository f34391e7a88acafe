// The town in the real program, run headless with scripts as a player would play it, from an
// archive in which the first guide is over: followers walk, a boss arrives when the boss interval
// has run out twice, comes back at the next start and hunts (sons fall by its strikes every two
// seconds), is tapped down for coins, and ten sons buy a flash that strikes the next boss. Each
// run ends by quitting, which saves; the archive is checked between runs and the screenshots are
// kept under the build tree. The runs whose checks count strikes against the clock step in frames,
// not waits: a wait also lets the platform stand-ins' wall-clock answers land, which adds frames
// of game time the strike counts would see.
#include "ScenarioSupport.h"
#include "game/core/ArchiveCodec.h"
#include "game/core/Boss.h"
#include "game/core/GameData.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TownScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest may run them side by side.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        data_ = fs::path(SCENARIO_OUT_DIR) / ("town_" + name);
        fs::remove_all(data_);
        fs::create_directories(data_);
    }

    // Runs the program with a script; false when it did not end by itself with success.
    bool Run(const std::string& script, const std::string& lang, const char* dt = "0.0333333") {
        return scenario::RunProgram(
                   data_, script, script + "." + lang + ".log",
                   {.language = lang, .seed = 3, .timeoutSeconds = 300, .fixedDt = dt}) == 0;
    }

    std::unique_ptr<GameData> Load() {
        std::ifstream in(data_ / "gamesave.save", std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        ArchiveReadResult read = ArchiveCodec::Read(bytes);
        EXPECT_NE(read.data, nullptr) << read.error;
        return std::move(read.data);
    }
    void Save(const GameData& data) {
        std::vector<uint8_t> bytes;
        ArchiveCodec::Write(data, bytes, ArchiveCodec::Floats::Finite);
        std::ofstream out(data_ / "gamesave.save", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    bool Shot(const char* name) { return fs::exists(data_ / "screenshots" / name); }

    // A fresh archive written by the game itself (five seconds of a first start, then quit).
    std::unique_ptr<GameData> FreshArchive() {
        std::ofstream(data_ / "start.json")
            << R"([{"wait": 2.0}, {"tap": "Canvas/Privacylog/Panel/Ga1"}, {"wait": 3.0}, {"quit": true}])";
        const std::string command = "timeout 120 \"" + std::string(GAME_PROGRAM) +
                                    "\" --headless --fixed-dt 0.0333333 --seed 3 --data-dir \"" +
                                    data_.string() + "\" --script \"" +
                                    (data_ / "start.json").string() + "\" > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return Load();
    }
    // The program's output of a run: script failures (a tap on nothing, a bad step) show there.
    std::string RunLog(const std::string& script, const std::string& lang) {
        std::ifstream in(data_ / (script + "." + lang + ".log"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path data_;
};

TEST_F(TownScenario, FollowersWalkABossArrivesHuntsIsTappedDownAndAFlashStrikes) {
    // A fresh archive from the game itself, then a player past the first guide with 1000 sons.
    std::unique_ptr<GameData> data = FreshArchive();
    ASSERT_NE(data, nullptr);
    data->playerVo->finishGuideIds = std::vector<int32_t>{1, 2, 3, 4, 5, 6};
    data->playerVo->currentGuidId = 0;
    data->playerVo->sonsCount = 1000;
    data->playerVo->coin = 0;
    data->levelVo->currentLevel = 1;
    const int32_t tapGain = data->playerVo->clickAddCount;
    Save(*data);

    // 1. Followers walk; the boss interval (240 s) runs out twice: the first time only starts
    //    the timer, the second brings a boss, which strikes every two seconds.
    ASSERT_TRUE(Run("town_boss_arrives.json", "English", "0.5"));
    data = Load();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->playerVo->recentBoss.has_value());
    ASSERT_EQ(data->playerVo->recentBoss->size(), 1u);
    ASSERT_EQ(data->playerVo->bossCount, 1);
    Boss boss = *data->playerVo->recentBoss->front();
    EXPECT_LE(boss.time, 0) << "alive when the game closed";
    EXPECT_EQ(boss.maxHp, 15.0f);
    EXPECT_EQ(boss.hp, 15.0f);
    // It came at the second run-out (about 480 s into the run, which ends at 488.5 s), not at
    // the first (240 s, which would have made over a hundred strikes by the end).
    EXPECT_GE(boss.attTimes, 2);
    EXPECT_LE(boss.attTimes, 5);
    EXPECT_GT(boss.count, 0);
    EXPECT_EQ(data->playerVo->sonsCount, 1000 + tapGain - boss.count);
    for (const char* shot :
         {"town_1_followers.png", "town_2_before_the_boss.png", "town_3_boss_arrived.png"}) {
        EXPECT_TRUE(Shot(shot)) << shot;
    }

    // 2. The next start brings the boss back; it hunts, and sons fall every two seconds.
    const int64_t sonsBefore = data->playerVo->sonsCount;
    ASSERT_TRUE(Run("town_hunt.json", "Chinese"));
    data = Load();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->playerVo->recentBoss->size(), 1u);
    const Boss& hunting = *data->playerVo->recentBoss->front();
    EXPECT_LE(hunting.time, 0);
    // The run lasts 26.2 seconds of game clock; the boss comes back when the town is set up,
    // two to six seconds after the start (the loading screen, then the crowd walking in), and
    // strikes every two seconds from then on.
    const int32_t strikes = hunting.attTimes - boss.attTimes;
    EXPECT_GE(strikes, 10);
    EXPECT_LE(strikes, 12);
    // Each strike takes one hundredth of the sons of that moment (the town makes none: its
    // production speed is 0), so the sons left tell the strikes one by one.
    int64_t expected = sonsBefore;
    for (int32_t k = 0; k < strikes; ++k) {
        expected -= static_cast<int64_t>(static_cast<float>(expected) * 0.01f);
    }
    EXPECT_EQ(data->playerVo->sonsCount, expected);
    EXPECT_EQ(hunting.count - boss.count, sonsBefore - expected);
    for (const char* shot : {"town_4_boss_hunting.png", "town_4_strike_4.png", "town_4_falls_1.png",
                             "town_4_falls_8.png"}) {
        EXPECT_TRUE(Shot(shot)) << shot;
    }

    // 3. Fifteen taps bring its 15 hit points down; its coins fly to the counter.
    ASSERT_TRUE(Run("town_tap_down.json", "Japanese"));
    data = Load();
    ASSERT_NE(data, nullptr);
    const Boss& down = *data->playerVo->recentBoss->front();
    EXPECT_EQ(down.hp, 0.0f);
    EXPECT_GT(down.time, 0) << "its death is stamped";
    EXPECT_EQ(data->playerVo->killBossCount, 1);
    EXPECT_GE(data->playerVo->coin, 8) << "a boss of the first levels pays 8 to 15 coins";
    EXPECT_LE(data->playerVo->coin, 15);
    for (const char* shot :
         {"town_5_boss_hurt.png", "town_6_boss_down.png", "town_7_reward_flies.png"}) {
        EXPECT_TRUE(Shot(shot)) << shot;
    }

    // 4. With ten sons and another living boss: the stun-gun dialog (closed once by the back
    //    button) sells one flash for the ten sons, and the flash strikes the boss at once.
    const int32_t coins = data->playerVo->coin;
    data->playerVo->sonsCount = 10;
    data->playerVo->flashCount = 0;
    data->playerVo->flashMaxCount = 1;
    auto next = std::make_unique<Boss>();
    next->id = 3;
    next->hp = next->maxHp = 15.0f;
    next->dieWay = -1;
    data->playerVo->recentBoss->push_back(std::move(next));
    data->playerVo->bossCount = 2;
    Save(*data);
    ASSERT_TRUE(Run("town_flash.json", "Russian"));
    data = Load();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->playerVo->sonsCount, 0) << "the flash cost the ten sons";
    EXPECT_EQ(data->playerVo->flashCount, 0) << "and was fired";
    const Boss& zapped = *data->playerVo->recentBoss->back();
    EXPECT_EQ(zapped.hp, 0.0f);
    EXPECT_GT(zapped.time, 0);
    EXPECT_EQ(data->playerVo->killBossCount, 2);
    EXPECT_GT(data->playerVo->coin, coins);
    for (const char* shot : {"town_8_stungun_dialog.png", "town_9_dialog_closed.png",
                             "town_10_flash_strikes.png", "town_11_after_the_flash.png"}) {
        EXPECT_TRUE(Shot(shot)) << shot;
    }
}

TEST_F(TownScenario, EveryControlOfTheSpawnPanelAnswersATap) {
    // A player past the first guide at level 12, so the first two gift packs have their buttons,
    // with five sons: too few for a flash.
    std::unique_ptr<GameData> data = FreshArchive();
    ASSERT_NE(data, nullptr);
    data->playerVo->finishGuideIds = std::vector<int32_t>{1, 2, 3, 4, 5, 6};
    data->playerVo->currentGuidId = 0;
    data->playerVo->sonsCount = 5;
    data->playerVo->coin = 0;
    data->playerVo->flashCount = 0;
    data->playerVo->flashMaxCount = 1;
    data->playerVo->clickHouseCount = 0;
    data->levelVo->currentLevel = 12;
    const int32_t tapGain = data->playerVo->clickAddCount;
    Save(*data);

    // The town button is tapped once in the open town, once after the stun-gun dialog was closed
    // by its close button, once after it was closed by the back button (Escape), once while the
    // gift dialog covers the town (the dialog takes it) and once after the pack was bought; so
    // four taps count exactly when every dialog opened and closed as it should.
    ASSERT_TRUE(Run("town_controls.json", "Portuguese"));
    const std::string log = RunLog("town_controls.json", "Portuguese");
    EXPECT_EQ(log.find("nothing to tap"), std::string::npos) << log;
    data = Load();
    ASSERT_NE(data, nullptr);
    const PlayerVo& p = *data->playerVo;
    EXPECT_EQ(p.clickHouseCount, 4);
    EXPECT_EQ(p.flashCount, 3) << "no flash bought with five sons; the pack's three arrived";
    ASSERT_TRUE(p.alreadyOwnerProducts.has_value());
    EXPECT_NE(std::find(p.alreadyOwnerProducts->begin(), p.alreadyOwnerProducts->end(),
                        std::optional<std::string>("starter_pack")),
              p.alreadyOwnerProducts->end());
    EXPECT_EQ(p.coin, 300) << "the starter pack's coins";
    EXPECT_EQ(p.sonsCount, 5 + 4 * tapGain + 5000) << "the taps' sons and the pack's people";
    for (const char* shot :
         {"town_12_gift_buttons.png", "town_13_too_few_sons.png", "town_14_gift_dialog.png",
          "town_15_store_sheet.png", "town_16_pack_bought.png"}) {
        EXPECT_TRUE(Shot(shot)) << shot;
    }
}

} // namespace
