// The achievement tracker and its rewards: progressive and equal-match stages, the red-dot
// count, the three receives of a coin stage, bonus stages, what each counter listens to, and the
// tutorial reports it makes.
#include "game/achieve/AchievementSystem.h"
#include "game/core/LevelVo.h"
#include "tests/game/progression/RulesFixture.h"

#include <functional>

namespace {

// Checks the achievement tracker from outside: a test calls GameMgr or raises one of its events,
// then reads the player's stage lists, the red count and the event names that the fixture
// recorded. Init must run before those calls, as it creates the lists they fill. A progressive
// list starts empty and grows by one entry for a reached stage, while an equal-match list holds -1
// for each stage not reached. In both, 0 means reached but unreceived. Receiving then moves a coin
// stage through 1 and 3 to 2, and a bonus stage straight to 2.
class Achieve : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // Default table: thresholds 10, 20 and 30, paid in coins (reward type 0). The loop must
        // run first, because the two calls after it replace entries 4 and 5 under the same keys.
        for (int32_t id = 1; id <= 11; ++id) {
            AddAchieve(id, {10, 20, 30}, 0, {5.0f, 6.0f, 7.0f});
        }
        AddAchieve(4, {101, 102, 103}, 0, {1.0f, 2.0f, 3.0f}); // UnlockGirl: role ids
        AddAchieve(5, {3001, 3002}, 1, {0.1f, 0.2f});          // GrilAllItem: item ids
    }
    void TearDown() override {
        GameMgr::ResetForTests(); // before the tracker goes
        RulesTest::TearDown();
    }

    // Writes under the id as a string key, so calling it again for an id replaces every field set
    // here. Tests use this to swap in other stages midway.
    static AchieveConfigs& AddAchieve(int32_t id, std::vector<int64_t> counts, int32_t rewardType,
                                      std::vector<float> rewards) {
        AchieveConfigs& a = GameConfig::achieveTable[std::to_string(id)];
        a.id = id;
        a.counts = std::move(counts);
        a.rewardType = rewardType;
        a.rewardCounts = std::move(rewards);
        return a;
    }
    // Returns the live list, so a test can also write states through it. The slot must already
    // hold a list, which is why callers run Init first. Slots count from zero and ids from one:
    // achievement 4 is slot 3.
    std::vector<int32_t>& StatesOf(AchieveType type) {
        return *(*player().achieveStates)[static_cast<size_t>(type)];
    }
    int32_t Red() const { return mgr().achieveRedCount(); }

    AchievementSystem tracker;
};

using States = std::vector<int32_t>;

TEST_F(Achieve, InitCreatesTheListsAndCountsReachedStages) {
    auto& lists = *player().achieveStates;
    lists[1] = States{0, 1, 0}; // two reached, unreceived
    lists[4] = States{-1};      // an old equal-match list, shorter than its stages
    tracker.Init();
    // Only the two zeros of {0, 1, 0} count. The 1 is already received, and the -1 entries that
    // Init adds are not reached.
    EXPECT_EQ(Red(), 2);
    EXPECT_EQ(StatesOf(AchieveType::UnlockGirl), (States{-1, -1, -1}));
    EXPECT_EQ(StatesOf(AchieveType::GrilAllItem), (States{-1, -1}));
    EXPECT_TRUE(StatesOf(AchieveType::KillBoss).empty());
}

TEST_F(Achieve, ProgressiveStagesAreReachedOnceAndStay) {
    tracker.Init();
    rules.Take();
    // Adds just the difference, so the total lands on 35 whatever count the base fixture started
    // with.
    mgr().AddSon(35 - player().sonsCount); // past all three thresholds at once
    EXPECT_EQ(StatesOf(AchieveType::SonSumCount), (States{0, 0, 0}));
    EXPECT_EQ(Red(), 3);
    // Pins the count so the dip is exact: 35 - 30 = 5, under the first threshold of 10, then back
    // to 35 across all three.
    player().sonsCount = 35;
    mgr().SubSon(30); // below the thresholds again: the stages stay reached
    mgr().AddSon(30);
    EXPECT_EQ(StatesOf(AchieveType::SonSumCount), (States{0, 0, 0}));
    EXPECT_EQ(Red(), 3);
}

TEST_F(Achieve, EqualMatchMarksOnlyTheMatchingStage) {
    tracker.Init();
    ConfigureAllRoles();
    mgr().AddTeaseValue(102, 1); // -1 -> 0: no stage
    EXPECT_EQ(StatesOf(AchieveType::UnlockGirl), (States{-1, -1, -1}));
    mgr().AddTeaseValue(102, 1); // 0 -> 1: stage 1
    EXPECT_EQ(StatesOf(AchieveType::UnlockGirl), (States{-1, 0, -1}));
    // A further tease from 1 to 2 must not mark the stage again, so the red count below stays at
    // 1.
    mgr().AddTeaseValue(102, 1);
    EXPECT_EQ(StatesOf(AchieveType::UnlockGirl), (States{-1, 0, -1}));
    EXPECT_EQ(Red(), 1);
}

