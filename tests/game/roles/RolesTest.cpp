// Role progression: tease costs, tease values and the red dot, the roster's tap and gate rules,
// the three unlocks, the alternate and double models and the figure hints.
#include "game/core/LevelVo.h"
#include "game/roles/RoleRoster.h"
#include "tests/game/progression/RulesFixture.h"

namespace {

// Fixture for the role tests. SetUp replaces two of the roster's callbacks with recorders, so a
// test can see whether a tap asked for an unlock hint (the role ids land in hints) or re-enabled
// scrolling (scrollEnabled counts the calls). The values the tests rely on: a role's value is -1
// while locked, 0 once unlocked, and then counts teases; value2 does the same for the double
// model. Ids run from 101 to 111, while indexes such as the red dot's start at 0, so role 103 has
// index 2.
class Roles : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        ConfigureAllRoles();
        // The callbacks capture this; they stay valid because the roster is a member of the same
        // fixture and cannot outlive it.
        roster.openUnlockHint = [this](int32_t id) { hints.push_back(id); };
        roster.enableScroll = [this] { ++scrollEnabled; };
    }

    RoleRoster roster;
    std::vector<int32_t> hints;
    int32_t scrollEnabled = 0;
};

TEST_F(Roles, TeaseCostGrowsByTheFactorPerTease) {
    struct Case {
        int32_t value;
        int64_t cost;
    };
    // 20 × 1.5^value in float, truncated.
    for (const Case c : {Case{0, 20}, Case{1, 30}, Case{2, 45}, Case{3, 67}, Case{10, 1153}}) {
        role(101).value = c.value;
        EXPECT_EQ(mgr().ConsumeSon(101), c.cost) << c.value;
    }
    // The last role is exempt from the growth: at value 5 the formula above would ask for 151.
    role(111).value = 5;
    EXPECT_EQ(mgr().ConsumeSon(111), 0);
}

TEST_F(Roles, AddTeaseValueRaisesTheValuesAndTheRedDot) {
    // From -1 to 0 is a fresh unlock. Role 103 has index 2, above the current dot of 1, so the dot
    // moves to 2 and its event follows the speed event. value2 stays -1, since the double model is
    // still locked.
    role(103).value = -1;
    player().redDotId = 1;
    mgr().AddTeaseValue(103, 1);
    EXPECT_EQ(role(103).value, 0);
    EXPECT_EQ(role(103).value2, -1);
    EXPECT_EQ(rules.Take(), (Names{"Tease103=0", "Speed", "RedDot"}));
    EXPECT_EQ(player().redDotId, 2);

    // A role below the red dot, or one that is not freshly unlocked, leaves it.
    role(101).value = -1;
    // Role 101 is freshly unlocked but its index 0 is below the dot; role 103 only goes from 0 to
    // 1, which is no unlock.
    mgr().AddTeaseValue(101, 1);
    mgr().AddTeaseValue(103, 1);
    EXPECT_EQ(rules.Take(), (Names{"Tease101=0", "Speed", "Tease103=1", "Speed"}));
    EXPECT_EQ(player().redDotId, 2);
}

TEST_F(Roles, DoubleModelTeasesBothValuesAndDoublesProduction) {
    role(101).value = 3;
    // Read before value2 is set, so this is the undoubled speed at three teases. Speed is linear
    // in the tease value: dividing by 3 gives one tease's share, times 4 for the new value, times
    // 2 for the double model.
    const double single = mgr().GetRoleSpeed(0);
    role(101).value2 = 0;
    mgr().AddTeaseValue(101, 1);
    EXPECT_EQ(role(101).value, 4);
    EXPECT_EQ(role(101).value2, 1);
    EXPECT_DOUBLE_EQ(mgr().GetRoleSpeed(0), single / 3.0 * 4.0 * 2.0);
    EXPECT_TRUE(mgr().CheckIsDoubleModel(101));
    EXPECT_FALSE(mgr().CheckIsDoubleModel(102));
}

