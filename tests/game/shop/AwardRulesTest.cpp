// Rewarded-ad buttons without the button: stored uses and their recharge, the checks before an
// ad, the one-frame wait, the analytics name, each kind's reward from its data string and which
// kinds close their window.
#include "game/shop/AwardRules.h"

#include "game/shop/Buffs.h"
#include "game/shop/Skill.h"
#include "tests/game/progression/RulesFixture.h"

#include <functional>

namespace {

// Drives AwardRules without a window: a press may call the ad hook, the ad's completion leaves a
// pending reward, and an Update on a later frame grants it. Make points the hooks at this
// fixture's counters and lists, so an award must not outlive the fixture. The tests move time with
// Step, which both ends the one-frame wait and feeds the recharge. Player state carries over
// between loop passes within one test, so loops either reset it or check the total at the end.
class Awards : public RulesTest {
protected:
    // An award whose ads complete at once (or never, while `watch` is false).
    AwardRules Make(AwardType type, float cd = 300.0f, int32_t maxTimes = 3) {
        AwardRules a(type, cd, maxTimes);
        // Completion runs inside the press itself, so a reward that still arrives later proves the
        // wait belongs to AwardRules. The count rises before the branch, so abandoned ads are
        // counted too.
        a.hooks.showRewardAd = [this](std::function<void()> done) {
            ++adsShown;
            if (watch) {
                done();
            }
        };
        a.hooks.openTip = [this](std::string_view key) { tips.emplace_back(key); };
        a.hooks.closeTopWindow = [this] { ++closed; };
        a.hooks.reportEvent = [this](const std::string& name) { reports.push_back(name); };
        return a;
    }
    // A press, then the next frame (the success routine runs there).
    void PressAndWait(AwardRules& a) {
        a.OnClickAwardBtn();
        a.Update(); // same frame: nothing yet
        // Without a step both Updates would fall in the same frame and the reward would stay
        // pending.
        Step(0.016f);
        a.Update();
    }

