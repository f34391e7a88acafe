// Skills and buffs: casting, doubling, the reset skill, auto-attack, cooldowns across restarts,
// upgrades and paid resets.
#include "game/shop/Skill.h"

#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"
#include "game/shop/Buffs.h"
#include "tests/game/core/EconomyFixture.h"

namespace {

// Casts skills through the manager and checks the two things a cast starts: the skill's own cast
// time and cooldown, and a buff in the manager's list that lives and ends separately. Buffs can
// affect one another through that list, and the reset skill depends on the manager's record of the
// last skill cast. Time moves by hand: Frame advances the clock and ticks the buffs, while Step
// moves only the clock. A skill must be added before it can be fetched or cast, which Owned takes
// care of.
class Skills : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        // Skill n at level 1: value n, cast time 10 s (skill 5: 5 s), cooldown 60 s.
        for (int32_t n = 1; n <= 6; ++n) {
            // The first value differs per skill, so a buff's value shows which skill made it. The
            // second is the same for all of them and shows whether doubling reaches both values.
            AddSkillLevel(n, 1, {static_cast<float>(n), 0.5f}, n == 5 ? 5.0f : 10.0f, 60);
            mgr().GetSkillVo(n)->level = 1;
        }
    }

    // Can be called repeatedly for the same skill: a skill that already exists is kept with its
    // cooldown, so references taken earlier see what later casts do.
    Skill& Owned(int32_t n) {
        mgr().AddSkill(n);
        return *mgr().GetSkill(n);
    }
    void Cast(int32_t n) { mgr().UseSkill(Owned(n)); }
    void Frame(float seconds) {
        Step(seconds);
        mgr().UpdateBuffs(seconds);
    }
};

} // namespace

TEST_F(Skills, CastAddsTheSkillsBuffAndStartsTheCooldown) {
    Step(5.0f);
    Skill& two = Owned(2);
    EXPECT_TRUE(two.canCast());
    Cast(2);
    ASSERT_EQ(mgr().buffs().size(), 1u);
    EXPECT_NE(dynamic_cast<AttackUpBuff*>(mgr().buffs()[0].get()), nullptr);
    EXPECT_EQ(mgr().buffs()[0]->value1(), 2.0f);
    EXPECT_EQ(mgr().lastSkillId, 2);
    EXPECT_FALSE(two.canCast());
    // Cast time and cooldown start together rather than one after the other, so after the 10 s
    // cast the cooldown has 60 - 10 = 50 s left.
    EXPECT_FLOAT_EQ(two.GetRemainCdTime(), 60.0f);
    EXPECT_FLOAT_EQ(two.GetRemainCastTime(), 10.0f);
    Frame(10.0f);
    EXPECT_TRUE(mgr().buffs().empty()); // cast time over
    EXPECT_FLOAT_EQ(two.GetRemainCdTime(), 50.0f);

    two.ResetCd();
    EXPECT_TRUE(two.canCast());
}

TEST_F(Skills, CancelCastEndsCastingButNotTheBuff) {
    Skill& three = Owned(3);
    Cast(3);
    // Clears the cooldown only. canCast also needs the cast time to be over, so the 10 s cast
    // still blocks the skill until CancelCast.
    three.ResetCd();
    EXPECT_FALSE(three.canCast()); // still casting
    three.CancelCast();
    EXPECT_TRUE(three.canCast());
    EXPECT_EQ(mgr().buffs().size(), 1u);
}

TEST_F(Skills, SkillsNotBoughtDoNothing) {
    // At level 0 the skill is unlocked but not bought. It has no configuration record, so its
    // cooldown is 0 and casting adds no buff.
    mgr().GetSkillVo(2)->level = 0;
    Skill& two = Owned(2);
    EXPECT_EQ(two.skillConfig, nullptr);
    EXPECT_EQ(two.cd(), 0.0f);
    mgr().UseSkill(two);
    EXPECT_TRUE(mgr().buffs().empty());
}

