// Achievements driven by play with the shipped configuration: the first session's taps, level,
// tease and boss reach their first stages, the badge counts them, and receiving pays.
#include "game/achieve/AchieveType.h"
#include "game/core/PlayerVo.h"
#include "tests/game/progression/ProgressionHarness.h"

#include <gtest/gtest.h>

namespace {

using H = ProgressionHarness;

std::vector<int32_t> StatesOf(const H& h, AchieveType type) {
    const auto& list = (*h.player().achieveStates)[static_cast<size_t>(type)];
    return list ? *list : std::vector<int32_t>{};
}

int32_t Unreceived(const H& h) {
    int32_t n = 0;
    for (const auto& list : *h.player().achieveStates) {
        for (const int32_t s : list.value_or(std::vector<int32_t>{})) {
            n += s == 0 ? 1 : 0;
        }
    }
    return n;
}

TEST(AchievementPlay, TheFirstSessionReachesTheFirstStages) {
    H h;
    ASSERT_TRUE(h.PlayGuide1ToEnd());
    using S = std::vector<int32_t>;
    EXPECT_EQ(StatesOf(h, AchieveType::LevelPassCount), (S{0})); // level 1 conquered
    EXPECT_EQ(StatesOf(h, AchieveType::KillBoss), (S{0}));       // the tutorial boss
    EXPECT_EQ(StatesOf(h, AchieveType::SonSumCount), (S{}));     // 1000 sons not yet
    EXPECT_EQ(StatesOf(h, AchieveType::ClickHouseCount), (S{})); // 100 taps not yet
    EXPECT_EQ(StatesOf(h, AchieveType::UnlockGirl).at(0), 0);    // role 101 teased once
    EXPECT_EQ(StatesOf(h, AchieveType::UnlockGirl).at(1), -1);
    EXPECT_EQ(StatesOf(h, AchieveType::OneSecondAttackCount).at(0), 0);
    EXPECT_EQ(h.mgr().achieveRedCount(), Unreceived(h));
    EXPECT_GE(h.mgr().achieveRedCount(), 5);

    // 85 more taps make 100: the tap stage is reached, and its coins can be received.
    h.Run({H::Tap(85)});
    EXPECT_EQ(StatesOf(h, AchieveType::ClickHouseCount), (S{0}));
    const int32_t coins = h.player().coin;
    const int32_t badge = h.mgr().achieveRedCount();
    h.mgr().ReceiveAchieve(3, 0, false);
    EXPECT_EQ(h.player().coin, coins + 20);
    EXPECT_EQ(h.mgr().achieveRedCount(), badge - 1);
    EXPECT_TRUE(h.Raised("ReceiveAchieve3/0"));

    // The badge is rebuilt from the archive at the next start.
    h.Restart();
    EXPECT_EQ(h.mgr().achieveRedCount(), Unreceived(h));
    EXPECT_EQ(StatesOf(h, AchieveType::ClickHouseCount), (S{1}));
}

TEST(AchievementPlay, BossesComeOnTheirTimerOnceGuideOneIsOver) {
    H h;
    ASSERT_TRUE(h.PlayGuide1ToEnd());
    const int32_t created = h.player().bossCount;
    // The first run-out after start only starts the timer; the next one brings a boss, which
    // takes its share of the sons every strike.
    h.Run({H::Frames(2 * 241, 1.0f)});
    EXPECT_EQ(h.player().bossCount, created + 1);
    EXPECT_EQ(h.mgr().liveBossCount, 1);
    Boss& boss = *h.player().recentBoss->back();
    h.player().sonsCount = 1'000'000;
    EXPECT_EQ(h.mgr().BossAttackSon(boss), 10'000);
    ASSERT_TRUE(h.KillBoss());
    EXPECT_EQ(h.player().killBossCount, 2);
    EXPECT_EQ(StatesOf(h, AchieveType::KillBoss), (std::vector<int32_t>{0})); // next stage: 5
}

} // namespace