    // Read through the captured fixture when an ad is shown, so a test can change it after Make.
    bool watch = true;
    int adsShown = 0;
    int closed = 0;
    Names tips;
    Names reports;
};

TEST_F(Awards, UsesRunOutAndComeBackWithTheRecharge) {
    AwardRules a = Make(AwardType::AddSon);
    a.SetParams("5");
    Step(1.0f);
    for (int i = 0; i < 3; ++i) {
        PressAndWait(a);
    }
    EXPECT_EQ(a.currentTime, 0);
    EXPECT_EQ(player().sonsCount, 15);
    PressAndWait(a);
    EXPECT_EQ(tips, (Names{"MaxAdCountTip"}));
    EXPECT_EQ(adsShown, 3);
    // The next press first brings the count from 0 to 1, then its ad spends that use, so it ends
    // at 0 again.
    Step(300.0f); // 300 s after the third ad: one use back
    PressAndWait(a);
    EXPECT_EQ(adsShown, 4);
    EXPECT_EQ(a.currentTime, 0);
}

TEST_F(Awards, AbandonedAdsSpendNothingAndEachPressRecharges) {
    AwardRules a = Make(AwardType::AddSon);
    a.SetParams("1");
    a.currentTime = 0;
    // With the last ad at time zero, the 300-second step covers a full recharge. No ad completes
    // here, so this stamp never moves and each press finds the recharge due.
    a.lastAdTime = 0.0f;
    watch = false;
    Step(300.0f);
    a.OnClickAwardBtn(); // +1 use, ad abandoned
    EXPECT_EQ(a.currentTime, 1);
    a.OnClickAwardBtn(); // +1 again, counted from the last completed ad
    EXPECT_EQ(a.currentTime, 2);
    a.OnClickAwardBtn();
    a.OnClickAwardBtn();
    EXPECT_EQ(a.currentTime, 3); // never above the maximum
    Step(0.016f);
    a.Update();
    EXPECT_EQ(a.PendingCount(), 0u);
    EXPECT_EQ(player().sonsCount, 0);
}

// Four presses against a maximum of two: with a zero recharge time each press regains a use before
// the check, so the tip never appears.
TEST_F(Awards, NoRechargeTimeMeansEveryUseComesBack) {
    AwardRules a = Make(AwardType::AddSon, 0.0f, 2);
    a.SetParams("1");
    for (int i = 0; i < 4; ++i) {
        PressAndWait(a);
    }
    EXPECT_EQ(adsShown, 4);
    EXPECT_TRUE(tips.empty());
}

TEST_F(Awards, FullChargesShowTheTipInsteadOfAnAd) {
    AwardRules a = Make(AwardType::AddChargeTime);
    player().flashMaxCount = 3;
    player().flashCount = 3;
    a.OnClickAwardBtn();
    EXPECT_EQ(tips, (Names{"MaxFlashCountTip"}));
    EXPECT_EQ(adsShown, 0);
    // Below the maximum the same award object proceeds to its ad, and the charges go from 1 to 3.
    player().flashCount = 1;
    PressAndWait(a);
    EXPECT_EQ(player().flashCount, 3);
    EXPECT_EQ(closed, 1); // by the charge callback
    EXPECT_EQ(reports, (Names{"ad_awardAddChargeTime"}));
}

TEST_F(Awards, TheRewardWaitsOneFrame) {
    AwardRules a = Make(AwardType::AddCoin);
    CoinConfig& pack = GameConfig::coinTable["0"];
    pack.count = 100;
    CoinConfig& ad = GameConfig::coinTable["1"];
    ad.count = 25;
    a.OnClickAwardBtn();
    a.Update();
    EXPECT_EQ(player().coin, 0);
    // The use is spent with the grant, not when the ad completes, so all 3 remain during the wait.
    EXPECT_EQ(a.currentTime, 3);
    Step(0.016f);
    a.Update();
    EXPECT_EQ(player().coin, 25); // the last coin record
    EXPECT_EQ(a.currentTime, 2);
    EXPECT_FLOAT_EQ(a.lastAdTime, engine::Time::time());
    EXPECT_EQ(reports, (Names{"ad_awardAddCoin"}));
    EXPECT_EQ(closed, 1);
}

TEST_F(Awards, EachKindGrantsFromItsData) {
    ConfigureAllRoles();
    AddSkillLevel(1, 1, {2.0f}, 10.0f);
    GameConfig::globalConfig.adAddSpawnSpeedMul = 2;
    AchieveConfigs& ach = GameConfig::achieveTable["3"];
    ach.id = 3;
    ach.counts = {1, 2, 3};
    ach.rewardCounts = {1.0f, 2.0f, 4.0f};
    struct Case {
        AwardType type;
        std::string data;
        std::function<void()> prepare;
        std::function<bool()> granted;
        bool closes;
    };
    // The son count of 9000000000 does not fit in 32 bits, so it also checks that the data is
    // parsed as a 64-bit number. The offline row doubles 21 to 42. The last row has a constant
    // grant check, so it covers only the report name and the window staying open.
    const Case cases[] = {
        {AwardType::AddSpawnSpeed, "", [] {}, [this] { return mgr().globalSpeedBuff != nullptr; },
         true},
        {AwardType::AchieveDoubleReward, "3.2.0",
         [this] {
             (*player().achieveStates)[2] = std::vector<int32_t>{2, 2, 1};
         },
         [this] { return (*(*player().achieveStates)[2])[2] == 3 && player().coin == 4; }, true},
        {AwardType::AddSon, "9000000000", [] {},
         [this] { return player().sonsCount == 9'000'000'000; }, true},
        {AwardType::OfflineDoubleReward, "", [this] { mgr().outlineReward = 21; },
         [this] { return player().sonsCount == 42; }, true},
        {AwardType::UnlockSexModel, "102", [this] { role(102).value = 20; },
         [this] { return role(102).isSex; }, true},
        {AwardType::UnlockDoubleModel, "103", [this] { role(103).adTimes = 2; },
         [this] { return role(103).value2 == 0; }, false},
        {AwardType::LevelDoubleReward, "7", [] {}, [] { return true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(AwardTypeName(c.type)));
        // Several rows pay into the same counters, so each starts from zero. Reports are not
        // cleared, which is why the check below reads the last entry.
        player().sonsCount = 0;
        player().coin = 0;
        closed = 0;
        c.prepare();
        AwardRules a = Make(c.type);
        a.SetParams(c.data);
        PressAndWait(a);
        EXPECT_TRUE(c.granted());
        EXPECT_EQ(closed, c.closes ? 1 : 0);
        EXPECT_EQ(reports.back(), "ad_award" + std::string(AwardTypeName(c.type)));
    }
}

TEST_F(Awards, RefreshSkillResetsTheCooldown) {
    AddSkillLevel(1, 1, {2.0f}, 10.0f);
    (*player().skillList)[0] = std::make_unique<SkillVo>();
    (*player().skillList)[0]->level = 1;
    mgr().AddSkill(1);
    Skill* skill = mgr().GetSkill(1);
    // Stops the test here if the skill was not added, since the next line dereferences the
    // pointer.
    ASSERT_NE(skill, nullptr);
    // Marks the skill as just used, so the drop below -9999 can come only from the reward.
    skill->_lastApplyTime = engine::Time::time();
    AwardRules a = Make(AwardType::RefreshSkill);
    a.SetParams("1");
    PressAndWait(a);
    EXPECT_LT(skill->_lastApplyTime, -9999.0f);
}

TEST_F(Awards, MalformedDataGrantsNothing) {
    for (const char* bad : {"", "abc", "12x", "-", "3", "3.", ".2", "3.x.0"}) {
        AwardRules a = Make(AwardType::AchieveDoubleReward);
        a.SetParams(bad);
        PressAndWait(a);
    }
    // Trailing characters reject the whole string, so "12x" does not pay 12. The last entry is
    // larger than a signed 64-bit integer can hold, about 9.2e18, and pays nothing rather than a
    // clamped amount.
    for (const char* bad : {"", "abc", "12x", "-", "1.5", "99999999999999999999"}) {
        AwardRules a = Make(AwardType::AddSon);
        a.SetParams(bad);
        PressAndWait(a);
    }
    // Checked once after both loops: the counts are never reset between strings, so a grant from
    // any of them would still show.
    EXPECT_EQ(player().sonsCount, 0);
    EXPECT_EQ(player().coin, 0);
}

} // namespace
