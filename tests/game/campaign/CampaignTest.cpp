// Attacks, critical hits, passing levels, level rewards and the per-second records.
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/shop/Buffs.h"
#include "tests/game/core/EconomyFixture.h"

namespace {

// Each test attacks with plain numbers: a tenth of the sons goes into an attack, criticals are off
// unless a test turns them on, and 50 levels exist with level 1 current. Tests that need a level
// to pass lower its needSonCount themselves.
class Campaign : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        GameConfig::globalConfig.killSonPercent = 0.1f;
        GameConfig::globalConfig.critRate = 0.0f;
        GameConfig::globalConfig.critDamage = 2.0f;
        AddLevels(50, 1'000'000);
        campaign().currentLevel = 1;
        EventReporter::Install(&reports);
    }

    // An attack-up buff of `value` in the list.
    void AddAttackUp(float value) {
        // Activate receives the address of this record, so it is a member of the fixture and not a
        // local that would end with this helper.
        attackUpConfig = AddSkillLevel(2, 1, {value}, 10.0f);
        mgr().AddBuff(std::make_unique<AttackUpBuff>())->Activate(&attackUpConfig);
    }

    SkillConfig attackUpConfig;
    RecordingReporter reports;
};

} // namespace

// The two attack bonuses add up before the critical factor multiplies: 100 * (1 + 0.5 + 1.0) =
// 250, then 250 * (2.0 + 0.5) = 625. Multiplying the bonuses with each other would give 300 and
// fail the second row.
TEST_F(Campaign, AttackCostsAShareAndDealsItRaisedByBonuses) {
    struct Case {
        const char* name;
        float rewardAttackMul;
        float attackUp; // 0: no buff
        float critRate;
        float rewardCritDamageMul;
        const char* event;
    };
    const Case cases[] = {
        {"plain", 0.0f, 0.0f, 0.0f, 0.0f, "Attack100"},
        {"bonus and buff", 0.5f, 1.0f, 0.0f, 0.0f, "Attack250+"},
        {"critical", 0.5f, 1.0f, 1.0f, 0.5f, "Attack625!+"},
        {"critical without buff", 0.0f, 0.0f, 1.0f, 0.0f, "Attack200!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The buff of the row before has to go first, or the third row would count the attack-up
        // twice.
        mgr().EndAllBuffs();
        player().sonsCount = 1000;
        player().rewardAttackMul = c.rewardAttackMul;
        player().rewardCritDamageMul = c.rewardCritDamageMul;
        GameConfig::globalConfig.critRate = c.critRate;
        campaign().currentLevelDamage = 0;
        if (c.attackUp > 0.0f) {
            AddAttackUp(c.attackUp);
        }
        // GetDamage is the cost in sons before any bonus, so it stays at a tenth of 1000 in each
        // row.
        EXPECT_EQ(mgr().GetDamage(), 100);
        // Drops what setting up the buff may have logged, so that the check below sees the attack
        // alone.
        log.Take();
        mgr().AttackMap();
        EXPECT_EQ(player().sonsCount, 900);
        EXPECT_EQ(log.Only({"Attack"}), (Names{c.event}));
        EXPECT_EQ(campaign().currentLevelDamage, campaign().lastAttackCount);
    }
}

TEST_F(Campaign, CriticalBuffAddsChanceAndFactor) {
    // Static because Activate gets its address and the fixture is torn down only after the test
    // body, when a local would be gone.
    static SkillConfig crit;
    crit = AddSkillLevel(3, 1, {1.0f, 0.5f}, 10.0f);
    mgr().AddBuff(std::make_unique<CritUpBuff>())->Activate(&crit);
    player().sonsCount = 1000;
    mgr().AttackMap(); // chance 0 + 1, factor 2 + 0.5
    EXPECT_EQ(log.Only({"Attack"}), (Names{"Attack250!"}));
}

// A true chance of 0.005 would give one critical in 200 attacks on average and none in only about
// 37% of the runs. Expecting exactly none, and all 200 at a rate of 1, keeps the test independent
// of luck.
TEST_F(Campaign, CriticalChanceHasAOnePercentResolution) {
    struct Case {
        float rate;
        int expectedCrits;
    };
    for (const Case c : {Case{0.005f, 0}, Case{0.0f, 0}, Case{1.0f, 200}}) {
        GameConfig::globalConfig.critRate = c.rate;
        player().secCritMaxTimes = 0;
        int crits = 0;
        for (int i = 0; i < 200; ++i) {
            // Without the refill each attack would take a tenth of what is left (1000, 900, 810
            // ...), until the cost rounds down to nothing and no attack event comes.
            player().sonsCount = 1000;
            campaign().currentLevelDamage = 0;
            log.Take();
            mgr().AttackMap();
            const Names attacks = log.Only({"Attack"});
            crits += attacks.size() == 1 && attacks[0].find('!') != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(crits, c.expectedCrits) << c.rate;
    }
}

// A tenth of 9 is 0.9, which counts as a cost of 0: the attack is refused with a tip and the sons
// stay.
TEST_F(Campaign, TooFewSonsForANonZeroCostRaisesTheTip) {
    player().sonsCount = 9;
    mgr().AttackMap();
    EXPECT_EQ(player().sonsCount, 9);
    EXPECT_EQ(log.Take(), (Names{"Tip:sonNotEnough"}));
    player().sonsCount = 0;
    mgr().AttackMap(); // no sons at all: silent
    EXPECT_TRUE(log.Take().empty());
}

// Level 0 stands for a campaign that is not open yet. The attack ends without a tip, unlike the
// one refused for too few sons.
TEST_F(Campaign, LockedCampaignSpendsNothing) {
    campaign().currentLevel = 0;
    player().sonsCount = 1000;
    mgr().AttackMap();
    EXPECT_EQ(player().sonsCount, 1000);
    EXPECT_EQ(campaign().currentLevelKillSonCount, 0);
    EXPECT_TRUE(log.Take().empty());
    // Nor does a level the configuration lacks.
    GameConfig::levelTable.resize(3);
    // Three records are left, for levels 1 to 3, so 4 is the first level without one.
    campaign().currentLevel = 4;
    mgr().AttackMap();
    EXPECT_EQ(player().sonsCount, 1000);
}

TEST_F(Campaign, PassingALevelRecordsItReportsAndBeginsTheNext) {
    // The table counts from 0, so index 2 holds level 3.
    GameConfig::levelTable[2].needSonCount = 150;
    campaign().currentLevel = 3;
    player().sonsCount = 1000;
    mgr().AttackMap(); // 100 of 150
    // The clock of a level starts with its first attack, in whole seconds, and goes back to 0 once
    // the level is passed.
    EXPECT_EQ(campaign().currentLevelBeginKillTime, kStartMs / 1000);
    EXPECT_EQ(log.Take(), (Names{"Son", "Check", "SecAtt", "Attack100"}));
    engine::WallClock::Advance(0.5); // still the same second
    mgr().AttackMap();               // 90 more: passed
    EXPECT_EQ(log.Take(), (Names{"Son", "Check", "SecAtt", "Attack90", "Pass"}));
    ASSERT_EQ(campaign().levelDatas->size(), 1u);
    // 100 and 90 sons make 190. No whole second has gone by, yet the recorded time is 1, the least
    // a passed level gets. Both reward flags start out false.
    EXPECT_EQ(campaign().levelDatas->back(), (LevelData{190, false, false, 1}));
    EXPECT_EQ(reports.names, (Names{"PassLevel3"}));
    EXPECT_EQ(campaign().currentLevel, 4);
    EXPECT_EQ(campaign().currentLevelDamage, 0); // the excess is not carried over
    EXPECT_EQ(campaign().currentLevelKillSonCount, 0);
    EXPECT_EQ(campaign().currentLevelBeginKillTime, 0);
    EXPECT_EQ(campaign().lastAttackCount, 90);
    EXPECT_TRUE(Logged("next level4"));
}

// The time runs from the first attack to the passing one and drops the fraction: 42.7 seconds
// become 42.
TEST_F(Campaign, ElapsedTimeOfAPassedLevel) {
    GameConfig::levelTable[0].needSonCount = 150;
    player().sonsCount = 1000;
    mgr().AttackMap();
    engine::WallClock::Advance(42.7);
    mgr().AttackMap();
    EXPECT_EQ(campaign().levelDatas->back().time, 42);
}

TEST_F(Campaign, NothingAfterTheLastLevel) {
    campaign().currentLevel = 50;
    GameConfig::levelTable[49].needSonCount = 1;
    player().sonsCount = 1000;
    mgr().AttackMap();
    // The level number still moves on to 51, which has no record, so the next attack leaves the
    // 900 sons untouched.
    EXPECT_EQ(campaign().currentLevel, 51);
    log.Take();
    mgr().AttackMap();
    EXPECT_EQ(player().sonsCount, 900);
    EXPECT_TRUE(log.Take().empty());
}

// BeginNextLevel reports the automatic move only while the auto-attack buff is active, so the same
// call is silent before it and logged after.
TEST_F(Campaign, AutoAttackMakesTheViewsFollowTheNextLevel) {
    static SkillConfig autoAttack;
    autoAttack = AddSkillLevel(1, 1, {1.0f}, 10.0f);
    mgr().BeginNextLevel();
    EXPECT_TRUE(log.Take().empty());
    mgr().AddBuff(std::make_unique<AutoAttackBuff>())->Activate(&autoAttack);
    mgr().BeginNextLevel();
    EXPECT_EQ(log.Take(), (Names{"AutoNext"}));
}

TEST_F(Campaign, PerSecondCountsDropStampsOlderThanASecond) {
    player().secAttMaxTimes = 2;
    // The record starts at 2, so the second attack only equals it and reports nothing. At 1500 ms
    // the stamps of 0 and 400 are too old and two remain, but the record keeps its 3.
    const struct {
        double advance;
        int expectedRecord;
    } steps[] = {{0.0, 2}, {0.4, 2}, {0.5, 3}, {0.6, 3}};
    std::vector<size_t> counts;
    for (const auto& s : steps) {
        engine::WallClock::Advance(s.advance);
        mgr().CheckSecAttMaxTimes();
        counts.push_back(mgr().secAttTimes.size());
        EXPECT_EQ(player().secAttMaxTimes, s.expectedRecord);
    }
    // Attacks at 0, 400, 900 and 1500 ms.
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 2}));
    EXPECT_EQ(log.Take(), (Names{"SecAtt"})); // only the new record of 3
    EXPECT_TRUE(Logged("max att times3"));
    // Criticals have their own stamps: the four attacks above do not count here, and the first
    // critical makes a record of 1.
    mgr().CheckSecCritMaxTimes();
    EXPECT_EQ(player().secCritMaxTimes, 1);
    EXPECT_EQ(log.Take(), (Names{"SecCrit"}));
}

