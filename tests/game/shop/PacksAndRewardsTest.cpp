// Paid packs (gift packs, doubled sons), the offline reward with a moved wall clock, the share
// reward and the purchase grants over the game manager.
#include "game/core/ProductionClock.h"
#include "game/core/Utils.h"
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

// Every save stamps the current time, whatever the stamp was: a clock once set far ahead and then
// corrected pays again from the next save; a clock behind the stamp pays nothing; a long gap pays
// one capped reward; a received reward stamps its gap over.
TEST_F(OfflineReward, QuitStampFollowsTheClockBothWays) {
    enum class Op { Save, Move, Check, Receive };
    struct Step {
        Op op;
        double seconds = 0;   // Move
        bool offered = false; // Check
        int64_t reward = 0;   // Check, when offered
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"clock set forward once, then back",
         {{Op::Save},
          {Op::Move, 1e7},
          {Op::Check, 0, true, 7200},
          {Op::Receive},
          {Op::Save},       // played while the clock was months ahead
          {Op::Move, -1e7}, // corrected
          {Op::Check, 0, false},
          {Op::Save}, // the stamp comes back with the clock
          {Op::Move, 1000},
          {Op::Check, 0, true, 2000}}},
        {"clock set back",
         {{Op::Save},
          {Op::Move, -100'000},
          {Op::Check, 0, false},
          {Op::Save},
          {Op::Move, 299},
          {Op::Check, 0, false},
          {Op::Move, 101},
          {Op::Check, 0, true, 800}}},
        {"long gap",
         {{Op::Save},
          {Op::Move, 1e6},
          {Op::Check, 0, true, 7200},
          {Op::Receive},
          {Op::Check, 0, false}, // the paid gap does not pay twice
          {Op::Move, 400},
          {Op::Check, 0, true, 800}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::WallClock::Freeze(kStartMs, 3600);
        player().lastQuitTime = 0;
        player().sonsCount = 0;
        mgr().outlineReward = 0;
        int64_t paid = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            const Step& step = c.steps[i];
            switch (step.op) {
            case Op::Save:
                clock.OnSaveGame();
                EXPECT_EQ(player().lastQuitTime,
                          Utils::GetCurrentTimepByDateTime(engine::WallClock::UtcNow()));
                break;
            case Op::Move:
                engine::WallClock::Advance(step.seconds);
                break;
            case Op::Check:
                EXPECT_EQ(mgr().CheckOutlineReward(), step.offered);
                if (step.offered) {
                    EXPECT_EQ(mgr().outlineReward, step.reward);
                }
                break;
            case Op::Receive:
                paid += mgr().outlineReward;
                mgr().ReceiveOutlineReward(false);
                EXPECT_EQ(player().sonsCount, paid);
                break;
            }
        }
    }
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
