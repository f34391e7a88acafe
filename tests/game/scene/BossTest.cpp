// Boss rules: level bands and limits, strikes on the population, taps and flashes, the record
// list's pruning and the coin reward; stun charges.
#include "game/core/LevelVo.h"
#include "tests/game/progression/RulesFixture.h"

namespace {

// Gives the boss rules small round numbers, so the expectations below can be worked out by hand.
// Tests act through the manager and read back the player's record list, the manager's counts and
// the `rules` log. `Take()` hands over the logged event names and empties the log, so a later
// `Take()` sees just what happened since.
class Bosses : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        BossConfig& b = GameConfig::bossConfig;
        b.bossTypeDamages = {1.0f, 1.5f, 2.0f};
        // Level 5 is held to the second entry and level 15 to the third, so the first entry is
        // made conspicuously large: reading the wrong entry would let too many bosses through.
        b.perTenLevelAppearMaxBossCounts = {9, 2, 3};
        b.baseHp = 10;
        b.bossAttFactor = 0.01f;
        b.normalAtt = 2;
        b.electricAtt = 100;
        // Equal ends pin the reward factor to 2.5, which makes rewards exact until a test widens
        // the range.
        b.rewardFactorRange = {2.5f, 2.5f};
    }
    std::vector<std::unique_ptr<Boss>>& recent() { return *player().recentBoss; }
    // Builds a record at full health. A dead one is made with hp 0 and a death time in seconds, a
    // living one with positive hp and time 0.
    static std::unique_ptr<Boss> Record(float hp, int64_t time) {
        auto b = std::make_unique<Boss>();
        b->hp = b->maxHp = hp;
        b->time = time;
        return b;
    }
    int64_t Now() const { return kStartMs / 1000; }
};

TEST_F(Bosses, HpFollowsTheLevelBeforeTheCurrentOne) {
    struct Case {
        int32_t currentLevel;
        float hp;
    };
    // The expected hp is baseHp times the level before the current one, with that level taken as
    // at least 1: level 12 gives 10 × 11 = 110, level 21 gives 10 × 20 = 200, and levels 0 to 2
    // all give 10.
    for (const Case c : {Case{0, 10}, Case{1, 10}, Case{2, 10}, Case{12, 110}, Case{21, 200}}) {
        campaign().currentLevel = c.currentLevel;
        // Without this reset the limit of 2 for the low levels would refuse the third boss, and
        // `back()` would still be the second one.
        mgr().liveBossCount = 0;
        mgr().CreateBoss();
        EXPECT_FLOAT_EQ(recent().back()->hp, c.hp) << c.currentLevel;
        EXPECT_FLOAT_EQ(recent().back()->maxHp, c.hp);
    }
    const Boss& b = *recent().back();
    // The test doesn't fix the kind, so it checks the range, which matches the three damage
    // factors.
    EXPECT_GE(b.id, 1);
    EXPECT_LE(b.id, 3);
    EXPECT_EQ(b.time, 0);
    EXPECT_EQ(b.dieWay, -1);
    // Counts creations, so resetting the living count between the cases leaves it alone.
    EXPECT_EQ(player().bossCount, 5);
}

TEST_F(Bosses, TheBandLimitsTheLivingBosses) {
    struct Case {
        int32_t currentLevel;
        int32_t living;
        bool created;
    };
    // Each limit is tried from both sides: with one boss below it a new one comes, with the limit
    // reached none does. Only the manager's count is set here; no matching records are needed for
    // the check.
    const Case cases[] = {
        {5, 1, true},   {5, 2, false},  {15, 2, true},
        {15, 3, false}, {95, 3, false}, // past the table's end the last band's limit holds
    };
    for (const Case& c : cases) {
        campaign().currentLevel = c.currentLevel;
        mgr().liveBossCount = c.living;
        // Drops what earlier steps logged, so the check below sees this creation alone.
        rules.Take();
        mgr().CreateBoss();
        EXPECT_EQ(mgr().liveBossCount, c.created ? c.living + 1 : c.living) << c.currentLevel;
        EXPECT_EQ(rules.Take(), c.created ? Names{"SpawnBoss"} : Names{});
    }
}