TEST_F(Campaign, SelectLevelAndExit) {
    // With five levels left, 5 is the last that can be selected and 6 leaves no event.
    GameConfig::levelTable.resize(5);
    mgr().SelectLevel(5);
    mgr().SelectLevel(6);
    mgr().ExitBattle();
    EXPECT_EQ(log.Take(), (Names{"Select5", "Exit"}));
}

namespace {

// Level 1 is passed with 100 dead sons and neither reward collected, and level 2 is current. The
// player starts with no sons, so the count afterwards is exactly what was paid: 100 * 0.5 = 50.
class LevelReward : public Campaign {
protected:
    void SetUp() override {
        Campaign::SetUp();
        GameConfig::globalConfig.levelRewardDeadSonCountRate = 0.5f;
        GameConfig::levelTable[0].coinReward = 30;
        GameConfig::levelTable[0].speedReward = 4;
        GameConfig::levelTable[0].roleReward = 102;
        campaign().currentLevel = 2;
        campaign().levelDatas->push_back(LevelData{100, false, false, 5});
        player().sonsCount = 0;
    }
    // Expects totals since SetUp, not the change by the last call. A role's value is -1 while it
    // is locked and 0 right after its unlock.
    void ExpectPaid(int32_t coins, int64_t sons, float speed, int32_t roleValue) {
        EXPECT_EQ(player().coin, coins);
        EXPECT_EQ(player().sonsCount, sons);
        EXPECT_EQ(player().levelRewardSpeed, speed);
        EXPECT_EQ(role(102).value, roleValue);
    }
};

} // namespace

