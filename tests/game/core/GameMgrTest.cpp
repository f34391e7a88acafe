// Coins, sons, the bonus adders, the production speed and the language switch.
#include "game/core/PlayerVo.h"
#include "game/shop/Buffs.h"
#include "tests/game/core/EconomyFixture.h"

#include <limits>

namespace {

// Drives the manager's economy through the shared fixture: a test sets fields of the player record
// or adds configuration, calls the manager, then checks the resulting numbers and the names of the
// events raised. The fixture's log holds what was raised since the last Take, so a Take in the
// middle of a test also separates one step from the next. Speeds are built up in layers, from
// roles to the base speed to the buffs, and the tests follow that order. Most expected values are
// exact, because the order and precision of the arithmetic are part of what is checked.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

} // namespace

using GameMgrEconomy = EconomyTest;

TEST_F(GameMgrEconomy, CoinsMoveOnlyWhenPaid) {
    player().coin = 4;
    // A price above the balance is refused as a whole: 4 coins stay 4 rather than dropping to 0,
    // no event is raised, and only a message is logged.
    mgr().SubCoin(5);
    EXPECT_EQ(player().coin, 4);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(Logged("金币不足"));

    mgr().AddCoin(6, true);
    mgr().SubCoin(10);
    EXPECT_EQ(player().coin, 0);
    // The balance goes 4 + 6 = 10 and then 10 - 10 = 0, so spending exactly what is there is
    // allowed. Check follows each coin event, and the true given to AddCoin shows up as the fly
    // variant.
    EXPECT_EQ(log.Take(), (Names{"Coin(fly)", "Check", "Coin", "Check"}));
}

TEST_F(GameMgrEconomy, CoinsStayInsideTheirRange) {
    player().coin = std::numeric_limits<int32_t>::max() - 1;
    // The sum would pass the 32-bit maximum by 4, so the balance has to stop at that maximum
    // instead of wrapping negative.
    mgr().AddCoin(5, false);
    EXPECT_EQ(player().coin, std::numeric_limits<int32_t>::max());
}

TEST_F(GameMgrEconomy, AddSonEventsAndRecord) {
    player().sonsCount = 10;
    player().maxLiveSonCount = 20;
    mgr().AddSon(0);
    EXPECT_TRUE(log.Take().empty());
    mgr().AddSon(5); // below the record
    // 10 + 5 = 15 stays under the record of 20, so MaxLive is not raised.
    EXPECT_EQ(log.Take(), (Names{"Son", "Check"}));
    mgr().AddSon(10); // above it
    // 15 + 10 = 25 passes 20. The record is announced before the count.
    EXPECT_EQ(log.Take(), (Names{"MaxLive", "Son", "Check"}));
    EXPECT_EQ(player().sonsCount, 25);
    EXPECT_EQ(player().maxLiveSonCount, 25);
    // The running total takes in only the gains, 5 + 10, and not the 10 sons set directly at the
    // start.
    EXPECT_EQ(player().accumuSonsCount, 15);
}

TEST_F(GameMgrEconomy, AddSonSaturatesAtTheLargestCount) {
    struct Case {
        int64_t sons;
        int64_t add;
        int64_t expected;
        bool raises;
    };
    const Case cases[] = {
        {kMax - 5, 10, kMax, true}, // would wrap negative: stops at the largest count
        {kMax - 5, 5, kMax, true},    {kMax, 1, kMax, false}, // already full: ignored silently
        {kMax - 1, kMax, kMax, true}, {7, -3, 7, false},      // not a gain
    };
    for (const Case& c : cases) {
        player().sonsCount = c.sons;
        // One below the limit, so a gain of 5 or 10 would overflow the running total as well. A
        // wrapped total would be negative and fail the check below.
        player().accumuSonsCount = kMax - 1;
        mgr().AddSon(c.add);
        EXPECT_EQ(player().sonsCount, c.expected) << c.sons << " + " << c.add;
        EXPECT_GE(player().accumuSonsCount, kMax - 1);
        EXPECT_EQ(!log.Take().empty(), c.raises) << c.sons << " + " << c.add;
    }
}

