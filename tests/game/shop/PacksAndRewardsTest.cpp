// Paid packs (gift packs, doubled sons), the offline reward with a moved wall clock, the share
// reward and the purchase grants over the game manager.
#include "game/core/ProductionClock.h"
#include "game/platform/PurchaseDispatch.h"
#include "game/shop/GameMgrPurchaseGrants.h"
#include "tests/game/progression/RulesFixture.h"

#include <limits>

namespace {

class Packs : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        GiftConfig& g = GameConfig::giftTable["1"];
        g.id = 1;
        g.productName = "starter";
        g.people = 500;
        g.coin = 30;
        g.flash = 3;
        GlobalConfig& c = GameConfig::globalConfig;
        c.rewardPeopleCounts = {100, 1000, 10000};
        c.rewardPeoplePrice = {10, 20, 30};
    }
    bool Owns(const std::string& product) {
        const auto& owned = *player().alreadyOwnerProducts;
        return std::find(owned.begin(), owned.end(), product) != owned.end();
    }
};

TEST_F(Packs, AGiftPaysOnce) {
    player().sonsCount = 0;
    player().maxLiveSonCount = 1000;
    mgr().BuyGift("starter");
    EXPECT_EQ(player().sonsCount, 500);
    EXPECT_EQ(player().coin, 30);
    EXPECT_EQ(player().flashCount, 3);
    EXPECT_TRUE(Owns("starter"));
    EXPECT_EQ(rules.Take(), (Names{"Son", "Coin(fly)", "Flash", "Gift"}));
    mgr().BuyGift("starter");
    mgr().BuyGift("unknown"); // no such gift: nothing, and not recorded as owned
    EXPECT_EQ(player().sonsCount, 500);
    EXPECT_FALSE(Owns("unknown"));
    EXPECT_TRUE(rules.Take().empty());
}

TEST_F(Packs, DoubledSonsPriceFollowsTheTier) {
    struct Case {
        int64_t count;
        int32_t price;
    };
    // The first tier whose threshold is at least the count; past the last, the last.
    for (const Case c : {Case{1, 10}, Case{100, 10}, Case{101, 20}, Case{5000, 30}, Case{10000, 30},
                         Case{999999, 30}}) {
        player().coin = 100;
        player().sonsCount = 0;
        EXPECT_TRUE(mgr().BuyDoubleSonCount(c.count)) << c.count;
        EXPECT_EQ(player().coin, 100 - c.price) << c.count;
        EXPECT_EQ(player().sonsCount, c.count);
    }
    player().coin = 29;
    rules.Take();
    EXPECT_FALSE(mgr().BuyDoubleSonCount(5000));
    EXPECT_EQ(player().coin, 29);
    EXPECT_EQ(rules.Take(), (Names{"Tip:coinNotEnough"}));
}

class OfflineReward : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        player().levelRewardSpeed = 2.0f; // 2 sons a second
        player().sonsCount = 0;
        player().maxLiveSonCount = std::numeric_limits<int64_t>::max();
        clock.saveGame = [this] { ++saves; };
    }
    // The game saves (and stamps the quit time), then the clock moves by `seconds`.
    void QuitFor(double seconds) {
        clock.OnSaveGame();
        engine::WallClock::Advance(seconds);
    }

    ProductionClock clock;
    int saves = 0;
};