TEST_F(Skills, DoublingSkillDoublesTheNextCast) {
    Cast(5);
    Frame(1.0f);
    Cast(2);
    ASSERT_EQ(mgr().buffs().size(), 2u);
    // The doubling applies to both values: 2 becomes 4 and 0.5 becomes 1.
    EXPECT_EQ(mgr().buffs()[1]->value1(), 4.0f);
    EXPECT_EQ(mgr().buffs()[1]->value2(), 1.0f);
    auto* doubling = dynamic_cast<DoubleSkillEffectBuff*>(mgr().buffs()[0].get());
    ASSERT_NE(doubling, nullptr);
    EXPECT_EQ(doubling->skillId, 2);
    EXPECT_EQ(doubling->duration, 10.0f); // the doubled skill's cast time, from its own start
    EXPECT_EQ(log.Only({"Double"}), (Names{"Double(on)"}));
    // The doubling buff has lived 1 + 8 = 9 s of its new 10 s. With its original 5 s it would
    // already be gone.
    Frame(8.0f); // 9 s lived
    EXPECT_EQ(mgr().buffs().size(), 2u);
    Frame(1.0f); // 10 s: the doubling buff ends
    // Only filters the log without emptying it, so the earlier "on" entry is still there; Take is
    // what clears it.
    EXPECT_EQ(log.Only({"Double"}), (Names{"Double(on)", "Double(off)"}));
    ASSERT_EQ(mgr().buffs().size(), 1u);
    EXPECT_NE(dynamic_cast<AttackUpBuff*>(mgr().buffs()[0].get()), nullptr);
}

TEST_F(Skills, SecondDoublingBuffIsUsedUpByTheFirstAndWaits) {
    Cast(5);
    // Both calls are needed to cast again at the same moment: one clears the cooldown, the other
    // the cast time.
    Owned(5).ResetCd();
    Owned(5).CancelCast();
    Cast(5);
    ASSERT_EQ(mgr().buffs().size(), 2u);
    auto* first = dynamic_cast<DoubleSkillEffectBuff*>(mgr().buffs()[0].get());
    auto* second = dynamic_cast<DoubleSkillEffectBuff*>(mgr().buffs()[1].get());
    // The first buff counts the second cast of skill 5 as its one use. The second is marked as
    // doubled but has doubled nothing itself, hence its skill number 0.
    EXPECT_EQ(first->skillId, 5);
    EXPECT_TRUE(second->isDouble);
    EXPECT_EQ(second->skillId, 0);
    Cast(3); // the first doubling buff is used: nothing doubles skill 3
    EXPECT_FALSE(mgr().buffs()[2]->isDouble);
    Frame(5.0f); // both doubling buffs (5 s) end; the second was idle throughout
    ASSERT_EQ(mgr().buffs().size(), 1u);
    // Skill 3's buff, with its 10 s, is the one left, so this cast lands at index 1. It stays
    // undoubled because both doubling buffs have ended.
    Cast(2);
    EXPECT_FALSE(mgr().buffs()[1]->isDouble);
}

TEST_F(Skills, ResetSkillEndsTheCooldownOfTheSkillCastBefore) {
    Skill& six = Owned(6);
    // With no earlier cast there is no cooldown to end and no event. The buff is still added, and
    // even a tick of zero seconds removes it.
    mgr().UseSkill(six); // nothing cast before
    EXPECT_TRUE(log.Only({"CastReset"}).empty());
    Frame(0.0f);
    EXPECT_TRUE(mgr().buffs().empty()); // finished on its next tick

    Skill& one = Owned(1);
    Cast(1);
    EXPECT_FALSE(one.canCast() || one.GetRemainCdTime() == 0.0f);
    // The first, fruitless cast also started skill 6's own cooldown and cast time, so both must be
    // cleared before it can be cast again.
    six.ResetCd();
    six.CancelCast();
    mgr().UseSkill(six);
    EXPECT_EQ(one.GetRemainCdTime(), 0.0f);
    EXPECT_EQ(log.Only({"CastReset"}), (Names{"CastReset1"}));
    // The reset reads the previous skill number, 1, before the cast replaces it with 6. In the
    // opposite order skill 6 would reset itself.
    EXPECT_EQ(mgr().lastSkillId, 6);
}