TEST_F(Achieve, TenthTeaseOfTheFirstRoleStartsGuideThreeAndUpdatesNothing) {
    tracker.Init();
    ConfigureAllRoles();
    // The stage value 10 equals the tease value reached below, so matching on the value instead of
    // the role id would show up as a 0 in the third place.
    AddAchieve(4, {110, 111, 10}, 0, {1.0f, 1.0f, 1.0f});
    (*player().achieveStates)[3] = States{-1, -1, -1};
    role(101).value = 9;
    mgr().AddTeaseValue(101, 1);
    EXPECT_EQ(guideLog.Take(), (Names{"Trigger:TeaseFiftyValue/3"}));
    EXPECT_EQ(StatesOf(AchieveType::UnlockGirl), (States{-1, -1, -1}));
}

TEST_F(Achieve, CoinStageIsReceivedFreeThenAfterAnAdThenAfterAShare) {
    tracker.Init();
    StatesOf(AchieveType::ClickHouseCount) = {0};
    // Writing the state by hand bypasses the tracker, so the count has to be set to match. The
    // first receive then lowers it from 1 to 0.
    mgr().SetAchieveRedCount(1);
    player().coin = 0;
    rules.Take();
    mgr().ReceiveAchieve(3, 0, false);
    EXPECT_EQ(player().coin, 5);
    EXPECT_EQ(StatesOf(AchieveType::ClickHouseCount), (States{1}));
    EXPECT_EQ(Red(), 0);
    EXPECT_EQ(rules.Take(), (Names{"RedAchieve", "Coin(fly)", "Receive3/0"}));
    mgr().ReceiveAchieve(3, 0, false); // received: only the ad step may follow
    EXPECT_TRUE(rules.Take().empty());
    // The states do not run in numeric order: 1 goes to 3 after the ad, and 3 goes to 2, the final
    // state. Each step pays the same 5 coins, 15 in all, and leaves the red count alone.
    mgr().ReceiveAchieve(3, 0, true);
    EXPECT_EQ(StatesOf(AchieveType::ClickHouseCount), (States{3}));
    mgr().ReceiveAchieve(3, 0, true);
    EXPECT_EQ(StatesOf(AchieveType::ClickHouseCount), (States{2}));
    EXPECT_EQ(player().coin, 15);
    EXPECT_EQ(Red(), 0);
    mgr().ReceiveAchieve(3, 0, true); // fully received
    EXPECT_EQ(player().coin, 15);
}

TEST_F(Achieve, BonusStagesGoStraightToReceived) {
    struct Case {
        int32_t rewardType;
        // A pointer to member lets one loop body check a different bonus field in each case.
        float PlayerVo::*field;
        const char* event;
    };
    const Case cases[] = {
        {1, &PlayerVo::achiveRewardSpeedMul, "Speed"},
        {2, &PlayerVo::rewardCritDamageMul, "CritMul"},
        {3, &PlayerVo::rewardAttackMul, "AttackMul"},
    };
    tracker.Init();
    for (const Case& c : cases) {
        // Replaces achievement 7 with a single stage of the case's reward type. The state and red
        // count are set again too, so no pass depends on the one before.
        AddAchieve(7, {1}, c.rewardType, {0.1f});
        StatesOf(AchieveType::LevelPassCount) = {0};
        mgr().SetAchieveRedCount(1);
        const float before = player().*c.field;
        rules.Take();
        mgr().ReceiveAchieve(7, 0, false);
        EXPECT_FLOAT_EQ(player().*c.field, before + 0.1f) << c.rewardType;
        EXPECT_EQ(StatesOf(AchieveType::LevelPassCount), (States{2}));
        EXPECT_EQ(Red(), 0);
        // Only the first and last events are pinned: the bonus's own event leads and the receive
        // report closes. What is raised between them is left open.
        const Names events = rules.Take();
        EXPECT_EQ(events.front(), c.event);
        EXPECT_EQ(events.back(), "Receive7/0");
    }
}

TEST_F(Achieve, UnreachedOrUnknownStagesGiveNothing) {
    tracker.Init();
    rules.Take();
    // Starting from zero makes any payment visible: stage 0 of achievement 2 would give 5 coins,
    // that of achievement 4 would give 1.
    player().coin = 0;
    mgr().ReceiveAchieve(4, 0, false);  // equal-match stage not reached (-1)
    mgr().ReceiveAchieve(2, 0, true);   // progressive stage not reached (no entry)
    mgr().ReceiveAchieve(12, 0, false); // no such achievement
    mgr().ReceiveAchieve(0, 0, false);
    EXPECT_EQ(player().coin, 0);
    EXPECT_EQ(StatesOf(AchieveType::UnlockGirl), (States{-1, -1, -1}));
    EXPECT_TRUE(rules.Take().empty());
}

