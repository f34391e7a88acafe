// House taps: what a tap adds and raises, the ten-second record and the house reactions.
#include "game/core/ItemVo.h"
#include "tests/game/progression/RulesFixture.h"

namespace {

// Starts without owned houses; a test makes a house owned by storing an item in the Sell state,
// which replaces an earlier entry with the same id.
class Houses : public RulesTest {
protected:
    void Own(int32_t id) {
        auto vo = std::make_unique<ItemVo>();
        vo->id = id;
        vo->state = ItemStateType::Sell;
        (*player().itemVoDict)[id] = std::move(vo);
    }
};

TEST_F(Houses, ATapAddsItsSonsAndIsCounted) {
    player().clickAddCount = 3;
    player().sonsCount = 10;
    player().maxLiveSonCount = 100;
    mgr().ClickHouse();
    EXPECT_EQ(player().sonsCount, 13);
    EXPECT_EQ(player().clickSpawnSonCount, 3);
    EXPECT_EQ(player().clickHouseCount, 1);
    // The first tap ever is a record of one, so the record's event is announced ahead of the sons
    // and the tap itself.
    EXPECT_EQ(player().TenTapMaxTimes, 1);
    EXPECT_EQ(rules.Take(), (Names{"TenMax", "Son", "ClickHouse"}));
}

TEST_F(Houses, TenSecondRecordKeepsTheLastTenWholeSeconds) {
    struct Tap {
        double at; // seconds after the start
        int32_t count;
    };
    int32_t best = 0;
    double now = 0.0;
    // The window includes its far edge: at 10 s the taps of second 0 still count, giving 4. At 11
    // s both have dropped out and the taps at 5, 10 and 11 remain, giving 3.
    for (const Tap t : {Tap{0, 1}, Tap{0, 2}, Tap{5, 3}, Tap{10, 4}, Tap{11, 3}}) {
        // The clock moves by differences, so the absolute times in the table are turned into
        // steps.
        engine::WallClock::Advance(t.at - now);
        now = t.at;
        const int32_t n = GameMgr::TapGetMaxTimes(mgr().TenTapTimes);
        EXPECT_EQ(n, t.count) << t.at;
        best = std::max(best, n);
    }
    EXPECT_EQ(best, 4);

    // Through the record: raised only when it rises.
    mgr().TenTapTimes.clear();
    // With a record of 2, the first two taps only reach it and stay silent; the third beats it and
    // is announced.
    player().TenTapMaxTimes = 2;
    mgr().CheckTenSecTapMaxTimes();
    mgr().CheckTenSecTapMaxTimes();
    EXPECT_TRUE(rules.Take().empty());
    mgr().CheckTenSecTapMaxTimes();
    EXPECT_EQ(player().TenTapMaxTimes, 3);
    EXPECT_EQ(rules.Take(), (Names{"TenMax"}));
}

TEST_F(Houses, ReactionsAnnounceOwnedHousesInTurn) {
    Own(1003);
    mgr().SwichRoomId(0);
    // While the first house isn't owned, the id passed in is announced in its place.
    EXPECT_EQ(rules.Take(), (Names{"Room0", "Room0", "Room1003", "Room1003"}));
    // At a count of 100 the four houses are announced once each, owned or not; at 101 the usual
    // rule is back.
    player().clickHouseCount = 100;
    mgr().SwichRoomId(0);
    EXPECT_EQ(rules.Take(), (Names{"Room1001", "Room1002", "Room1003", "Room1004"}));
    player().clickHouseCount = 101;
    Own(1001);
    // The first house is owned now, so the 7 passed in doesn't appear at all.
    mgr().SwichRoomId(7);
    EXPECT_EQ(rules.Take(), (Names{"Room1001", "Room1001", "Room1003", "Room1003"}));
}

TEST_F(Houses, RewardImageIsAnnounced) {
    mgr().RewardTipImageAppear({1.0f, 2.0f, 3.0f}, nullptr);
    EXPECT_EQ(rules.Take(), (Names{"RewardImage"}));
}

} // namespace