TEST_F(GameMgrEconomy, SubSonNeedsTheSons) {
    player().sonsCount = 3;
    mgr().SubSon(4);
    EXPECT_EQ(player().sonsCount, 3);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_TRUE(Logged("小弟不足"));
    // Using up the last son is allowed; only a count smaller than the cost is refused.
    mgr().SubSon(3);
    EXPECT_EQ(player().sonsCount, 0);
    EXPECT_EQ(log.Take(), (Names{"Son", "Check"}));
}

TEST_F(GameMgrEconomy, BonusAddersAccumulateAndAnnounce) {
    mgr().AddLeveRewardSpeed(3);
    mgr().AddAchiveSpawnSpeedMul(0.25f);
    mgr().AddAttackMul(0.5f);
    mgr().AddCritDamageMul(0.75f);
    mgr().AddAttackMul(0.5f);
    EXPECT_EQ(player().levelRewardSpeed, 3.0f);
    EXPECT_EQ(player().achiveRewardSpeedMul, 0.25f);
    // The two calls add up, 0.5 + 0.5, and do not compound. These fractions are exact in binary,
    // so the floats can be compared for equality.
    EXPECT_EQ(player().rewardAttackMul, 1.0f);
    EXPECT_EQ(player().rewardCritDamageMul, 0.75f);
    EXPECT_EQ(log.Take(), (Names{"Speed", "Speed", "AttackMul", "CritMul", "AttackMul"}));
}

TEST_F(GameMgrEconomy, RoleSpeeds) {
    AddRole(101, 2.5f);
    AddRole(102, 2.5f);
    AddRole(111, 4.0f);
    struct Case {
        int32_t value;
        int32_t value2;
        double expected;
    };
    // A value of 0 or below produces nothing. Otherwise the figure is value times the role's
    // speed, 3 * 2.5 = 7.5, and a value2 of 0 or more doubles it to 15; how far value2 is above 0
    // makes no difference.
    const Case cases[] = {
        {-1, -1, 0.0}, {0, -1, 0.0}, {3, -1, 7.5}, {3, 0, 15.0}, {3, 5, 15.0},
    };
    for (const Case& c : cases) {
        role(101).value = c.value;
        role(101).value2 = c.value2;
        EXPECT_EQ(mgr().GetRoleSpeed(0), c.expected) << c.value << "/" << c.value2;
        // The total equals the figure of role 101 alone, because role 102 has not been given a
        // value yet.
        EXPECT_EQ(mgr().GetFloatRolesSpeed(), c.expected);
    }
    // The last role reports its own figure but never counts toward production.
    role(111).value = 2;
    // The argument is an index from 0, so 10 is role 111: 2 * 4.0 = 8. The total below stays at
    // the 15 that role 101 kept from the last case.
    EXPECT_EQ(mgr().GetRoleSpeed(10), 8.0);
    EXPECT_EQ(mgr().GetFloatRolesSpeed(), 15.0);
    // A role teased to exactly 0 is unlocked but produces nothing; 1 counts.
    role(102).value = 1;
    EXPECT_EQ(mgr().GetFloatRolesSpeed(), 17.5);
}

TEST_F(GameMgrEconomy, RoleArithmeticIsSinglePrecisionInOrder) {
    AddRole(101, 0.3f);
    role(101).value = 7;
    role(101).speedMul = 1.1f;
    // The volatile reads force the product to be worked out at run time, in float and from left to
    // right, instead of being folded from constants.
    volatile float speedMul = 1.1f;
    volatile float need = 0.3f;
    const float product = speedMul * need * 7.0f;
    EXPECT_EQ(mgr().GetRoleSpeed(0), static_cast<double>(product));
    // The same factors multiplied in double give another number, so this fails if the manager
    // widens its operands too early.
    EXPECT_NE(mgr().GetRoleSpeed(0), 1.1 * 0.3 * 7.0);

    player().levelRewardSpeed = 0.1f;
    player().baseSpeedMul = 1.3f;
    player().achiveRewardSpeedMul = 0.7f;
    const float achieve = 0.7f + 1.0f;
    // The reward speed plus the role speed times its multiplier is summed in double, while the 1
    // is added to the achievement factor in float before the final product.
    const double expected =
        (static_cast<double>(0.1f) + static_cast<double>(product) * static_cast<double>(1.3f)) *
        static_cast<double>(achieve);
    EXPECT_EQ(mgr().baseSpeed(), expected);
}