TEST_F(Bosses, AStrikeKillsAFractionOfTheSons) {
    struct Case {
        int64_t sons;
        int64_t killed;
    };
    Boss b;
    int32_t strikes = 0;
    // The kill count is the population times 0.01 with the fraction dropped: 99 gives 0.99 and so
    // 0, 150 gives 1.5 and so 1. A strike that kills nobody still counts as a strike.
    for (const Case c : {Case{1'000'000, 10'000}, Case{99, 0}, Case{150, 1}}) {
        player().sonsCount = c.sons;
        EXPECT_EQ(mgr().BossAttackSon(b), c.killed);
        EXPECT_EQ(player().sonsCount, c.sons - c.killed);
        EXPECT_EQ(b.attTimes, ++strikes);
    }
    // The boss's own total and the manager's tally both add up the three strikes: 10,000 + 0 + 1.
    EXPECT_EQ(b.count, 10'001);
    EXPECT_EQ(mgr().twoSecDeadSonCount, 10'001);
}

TEST_F(Bosses, TapsBringABossDown) {
    auto& r = recent();
    r.push_back(Record(5.0f, 0));
    mgr().liveBossCount = 1;
    // Puts the player inside guide one, which is what makes the death below reach the guide log.
    // The next test leaves this out and expects silence.
    guide().SaveGuideId(1, 13);
    Boss& b = *r.back();
    mgr().AttackBoss(BossAttackType::ClickAtt, b);
    mgr().AttackBoss(BossAttackType::ClickAtt, b);
    // Two taps of 2 take 5 down to 1, and a boss with hp left gets no death time.
    EXPECT_FLOAT_EQ(b.hp, 1.0f);
    EXPECT_EQ(b.time, 0);
    // The third tap would take 1 to −1; the hp stops at 0 and the death is handled once.
    mgr().AttackBoss(BossAttackType::ClickAtt, b);
    EXPECT_FLOAT_EQ(b.hp, 0.0f);
    EXPECT_EQ(b.time, Now());
    EXPECT_EQ(mgr().liveBossCount, 0);
    EXPECT_EQ(player().killBossCount, 1);
    EXPECT_EQ(rules.Take(), (Names{"Hurt(click)", "Hurt(click)", "Hurt(click)", "Die"}));
    EXPECT_EQ(guideLog.Take(), (Names{"OverEvent:BossDie/1"}));
    // Hitting a dead record must neither log anything nor lower the living count a second time.
    mgr().AttackBoss(BossAttackType::ClickAtt, b);
    EXPECT_TRUE(rules.Take().empty());
    EXPECT_EQ(mgr().liveBossCount, 0);
}

TEST_F(Bosses, ADeathOutsideGuideOneReportsNothing) {
    recent().push_back(Record(1.0f, 0));
    mgr().liveBossCount = 1;
    mgr().AttackBoss(BossAttackType::ElectricAtt, *recent().back());
    EXPECT_TRUE(guideLog.Take().empty());
}

TEST_F(Bosses, AFullListDropsTheOldestDeadRecord) {
    auto& r = recent();
    r.push_back(Record(5, 0));
    r.push_back(Record(0, Now() - 50));
    r.push_back(Record(0, Now() - 90));
    r.push_back(Record(5, 0));
    r.push_back(Record(0, Now() - 90)); // a tie: the first one goes
    r.push_back(Record(0, Now() - 10));
    r.push_back(Record(0, Now() + 500)); // stamped in the future: not a candidate
    r.push_back(Record(0, Now() - 20));
    // Kept for comparing addresses only. The list owns the record, so once it has been dropped
    // this pointer must not be dereferenced.
    Boss* oldest = r[2].get();
    // Agrees with the two living records above. Level 25 lies past the table's end, so the last
    // limit of 3 applies and a third boss may come.
    mgr().liveBossCount = 2;
    campaign().currentLevel = 25;
    mgr().CreateBoss();
    // One record went and one came, so the size stays at eight with the new living boss at the
    // end.
    ASSERT_EQ(r.size(), 8u);
    EXPECT_TRUE(std::none_of(r.begin(), r.end(), [&](const auto& b) { return b.get() == oldest; }));
    EXPECT_EQ(r.back()->time, 0);
}

TEST_F(Bosses, AFullListNeverDropsALivingRecord) {
    // Only future-stamped dead records: the first dead one goes. Only living records: none goes
    // (their actors still hold them), so the list grows past eight.
    auto& r = recent();
    r.push_back(Record(5, 0));
    for (int i = 0; i < 7; ++i) {
        r.push_back(Record(0, Now() + 100 + i));
    }
    Boss* firstDead = r[1].get();
    // Raises the limit far out of the way, so the outcome depends on the pruning alone.
    GameConfig::bossConfig.perTenLevelAppearMaxBossCounts = {99, 99};
    mgr().liveBossCount = 1;
    mgr().CreateBoss();
    ASSERT_EQ(r.size(), 8u);
    // After the removal the next record has moved into this slot, while the living one before it
    // kept its place.
    EXPECT_NE(r[1].get(), firstDead);
    EXPECT_TRUE(r[0]->IsLiving());

    r.clear();
    for (int i = 0; i < 8; ++i) {
        r.push_back(Record(5, 0));
    }
    Boss* first = r[0].get();
    mgr().liveBossCount = 8;
    mgr().CreateBoss();
    EXPECT_EQ(r.size(), 9u);
    EXPECT_EQ(r[0].get(), first);
}

TEST_F(Bosses, AFlashStrikesTheWeakestLivingBoss) {
    auto& r = recent();
    r.push_back(Record(0, Now() - 5)); // dead
    r.push_back(Record(400, 0));
    r.push_back(Record(250, 0));
    r.push_back(Record(250, 0));
    mgr().liveBossCount = 3;
    // The dead record has the lowest hp but is skipped, and of the two bosses with 250 the earlier
    // one is chosen.
    EXPECT_EQ(mgr().GetMinHpBoss(), 2);
    player().flashCount = 2;
    mgr().UseFlashKillBoss();
    // One flash takes electricAtt, 100, from 250 and uses up one charge.
    EXPECT_FLOAT_EQ(r[2]->hp, 150.0f);
    EXPECT_EQ(player().flashCount, 1);
    EXPECT_EQ(rules.Take(), (Names{"Hurt(flash)", "Flash"}));
}

TEST_F(Bosses, FlashesAreKeptWithoutALivingBoss) {
    // An empty list also answers 0, which is a valid index as well, so the answer alone doesn't
    // prove that there is a boss to strike.
    EXPECT_EQ(mgr().GetMinHpBoss(), 0);
    player().flashCount = 1;
    mgr().UseFlashKillBoss();
    recent().push_back(Record(0, Now() - 5));
    mgr().UseFlashKillBoss();
    EXPECT_EQ(player().flashCount, 1);
    // The opposite case: a living boss is there but no charge is left, so its hp must stay
    // untouched.
    player().flashCount = 0;
    recent().push_back(Record(5, 0));
    mgr().UseFlashKillBoss();
    EXPECT_FLOAT_EQ(recent().back()->hp, 5.0f);
    EXPECT_TRUE(rules.Take().empty());
}

TEST_F(Bosses, RewardGrowsWithTheLevelBand) {
    struct Case {
        int32_t currentLevel;
        int32_t reward;
    };
    // r = 2.5: a ⌈(level − 1) / 10⌉, reward ⌈a × r⌉.
    for (const Case c : {Case{0, 0}, Case{1, 3}, Case{11, 3}, Case{12, 5}, Case{22, 8}}) {
        // Worked through for level 12: ⌈11 / 10⌉ = 2 and 2 × 2.5 = 5. For level 22: ⌈21 / 10⌉ = 3
        // and 7.5 rounds up to 8.
        campaign().currentLevel = c.currentLevel;
        mgr().CreateBossReward({1.0f, 2.0f, 0.0f});
        EXPECT_EQ(rules.Take(), (Names{"BossReward" + std::to_string(c.reward)})) << c.currentLevel;
    }
    // With a real range and a band value of 1 the reward is the drawn factor rounded up, hence 1,
    // 2 or 3. The draw is repeated to cover the range, and 1 needs a draw right at the low end.
    GameConfig::bossConfig.rewardFactorRange = {1.0f, 3.0f};
    campaign().currentLevel = 5;
    for (int i = 0; i < 50; ++i) {
        mgr().CreateBossReward({});
        const std::string e = rules.Take().at(0);
        EXPECT_TRUE(e == "BossReward1" || e == "BossReward2" || e == "BossReward3") << e;
    }
}

// The event is announced once per call, not once per charge: adding 2 and then 1 gives three
// charges but two events. A null callback is accepted.
TEST_F(Bosses, AddFlashCountCallsBackBeforeItsEvent) {
    mgr().AddFlashCount(2, [this] { rules.Add("callback"); });
    mgr().AddFlashCount(1, nullptr);
    EXPECT_EQ(player().flashCount, 3);
    EXPECT_EQ(rules.Take(), (Names{"callback", "Flash", "Flash"}));
}

TEST_F(Bosses, LivingBossesAreCountedAtLoad) {
    auto fresh = std::make_unique<GameData>();
    fresh->playerVo->alreadyOwnerProducts.emplace();
    fresh->playerVo->recentBoss->push_back(Record(5, 0));
    fresh->playerVo->recentBoss->push_back(Record(0, Now()));
    fresh->playerVo->recentBoss->push_back(Record(3, 0));
    // Handing over the data is what sets the count; the two records with hp above zero are counted
    // and the dead one is not.
    mgr().SetGameData(*fresh);
    EXPECT_EQ(mgr().liveBossCount, 2);
    // Gives the manager the fixture's data back before `fresh` is destroyed at the end of the
    // test.
    mgr().SetGameData(*data);
}

} // namespace