// The ad reward after the normal one pays only the 30 coins again; sons, speed and role come once.
TEST_F(LevelReward, NormalFirstThenAd) {
    mgr().GetRewardByLevel(1);
    ExpectPaid(30, 50, 4.0f, 0);
    EXPECT_EQ(log.Take(), (Names{"Coin(fly)", "Check", "MaxLive", "Son", "Check", "Speed",
                                 "Tease102=0", "Speed", "Reward1/0"}));
    mgr().GetRewardByLevel(1); // already collected
    EXPECT_TRUE(log.Take().empty());
    mgr().GetLevelAdReward(1);
    ExpectPaid(60, 50, 4.0f, 0);
    EXPECT_EQ(log.Only({"Reward"}), (Names{"Reward1/1"}));
    EXPECT_EQ(campaign().levelDatas->front(), (LevelData{100, true, true, 5}));
}

// Taking the ad first pays both parts at once, 30 + 30 coins, and marks both as collected, which
// is why the two calls after it are silent.
TEST_F(LevelReward, AdFirstPaysEverythingAndTheNormalButtonNothing) {
    mgr().GetLevelAdReward(1);
    ExpectPaid(60, 50, 4.0f, 0);
    EXPECT_EQ(log.Only({"Reward", "Coin"}), (Names{"Coin(fly)", "Coin(fly)", "Reward1/2"}));
    log.Take();
    mgr().GetRewardByLevel(1);
    mgr().GetLevelAdReward(1);
    EXPECT_TRUE(log.Take().empty());
    ExpectPaid(60, 50, 4.0f, 0);
}

TEST_F(LevelReward, RoleAlreadyUnlockedIsLeftAlone) {
    role(102).value = 7;
    mgr().GetRewardByLevel(1);
    EXPECT_EQ(role(102).value, 7);
    EXPECT_TRUE(log.Only({"Tease"}).empty());
}

// Only level 1 has a record in levelDatas. Level 2 is being fought, 3 lies ahead, and 0 and -1 are
// no levels, so neither kind of reward may pay for them.
TEST_F(LevelReward, LevelsNotPassedPayNothing) {
    for (int32_t level : {0, 2, 3, -1}) {
        mgr().GetRewardByLevel(level);
        mgr().GetLevelAdReward(level);
    }
    EXPECT_TRUE(log.Take().empty());
    ExpectPaid(0, 0, 0.0f, -1);
}
