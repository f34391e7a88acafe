// The boss strike clock and buying stun charges for sons.
#include "game/scene/BossStrikeTimer.h"
#include "game/scene/StungunRules.h"
#include "tests/game/progression/RulesFixture.h"

namespace {

// Sets the strike fraction to one in a hundred, so the kills below are the population divided by
// 100 and rounded down.
class StunAndStrike : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        GameConfig::bossConfig.bossAttFactor = 0.01f;
    }
};

TEST_F(StunAndStrike, ABossStrikesEveryTwoSeconds) {
    Boss b;
    b.hp = b.maxHp = 5.0f;
    player().sonsCount = 1000;
    BossStrikeTimer t;
    // Returns −1 when no strike is due, which keeps it apart from a strike that kills 0.
    EXPECT_EQ(t.Update(b, 1.9f), -1);
    EXPECT_EQ(t.Update(b, 0.1f), 10); // 2.0 s
    EXPECT_NEAR(t.timer, 0.0f, 1e-6f);
    // 990 × 0.01 = 9.9, so 9 die; of the 5 seconds 2 are spent and 3 remain.
    EXPECT_EQ(t.Update(b, 5.0f), 9); // a long frame strikes once and keeps the rest
    EXPECT_NEAR(t.timer, 3.0f, 1e-5f);
    // No time passes, yet the 3 seconds left over are enough for another strike: 981 gives 9.
    EXPECT_EQ(t.Update(b, 0.0f), 9);
    EXPECT_EQ(b.attTimes, 3);
    // 1000 − 10 − 9 − 9.
    EXPECT_EQ(player().sonsCount, 972);
    b.hp = 0.0f; // a dead boss strikes no more
    // The 1 second left and these 2 would be enough for a strike, so it's the hp that prevents it.
    EXPECT_EQ(t.Update(b, 2.0f), -1);
    EXPECT_EQ(b.attTimes, 3);
}

// The price depends on the charges already held: 10 for the first, then ten times more for each
// one held.
TEST_F(StunAndStrike, FlashPricesGrowTenfold) {
    EXPECT_EQ(StungunRules::FlashPrice(0), 10);
    EXPECT_EQ(StungunRules::FlashPrice(1), 100);
    EXPECT_EQ(StungunRules::FlashPrice(2), 1000);
    EXPECT_EQ(StungunRules::FlashPrice(5), 1'000'000);
}

TEST_F(StunAndStrike, BuyingAFlash) {
    struct Case {
        int32_t flashes;
        int32_t max;
        int64_t sons;
        StungunRules::BuyResult result;
        int64_t sonsAfter;
    };
    using R = StungunRules::BuyResult;
    // Holding no charge makes the price 10, holding one makes it 100, and holding two 1000. Having
    // exactly the price is enough. At the maximum the purchase is refused even when the sons would
    // cover it.
    const Case cases[] = {
        {0, 1, 10, R::Bought, 0},           {0, 1, 9, R::NotEnoughSons, 9},
        {1, 1, 1000, R::AtMaximum, 1000},   {1, 3, 100, R::Bought, 0},
        {2, 3, 999, R::NotEnoughSons, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flashes);
        player().flashCount = c.flashes;
        player().flashMaxCount = c.max;
        player().sonsCount = c.sons;
        int closed = 0;
        // Asked before paying, because a purchase raises the count that it looks at.
        EXPECT_EQ(StungunRules::CanHoldMore(), c.flashes < c.max);
        EXPECT_EQ(StungunRules::Topay([&closed] { ++closed; }), c.result);
        EXPECT_EQ(player().sonsCount, c.sonsAfter);
        const bool bought = c.result == R::Bought;
        EXPECT_EQ(player().flashCount, bought ? c.flashes + 1 : c.flashes);
        // The callback runs on a purchase alone; a refusal leaves it uncalled.
        EXPECT_EQ(closed, bought ? 1 : 0);
    }
}

} // namespace