TEST_F(Roles, TapOnARoleCard) {
    struct Case {
        const char* what;
        int32_t roleId;
        int32_t value;         // the role's tease value
        int32_t previousValue; // the role before it
        int32_t currentLevel;
        bool teased;
        bool hint;
    };
    // A role that has been teased already skips the check on the role before it, as the first row
    // shows with a previous value of 0. An untouched role needs ten teases on the previous one: 9
    // gives the hint even when the level is passed.
    const Case cases[] = {
        {"teased role", 103, 2, 0, 1, true, false},
        {"first role unlocked", 101, 0, 0, 1, true, false},
        {"first role locked, level not passed", 101, -1, 0, 1, false, true},
        {"next role after ten teases", 102, 0, 10, 1, true, false},
        {"locked role after ten teases, level not passed", 102, -1, 10, 2, false, true},
        {"previous role short of ten, level not passed", 102, 0, 9, 2, false, true},
        {"previous role short of ten, level passed, short of its threshold", 102, 0, 9, 5, false,
         true},
        {"previous role short of ten, level passed, unlocked", 103, 0, 9, 5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hints.clear();
        // Lock every role again, so that values set by one row cannot open a gate in the next.
        for (int32_t id = 101; id <= 111; ++id) {
            role(id).value = -1;
        }
        role(c.roleId).value = c.value;
        // Role 101 has no role before it, so its rows' previousValue is unused.
        if (c.roleId > 101) {
            role(c.roleId - 1).value = c.previousValue;
        }
        campaign().currentLevel = c.currentLevel;
        // Far above any cost in the table (45 at most, for value 2), so a refused tease can only
        // come from the gate.
        player().sonsCount = 1'000'000;
        const int32_t before = role(c.roleId).value;
        roster.OnHitClick(c.roleId);
        EXPECT_EQ(role(c.roleId).value, c.teased ? before + 1 : before);
        EXPECT_EQ(!hints.empty(), c.hint);
    }
}

TEST_F(Roles, GateTeasesAPassedRoleWhosePreviousRoleIsFarEnough) {
    campaign().currentLevel = 5; // level 2 (role 102's) passed
    role(101).value = 10;
    role(102).value = 0;
    player().sonsCount = 1000;
    roster.UnlockTap(102);
    EXPECT_EQ(role(102).value, 1);
    // One tease short of the previous role's threshold: the hint.
    role(102).value = 9;
    role(103).value = 0;
    roster.UnlockTap(103);
    EXPECT_EQ(hints, (std::vector<int32_t>{103}));
    EXPECT_EQ(role(103).value, 0);
}

// With role 110 at 9 the tap only hints; at 10 one tap both unlocks and teases. Having no sons at
// that point proves the tease costs nothing. The closing speed check uses index 9, role 110, as
// the whole production although role 111 is at 1.
TEST_F(Roles, LastRoleUnlocksByATapAndIsTeasedForFree) {
    campaign().currentLevel = 51;
    role(110).value = 9;
    roster.OnHitClick(111);
    EXPECT_EQ(role(111).value, -1); // role 110 has fewer than ten teases
    EXPECT_EQ(hints, (std::vector<int32_t>{111}));
    hints.clear();
    role(110).value = 10;
    player().sonsCount = 0;
    roster.OnHitClick(111);
    // Unlocked to 0 by the tap, then teased by the gate at no cost.
    EXPECT_EQ(role(111).value, 1);
    EXPECT_TRUE(hints.empty());
    EXPECT_TRUE(Logged("点到了"));
    // Role 111 never produces.
    EXPECT_DOUBLE_EQ(mgr().GetFloatRolesSpeed(), mgr().GetRoleSpeed(9));
}

TEST_F(Roles, TeaseSpendsTheCostInOrder) {
    role(101).value = 1;
    player().sonsCount = 100;
    guide().SaveGuideId(1, 11);
    guide().guideConfig = nullptr;
    // Drops whatever the set-up raised, so the list below holds the tease's events alone.
    rules.Take();
    roster.Comfort(101);
    EXPECT_EQ(player().sonsCount, 70);
    // The value rises before the sons are spent: the cost of 30 is the one for value 1, leaving 70
    // of 100. TipRefresh-1 closes the list because two teases are too few to point at the next
    // role.
    EXPECT_EQ(rules.Take(),
              (Names{"Tease101=2", "Speed", "Figure101", "Son", "CostSon30", "TipRefresh-1"}));
    EXPECT_EQ(scrollEnabled, 1);
    EXPECT_EQ(guideLog.Take(), (Names{"OverEvent:TeaseGirl/1"}));
}

TEST_F(Roles, TeaseWithTooFewSonsShowsTheCost) {
    role(101).value = 1;
    // One short of the 30 that value 1 costs. The tip refresh is still raised, but scrolling is
    // not re-enabled.
    player().sonsCount = 29;
    roster.Comfort(101);
    EXPECT_EQ(role(101).value, 1);
    EXPECT_EQ(player().sonsCount, 29);
    EXPECT_EQ(rules.Take(), (Names{"SonTip101", "TipRefresh-1"}));
    EXPECT_EQ(scrollEnabled, 0);
}

TEST_F(Roles, CoinUnlock) {
    player().coin = 30;
    player().redDotId = 0;
    EXPECT_TRUE(roster.CoinImmediately(103));
    EXPECT_EQ(role(103).value, 0);
    EXPECT_EQ(player().coin, 0);
    EXPECT_EQ(player().redDotId, 2);
    // The red dot moves without its event; no tease events either.
    EXPECT_EQ(rules.Take(), (Names{"BuyRole103", "Coin"}));

    // Too few coins, or a role sold for money (price 0 or below): nothing.
    player().coin = 29;
    EXPECT_FALSE(roster.CoinImmediately(104));
    // UnlockType holds the coin price here; zero and negative prices are refused however many
    // coins the player has.
    GameConfig::role["105"].UnlockType = 0;
    GameConfig::role["106"].UnlockType = -5;
    player().coin = 100;
    EXPECT_FALSE(roster.CoinImmediately(105));
    EXPECT_FALSE(roster.CoinImmediately(106));
    EXPECT_EQ(player().coin, 100);
    EXPECT_EQ(role(104).value, -1);
    EXPECT_EQ(role(105).value, -1);
    EXPECT_EQ(role(106).value, -1);
}

TEST_F(Roles, AlternateModelNeedsItsTeaseValue) {
    role(101).value = 19;
    mgr().UnlockSexModel(101);
    EXPECT_FALSE(role(101).isSex);
    EXPECT_TRUE(Logged("未达到解锁条件"));
    role(101).value = 20;
    mgr().UnlockSexModel(101);
    EXPECT_TRUE(role(101).isSex);
    // Taken once for both calls, so the single event also shows that the refused attempt at 19
    // raised none.
    EXPECT_EQ(rules.Take(), (Names{"Sex101"}));
}

TEST_F(Roles, DoubleModelByAds) {
    role(101).value = 30;
    EXPECT_TRUE(mgr().CheckCanDoubleModel(101));
    role(101).value = 29;
    EXPECT_FALSE(mgr().CheckCanDoubleModel(101));
    // The second argument is the unlock type, 1 being ads. Two calls only count and raise
    // DoubleAd; the third unlocks and raises Double101 instead. The tease value is still 29 here,
    // so the counting does not depend on it.
    mgr().UnlockDoubleModel(101, 1);
    mgr().UnlockDoubleModel(101, 1);
    EXPECT_EQ(role(101).value2, -1);
    EXPECT_EQ(rules.Take(), (Names{"DoubleAd", "DoubleAd"}));
    mgr().UnlockDoubleModel(101, 1);
    EXPECT_EQ(role(101).value2, 0);
    EXPECT_EQ(role(101).adTimes, 3);
    EXPECT_EQ(rules.Take(), (Names{"Double101"}));
    // Another unlock type than the role's is ignored.
    mgr().UnlockDoubleModel(101, 3);
    EXPECT_TRUE(rules.Take().empty());
}

TEST_F(Roles, DoubleModelByCoinsAndByPurchase) {
    Role& byCoins = GameConfig::role["102"];
    byCoins.doubleUnlockType = 2;
    // A fractional price shows both roundings: 50 coins are refused, 51 are accepted and lose 50.
    byCoins.doubleUnlockCount = 50.9f;
    player().coin = 50;
    mgr().UnlockDoubleModel(102, 2);
    EXPECT_EQ(role(102).value2, -1);
    EXPECT_EQ(rules.Take(), (Names{"Tip:coinNotEnough"}));
    player().coin = 51;
    mgr().UnlockDoubleModel(102, 2);
    EXPECT_EQ(role(102).value2, 0);
    EXPECT_EQ(player().coin, 1); // the price truncated: 50
    EXPECT_EQ(rules.Take(), (Names{"Coin", "Double102"}));

    GameConfig::role["109"].doubleUnlockType = 3;
    role(109).value2 = 7;
    mgr().UnlockDoubleModel(109, 3); // a repeated purchase starts the double model afresh
    EXPECT_EQ(role(109).value2, 0);
}

TEST_F(Roles, UnlockRedDotByLevelRewardAndPurchase) {
    LevelConfig l;
    l.levelId = 1;
    l.roleReward = 102;
    GameConfig::levelTable.push_back(l);
    campaign().currentLevel = 2;
    campaign().levelDatas->push_back(LevelData{});
    mgr().GetRewardByLevel(1);
    EXPECT_EQ(role(102).value, 0);
    EXPECT_EQ(player().redDotId, 1);
    // Only the presence of the red dot event is checked, leaving the reward free to raise others
    // around it.
    const Names events = rules.Take();
    EXPECT_NE(std::find(events.begin(), events.end(), "RedDot"), events.end());
}

TEST_F(Roles, FigureHintPointsAtTheNextLockedRole) {
    struct Case {
        int32_t index;
        int32_t value;
        int32_t nextValue;
        int32_t raised; // -2: nothing raised
    };
    // The next role's index is raised only if this role has at least ten teases and the next one
    // stands at exactly 0: index 0 with 10 and 0 gives 1. A next role at -1 or 1 gives -1, an
    // event that points at nobody. Index 9 is role 110, whose successor is the last role, and
    // raises no event at all.
    const Case cases[] = {
        {0, 10, 0, 1}, {0, 9, 0, -1},  {0, 10, 1, -1},
        {8, 12, 0, 9}, {9, 20, 0, -2}, {0, 10, -1, -1},
    };
    for (const Case& c : cases) {
        role(101 + c.index).value = c.value;
        role(102 + c.index).value = c.nextValue;
        mgr().TipRefreshFigure(c.index);
        const Names events = rules.Take();
        if (c.raised == -2) {
            EXPECT_TRUE(events.empty()) << c.index;
        } else {
            EXPECT_EQ(events, (Names{"TipRefresh" + std::to_string(c.raised)})) << c.index;
        }
    }
}

TEST_F(Roles, Announcements) {
    mgr().RefreshFigure(104);
    mgr().SonTips(105);
    mgr().FirGureActions(106);
    mgr().particlTransform(1.0f, 2.0f, 3.0f);
    mgr().Speed();
    mgr().OnRedDot();
    mgr().OnCloseRedDot();
    EXPECT_EQ(rules.Take(), (Names{"BuyRole104", "SonTip105", "Figure106", "Particle1,2,3",
                                   "SpeedEvent", "RedDot", "CloseRedDot"}));
    // A locked role and an unknown id both give -1, so the count alone cannot tell them apart;
    // GetGirl returns null for an id past the last role.
    EXPECT_EQ(mgr().GetGirlCount(101), -1);
    EXPECT_EQ(mgr().GetGirlCount(99), -1);
    EXPECT_EQ(mgr().GetGirl(112), nullptr);
}

} // namespace