TEST_F(OfflineReward, GapsUnderFiveMinutesPayNothingAndAnHourIsTheMost) {
    struct Case {
        double away;
        bool offered;
        int64_t reward;
    };
    const Case cases[] = {
        {299, false, 0},    {300, true, 600},     {1000, true, 2000},
        {3600, true, 7200}, {10'000, true, 7200}, {1e9, true, 7200}, // far forward: capped
        {-50, false, 0},    {-1e6, false, 0},                        // moved back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.away);
        engine::WallClock::Freeze(kStartMs, 3600);
        player().lastQuitTime = 0;
        mgr().outlineReward = 0;
        QuitFor(c.away);
        EXPECT_EQ(mgr().CheckOutlineReward(), c.offered);
        if (c.offered) {
            EXPECT_EQ(mgr().outlineReward, c.reward);
        }
    }
    player().lastQuitTime = 0; // never saved
    EXPECT_FALSE(mgr().CheckOutlineReward());
}

TEST_F(OfflineReward, DoubleReceivePaysTwiceTheRewardOnce) {
    QuitFor(1000);
    ASSERT_TRUE(mgr().CheckOutlineReward());
    mgr().ReceiveOutlineReward(true);
    EXPECT_EQ(player().sonsCount, 4000);
    // Received: a second receive, or a second check of the same gap, pays nothing more.
    mgr().ReceiveOutlineReward(false);
    EXPECT_FALSE(mgr().CheckOutlineReward());
    EXPECT_EQ(player().sonsCount, 4000);
}

TEST_F(OfflineReward, AClockSetBackAndRightAgainPaysOnlyRealAbsence) {
    QuitFor(10);                          // quit at T, back 10 s later...
    engine::WallClock::Advance(-100'000); // ...with the clock set back a day
    EXPECT_FALSE(mgr().CheckOutlineReward());
    const int64_t stamp = player().lastQuitTime;
    QuitFor(0); // a save while the clock is behind keeps the later stamp
    EXPECT_EQ(player().lastQuitTime, stamp);
    engine::WallClock::Advance(100'000 + 20); // the clock is right again: 30 s really passed
    EXPECT_FALSE(mgr().CheckOutlineReward());
    engine::WallClock::Advance(400); // a real absence still pays, from the later stamp
    ASSERT_TRUE(mgr().CheckOutlineReward());
    EXPECT_EQ(mgr().outlineReward, 2 * 430);
}

TEST_F(OfflineReward, AClockSetFarForwardPaysOneCappedRewardOnly) {
    QuitFor(1e8);
    ASSERT_TRUE(mgr().CheckOutlineReward());
    EXPECT_EQ(mgr().outlineReward, 7200);
    mgr().ReceiveOutlineReward(false);
    engine::WallClock::Advance(-1e8); // set right again
    QuitFor(5000);
    EXPECT_FALSE(mgr().CheckOutlineReward());
    EXPECT_EQ(player().sonsCount, 7200);
}

TEST_F(OfflineReward, NeverNegativeNorPastTheLargestCount) {
    QuitFor(3600);
    player().levelRewardSpeed = -5.0f;
    ASSERT_TRUE(mgr().CheckOutlineReward());
    EXPECT_EQ(mgr().outlineReward, 0);
    player().levelRewardSpeed = std::numeric_limits<float>::max();
    player().achiveRewardSpeedMul = 1e30f;
    ASSERT_TRUE(mgr().CheckOutlineReward());
    EXPECT_EQ(mgr().outlineReward, std::numeric_limits<int64_t>::max());
    mgr().ReceiveOutlineReward(true);
    EXPECT_EQ(player().sonsCount, std::numeric_limits<int64_t>::max());
}

TEST_F(OfflineReward, ShareGrantsItsSonsAndStampsTheDay) {
    GameConfig::globalConfig.shareGetSonCount = 20000;
    mgr().ShareFaceBook();
    EXPECT_EQ(player().sonsCount, 20000);
    EXPECT_EQ(player().lastShareTime.ticks, engine::WallClock::UtcNow().ticks);
}

TEST_F(Packs, PurchaseGrantsReachTheRoleAndGiftRules) {
    ConfigureAllRoles();
    GameConfig::role["109"].doubleUnlockType = 3;
    GameMgrPurchaseGrants grants;
    PurchaseDispatch dispatch(grants);
    player().redDotId = 2;
    dispatch.Dispatch("role9");
    EXPECT_EQ(role(109).value, 0);
    EXPECT_EQ(player().redDotId, 8);
    dispatch.Dispatch("doublerole9");
    EXPECT_EQ(role(109).value2, 0);
    dispatch.Dispatch("starter");
    EXPECT_TRUE(Owns("starter"));
    const Names events = rules.Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "BuyRole109"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "Double109"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "Gift"), events.end());
}

} // namespace