TEST_F(Achieve, RedCountNeverGoesBelowZero) {
    mgr().SetAchieveRedCount(2);
    rules.Take();
    // A negative count is refused as a whole: the old 2 stays, a log line is written and no event
    // goes out.
    mgr().SetAchieveRedCount(-1);
    EXPECT_EQ(Red(), 2);
    EXPECT_TRUE(Logged("red dot is wrong"));
    EXPECT_TRUE(rules.Take().empty());
}

TEST_F(Achieve, EachCounterFollowsItsEvent) {
    tracker.Init();
    struct Case {
        AchieveType type;
        // Ten is exactly the first default threshold, so one stage is reached and the expected
        // list is {0}. The item case is the exception: it matches id 3002, the second of two
        // stages, giving {-1, 0}.
        std::function<void()> reach; // brings the counter to 10 and raises its event
    };
    const Case cases[] = {
        {AchieveType::SpawnSonSpeed, [this] { mgr().AddLeveRewardSpeed(10); }},
        {AchieveType::ClickHouseCount,
         [this] {
             player().clickHouseCount = 9;
             mgr().ClickHouse();
         }},
        {AchieveType::GrilAllItem,
         [this] { GameEventTestRaiser::Raise(mgr().events().ItemSellEvent, 1, 3002); }},
        {AchieveType::KillBoss,
         [this] {
             player().killBossCount = 9;
             // One hit point against a normal attack of 1: a single click kills the boss and takes
             // the kill count from 9 to 10.
             Boss b;
             b.hp = b.maxHp = 1.0f;
             GameConfig::bossConfig.normalAtt = 1;
             mgr().liveBossCount = 1;
             mgr().AttackBoss(BossAttackType::ClickAtt, b);
         }},
        {AchieveType::LevelPassCount,
         [this] {
             campaign().currentLevel = 10;
             GameEventTestRaiser::Raise(mgr().events().PassLevelEvent);
         }},
        {AchieveType::OneSecondAttackCount,
         [this] {
             player().secAttMaxTimes = 10;
             GameEventTestRaiser::Raise(mgr().events().SecMaxAttTimeUpdateEvent);
         }},
        {AchieveType::OneSecondCriticalCount,
         [this] {
             player().secCritMaxTimes = 10;
             GameEventTestRaiser::Raise(mgr().events().SecMaxCritTimeUpdateEvent);
         }},
        {AchieveType::TenSecondClickHouseCount,
         [this] {
             player().TenTapMaxTimes = 10;
             GameEventTestRaiser::Raise(mgr().events().TenMaxTapTimeUpdateEvent);
         }},
        {AchieveType::SonAttackMult,
         [this] {
             (*player().skillList)[1] = std::make_unique<SkillVo>();
             (*player().skillList)[1]->level = 10;
             // Slot 1 already has level 10 here, so the list staying empty shows that the event's
             // argument decides, not the stored level alone.
             GameEventTestRaiser::Raise(mgr().events().RefreshSkillEvent, 1); // not skill 2
             EXPECT_TRUE(StatesOf(AchieveType::SonAttackMult).empty());
             GameEventTestRaiser::Raise(mgr().events().RefreshSkillEvent, 2);
         }},
    };
    // All cases share one tracker and player. Each list is checked right after its own trigger,
    // before later cases run.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        c.reach();
        if (c.type == AchieveType::GrilAllItem) {
            EXPECT_EQ(StatesOf(c.type), (States{-1, 0}));
        } else {
            EXPECT_EQ(StatesOf(c.type), (States{0}));
        }
    }
}

TEST_F(Achieve, FifteenthAndThirtiethTapReportToTheTutorial) {
    tracker.Init();
    // Two taps from 13 give 14, which reports nothing, and then 15, which does.
    player().clickHouseCount = 13;
    mgr().ClickHouse();
    EXPECT_TRUE(guideLog.Take().empty());
    guide().SaveGuideId(1, 5);
    mgr().ClickHouse();
    // Guide 1 waits (it is current, not finished), so its trigger goes out.
    EXPECT_EQ(guideLog.Take(), (Names{"OverEvent:ClickBathRoom/1", "Trigger:ClickHouseFifteen/1",
                                      "OverEvent:ClickHouseFifteen/1"}));
    player().clickHouseCount = 29;
    mgr().ClickHouse();
    EXPECT_EQ(guideLog.Take(), (Names{"Trigger:ClickHouseThirtyteen/1"}));
}

} // namespace
