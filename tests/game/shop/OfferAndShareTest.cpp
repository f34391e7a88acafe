// The doubled-sons offer as its window shows it, and the once-a-day share.
#include "game/shop/DoublePeopleOffer.h"
#include "game/shop/ShareRules.h"
#include "tests/game/progression/RulesFixture.h"

namespace {

class Offers : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        GlobalConfig& c = GameConfig::globalConfig;
        c.rewardPeopleCounts = {100, 1000, 10000};
        c.rewardPeoplePrice = {10, 20, 30};
        c.rewardPeopleHideAdBtnCount = 500;
        c.rewardPeopleLimitCount = 5000;
    }
};

TEST_F(Offers, DoubledSonsOffer) {
    struct Case {
        int64_t sons;
        bool showAd;
        int64_t rewardCount;
        int32_t price;
    };
    const Case cases[] = {
        {50, true, 50, 10},      {499, true, 499, 20},    {500, false, 500, 20},
        {1000, false, 1000, 20}, {4000, false, 4000, 30}, {90000, false, 5000, 30},
    };
    for (const Case& c : cases) {
        const DoublePeopleOffer o = DoublePeopleOffer::Make(c.sons);
        EXPECT_EQ(o.showAd, c.showAd) << c.sons;
        EXPECT_EQ(o.adCount, c.sons) << c.sons; // the ad is not capped
        EXPECT_EQ(o.rewardCount, c.rewardCount) << c.sons;
        EXPECT_EQ(o.price, c.price) << c.sons;
    }
    GameConfig::globalConfig.rewardPeopleCounts.clear();
    EXPECT_FALSE(DoublePeopleOffer::TierPrice(10).has_value());
    EXPECT_FALSE(mgr().BuyDoubleSonCount(10));
}

TEST_F(Offers, OneShareRewardPerUniversalDay) {
    // 2023-11-14 23:59 UTC, then 00:01 the next day (the wall clock's zone is an hour ahead).
    engine::WallClock::Freeze(1'699'919'940'000 + 86'400'000, 3600);
    EXPECT_FALSE(ShareRules::SharedToday(player().lastShareTime)); // never shared
    mgr().ShareFaceBook();
    EXPECT_TRUE(ShareRules::SharedToday(player().lastShareTime));
    engine::WallClock::Advance(120);
    EXPECT_FALSE(ShareRules::SharedToday(player().lastShareTime));
    mgr().ShareFaceBook();
    EXPECT_TRUE(ShareRules::SharedToday(player().lastShareTime));
    // A stamp kept in local time is compared by its universal date.
    EXPECT_TRUE(ShareRules::SharedToday(engine::WallClock::Now()));
}

} // namespace
