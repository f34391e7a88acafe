// A late-game player through the real program: the largest counts the archive holds and a friend
// whose multiplier makes the production speed infinite. The main panel shows a sane rank, the son,
// coin and speed counters fit their boxes (the coins stay clear of their plus button), in four
// languages; production runs into the largest son count and stops there, and the archive read back
// holds it.
#include "ScenarioSupport.h"
#include "engine/base/Paths.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameData.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/girl.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace fs = std::filesystem;

namespace {

int RunProgram(const fs::path& data, const char* lang, const std::string& script,
               const std::string& log) {
    return scenario::RunProgram(data, script, log,
                                {.language = lang, .seed = 3, .timeoutSeconds = 180});
}

using scenario::Read;

class LateGame : public ::testing::TestWithParam<const char*> {};

TEST_P(LateGame, AnInfiniteSpeedShowsASaneRankAndCountersThatFit) {
    const fs::path data = fs::path(SCENARIO_OUT_DIR) / (std::string("late_game_") + GetParam());
    fs::remove_all(data);
    fs::create_directories(data);
    ASSERT_EQ(RunProgram(data, GetParam(), "roles_boot.json", "boot_log.txt"), 0);

    constexpr int64_t kMaxSons = std::numeric_limits<int64_t>::max();
    constexpr int32_t kMaxCoins = std::numeric_limits<int32_t>::max();
    {
        auto d = Read(data);
        ASSERT_TRUE(d);
        PlayerVo& p = *d->playerVo;
        p.sonsCount = kMaxSons - 1000; // production fills the rest at once
        p.coin = kMaxCoins;
        p.currentGuidId = 0;
        p.finishGuideIds = std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        p.levelRewardSpeed = std::numeric_limits<float>::max();
        for (auto& g : *p.girls) {
            g->value = 900;
            g->speedMul = std::numeric_limits<float>::max(); // the product overflows to infinity
        }
        d->levelVo->currentLevel = 45;
        engine::Paths::SetDataDir(data);
        ArchiveMgr::ResetForTests();
        ArchiveMgr::instance().SetGameData(std::move(d));
        ASSERT_TRUE(ArchiveMgr::instance().SaveGame());
        ArchiveMgr::ResetForTests();
    }

    ASSERT_EQ(RunProgram(data, GetParam(), "late_game.json", "run_log.txt"), 0)
        << "see " << (data / "run_log.txt");
    for (const char* shot : {"1_main_panel.png", "2_later.png", "3_buy_coins.png"}) {
        EXPECT_TRUE(fs::exists(data / "screenshots" / shot)) << shot;
    }
    // The interface reported nothing that overflowed and no conversion out of range (the
    // sanitizers stop the program on one).
    const auto after = Read(data);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->playerVo->sonsCount, kMaxSons) << "production stops at the largest count";
    EXPECT_EQ(after->playerVo->coin, kMaxCoins);
}

INSTANTIATE_TEST_SUITE_P(Languages, LateGame,
                         ::testing::Values("English", "Chinese", "Russian", "Portuguese"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