TEST_F(Skills, AutoAttackRateAndItsEnd) {
    GameConfig::globalConfig.killSonPercent = 0.5f;
    AddLevels(50, 1'000'000'000);
    campaign().currentLevel = 1;
    // An open campaign level and plenty of sons leave the buff's timer as the only thing that
    // decides how many attacks happen.
    player().sonsCount = 1'000'000;
    AddSkillLevel(1, 1, {2.0f}, 3.0f); // two attacks a second for 3 s
    Cast(1);
    std::vector<int> attacksPerFrame;
    for (int i = 0; i < 6; ++i) {
        log.Take();
        // The period is 1 / 2 = 0.5 s and must be exceeded, not just reached. The timer reads
        // 0.25, 0.5, 0.75 (attack, 0.25 kept), 0.5, 0.75 (attack, 0.25 kept), 0.5.
        Frame(0.25f);
        attacksPerFrame.push_back(static_cast<int>(log.Only({"Attack"}).size()));
    }
    // Every 0.5 s of frame time once the first period is passed.
    EXPECT_EQ(attacksPerFrame, (std::vector<int>{0, 0, 1, 0, 1, 0}));

    // Long frames still attack once each.
    attacksPerFrame.clear();
    for (int i = 0; i < 2; ++i) {
        log.Take();
        // The timer enters with 0.5 s. The first frame makes it 1.5, attacks once and keeps 1.0;
        // the second makes it 2.0, attacks once and keeps 1.5, which the end turns into three more
        // attacks.
        Frame(1.0f); // 2.5 s lived, then 3.5 s: finished
        attacksPerFrame.push_back(static_cast<int>(log.Only({"Attack"}).size()));
    }
    // The buff's end fires the whole periods left in its timer (1.5 s left over: 3 periods).
    EXPECT_EQ(attacksPerFrame, (std::vector<int>{1, 4}));
    EXPECT_TRUE(mgr().buffs().empty());
}

TEST_F(Skills, ClosingTheBattleEndsEveryBuff) {
    GameConfig::globalConfig.killSonPercent = 0.5f;
    AddLevels(50, 1'000'000'000);
    campaign().currentLevel = 1;
    player().sonsCount = 1'000'000;
    Cast(4);
    Cast(1);
    Frame(0.4f);
    Frame(0.4f); // 0.8 s in the timer: less than the 1 s period, so no attack now or at the end
    log.Take();
    // Ends the buffs long before their 10 s are over, yet runs their normal end: the speed skill
    // is switched off, and the attack timer holds no whole period to fire.
    mgr().EndAllBuffs();
    EXPECT_TRUE(mgr().buffs().empty());
    EXPECT_EQ(log.Only({"SpeedSkill", "Attack"}), (Names{"SpeedSkill(off)"}));
}

TEST_F(Skills, CooldownIsRestoredAfterARestart) {
    mgr().GetSkillVo(2)->level = 1;
    Step(100.0f);
    Cast(2);
    Step(30.0f);
    // Writes the cooldown into the archive. It has to happen before the reset, after which the
    // skill is built again from the stored state.
    mgr().GetSkill(2)->SaveData();

    // The game closes; 10 s later it starts again and the button is made 200 s into the run.
    GameMgr::ResetForTests();
    engine::Time::Reset();
    // The game clock starts again from zero, so the time spent closed can only come from the wall
    // clock.
    engine::WallClock::Advance(10.0);
    mgr().SetGameData(*data);
    Step(200.0f);
    Skill& restored = Owned(2);
    // 60 s less 30 s played and 10 s closed leaves 20 s. The 200 s that passed before the skill
    // was made again do not shorten it.
    EXPECT_NEAR(restored.GetRemainCdTime(), 20.0f, 1e-3f);
    EXPECT_FALSE(restored.canCast());

    // A state never saved holds the earliest date: its cooldown is long over.
    mgr().GetSkillVo(3)->lastApplyTime = engine::DateTime{};
    EXPECT_EQ(Owned(3).GetRemainCdTime(), 0.0f);
}

TEST_F(Skills, BuffListRefusesDuplicatesAndReportsStrangers) {
    BaseBuff* buff = mgr().AddBuff(std::make_unique<CritUpBuff>());
    // Hands over the same object a second time. The refused call must release this pointer without
    // deleting the object, since the list already owns it.
    mgr().AddBuff(std::unique_ptr<BaseBuff>(buff));
    EXPECT_TRUE(Logged("already add this buff"));
    EXPECT_EQ(mgr().buffs().size(), 1u);
    // CheckBuff returns the index of the first buff of that type, or -1 if there is none.
    EXPECT_EQ(mgr().CheckBuff<CritUpBuff>(), 0);
    EXPECT_EQ(mgr().CheckBuff<AttackUpBuff>(), -1);
    CritUpBuff stranger;
    // The list does not contain this local object, so RemoveBuff returns null and takes no
    // ownership of it.
    EXPECT_EQ(mgr().RemoveBuff(&stranger), nullptr);
    EXPECT_TRUE(Logged("not contain this buff"));
    EXPECT_EQ(mgr().GetSkill(4), nullptr);
    EXPECT_TRUE(Logged("not contain the skill"));
}

TEST_F(Skills, BuffForEachSkillNumber) {
    EXPECT_NE(dynamic_cast<AutoAttackBuff*>(Utils::GetBuffBySkilId(1).get()), nullptr);
    EXPECT_NE(dynamic_cast<AttackUpBuff*>(Utils::GetBuffBySkilId(2).get()), nullptr);
    EXPECT_NE(dynamic_cast<CritUpBuff*>(Utils::GetBuffBySkilId(3).get()), nullptr);
    EXPECT_NE(dynamic_cast<SpawnSpeedBuff*>(Utils::GetBuffBySkilId(4).get()), nullptr);
    EXPECT_NE(dynamic_cast<DoubleSkillEffectBuff*>(Utils::GetBuffBySkilId(5).get()), nullptr);
    EXPECT_NE(dynamic_cast<LastSkillCdFinishBuff*>(Utils::GetBuffBySkilId(6).get()), nullptr);
    // Skill numbers run from 1 to 6; a number outside that range gives no buff, so callers must
    // expect null.
    EXPECT_EQ(Utils::GetBuffBySkilId(0), nullptr);
    EXPECT_EQ(Utils::GetBuffBySkilId(7), nullptr);
}

TEST_F(Skills, UpgradePaysInTheRecordsCurrency) {
    // An upgrade is priced by the record of the level being bought, not the current one: going
    // from 1 to 2 costs 50 coins, and from 2 to 3 costs 500 sons.
    AddSkillLevel(2, 2, {3.0f}, 10.0f).price = 50; // coins
    SkillConfig& three = AddSkillLevel(2, 3, {4.0f}, 10.0f);
    three.price = 500;
    three.payType = 1; // sons
    int ok = 0;
    int failed = 0;
    auto success = [&] { ++ok; };
    auto fail = [&] { ++failed; };

    player().coin = 49;
    mgr().UpgradeSkill(2, success, fail);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(mgr().GetSkillVo(2)->level, 1);

    player().coin = 50;
    mgr().UpgradeSkill(2, success, fail);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(player().coin, 0);
    EXPECT_EQ(mgr().GetSkillVo(2)->level, 2);
    EXPECT_EQ(log.Only({"Refresh"}), (Names{"Refresh2"}));

    player().sonsCount = 500;
    mgr().UpgradeSkill(2, success, fail); // to the last level (maxCount 3)
    EXPECT_EQ(player().sonsCount, 0);
    EXPECT_EQ(mgr().GetSkillVo(2)->level, 3);
    // Without a next record neither action runs and nothing is paid, so a caller cannot count on
    // getting an answer.
    mgr().UpgradeSkill(2, success, fail); // no record for level 4: nothing
    EXPECT_EQ(mgr().GetSkillVo(2)->level, 3);
    EXPECT_EQ(ok, 2);
    EXPECT_EQ(failed, 1);
}

TEST_F(Skills, UpgradeOfALockedSkillUnlocksItForFree) {
    mgr().GetSkillVo(3)->level = -2;
    player().coin = 1000;
    // On a locked skill the call only moves it from -2 to 0. Buying level 1 takes a second call,
    // which is the one that costs.
    mgr().UpgradeSkill(3, nullptr, nullptr);
    EXPECT_EQ(mgr().GetSkillVo(3)->level, 0);
    EXPECT_EQ(player().coin, 1000);
}

TEST_F(Skills, PaidCooldownReset) {
    GameConfig::skillTable["1001"].refreshCoin = 20;
    GameConfig::skillTable["5001"].refreshCoin = 1;
    Skill& one = Owned(1);
    Owned(5);
    Cast(1);
    int ok = 0;
    player().coin = 19;
    mgr().PayToResetSkill(1, [&] { ++ok; });
    EXPECT_EQ(log.Only({"Tip"}), (Names{"Tip:coinNotEnough"}));
    EXPECT_GT(one.GetRemainCdTime(), 0.0f);

    player().coin = 25;
    // Skill 5 has no cooldown running and skill 6 was not added here. Neither reset is charged,
    // and neither runs the action.
    mgr().PayToResetSkill(5, [&] { ++ok; });
    mgr().PayToResetSkill(6, [&] { ++ok; });
    EXPECT_EQ(player().coin, 25);
    mgr().PayToResetSkill(1, [&] { ++ok; });
    EXPECT_EQ(ok, 1);
    // 25 - 20 = 5. A paid reset clears the cooldown without the CastReset event that skill 6
    // raises.
    EXPECT_EQ(player().coin, 5);
    EXPECT_EQ(one.GetRemainCdTime(), 0.0f);
    EXPECT_TRUE(log.Only({"CastReset"}).empty());
}

TEST_F(Skills, StoredStateIsCreatedLockedWhenEmpty) {
    (*player().skillList)[3].reset();
    // Skill numbers start at 1, so number 4 reads the slot at index 3 emptied above. The missing
    // state is created in place as locked, while numbers outside 1 to 6 give null and create
    // nothing.
    SkillVo* vo = mgr().GetSkillVo(4);
    ASSERT_NE(vo, nullptr);
    EXPECT_EQ(vo->id, "4");
    EXPECT_EQ(vo->level, -2);
    EXPECT_EQ(mgr().GetSkillVo(0), nullptr);
    EXPECT_EQ(mgr().GetSkillVo(7), nullptr);
}