TEST_F(GameMgrEconomy, SpeedBuffsAddTheirFactors) {
    player().levelRewardSpeed = 10.0f;
    player().baseSpeedMul = 1.0f;
    player().achiveRewardSpeedMul = 0.5f;
    EXPECT_EQ(mgr().baseSpeed(), 15.0);
    EXPECT_EQ(mgr().speed(), 15.0);

    GameConfig::globalConfig.adAddSpawnSpeedMul = 2;
    mgr().globalSpeedBuff = std::make_unique<AdSpawnSpeedBuff>();
    mgr().globalSpeedBuff->Activate(nullptr);
    EXPECT_EQ(mgr().speed(), 30.0);

    const SkillConfig& four = AddSkillLevel(4, 1, {3.0f}, 10.0f);
    BaseBuff* skillBuff = mgr().AddBuff(std::make_unique<SpawnSpeedBuff>());
    skillBuff->Activate(&four);
    // Factors of different buffs are summed before they multiply: 15 * (2 + 3) = 75, where
    // multiplying them in turn would give 90. The base speed leaves buffs out and stays at 15.
    EXPECT_EQ(mgr().speed(), 75.0);
    EXPECT_EQ(mgr().baseSpeed(), 15.0);
    // Only the first skill speed buff counts.
    mgr().AddBuff(std::make_unique<SpawnSpeedBuff>())->Activate(&four);
    EXPECT_EQ(mgr().speed(), 75.0);
    // The second skill buff still announces itself although it does not change the speed. The
    // filter lets the SpeedSkill names through as well.
    EXPECT_EQ(log.Only({"Speed"}),
              (Names{"Speed", "SpeedSkill(on)", "Speed", "SpeedSkill(on)", "Speed"}));
}

TEST_F(GameMgrEconomy, ZeroFactorLeavesTheBaseSpeed) {
    player().levelRewardSpeed = 4.0f;
    GameConfig::globalConfig.adAddSpawnSpeedMul = 0;
    mgr().globalSpeedBuff = std::make_unique<AdSpawnSpeedBuff>();
    // A factor of 0 must not be used as a multiplier, which would stop production at 4 * 0 = 0.
    EXPECT_EQ(mgr().speed(), 4.0);
}

TEST_F(GameMgrEconomy, LanguageSwitch) {
    mgr().SetLanguage(LanguageType::Japanese);
    EXPECT_EQ(player().selectLanguage, LanguageType::Japanese);
    EXPECT_EQ(log.Take(), (Names{"Language"}));
}

TEST_F(GameMgrEconomy, HandlerUnsubscribingItselfDuringARaise) {
    struct Once {
        int calls = 0;
        void OnSon() {
            ++calls;
            // Once this has run, the event no longer holds a pointer to the local object, so later
            // raises cannot reach it.
            GameMgr::instance().events().SonChangeEvent.Unsubscribe<&Once::OnSon>(this);
        }
    } once;
    mgr().events().SonChangeEvent.Subscribe<&Once::OnSon>(&once);
    mgr().AddSon(1);
    mgr().AddSon(1);
    EXPECT_EQ(once.calls, 1);
    // The recorder subscribed before it saw both raises.
    EXPECT_EQ(log.Only({"Son"}), (Names{"Son", "Son"}));
}

TEST_F(GameMgrEconomy, ResetGivesAFreshManager) {
    mgr().AddSkill(1);
    mgr().lastSkillId = 3;
    // The reset also drops the subscriptions of the fixture's own log and the player record, so
    // nothing after it may count on either.
    GameMgr::ResetForTests();
    EXPECT_EQ(mgr().playerVo(), nullptr);
    EXPECT_EQ(mgr().lastSkillId, 0);
    EXPECT_EQ(mgr().events().SonChangeEvent.HandlerCount(), 0u);
    EXPECT_TRUE(mgr().buffs().empty());
}
