// The tutorial played headless over the shipped configuration: guide 1 from the first start to
// its end with game operations and guide reports only, in normal and restricted mode; the resume
// after a restart at every step; guides 2 and 3 starting on their triggers.
#include "game/core/GameConfig.h"
#include "game/core/GuideConfig.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "tests/game/progression/ProgressionHarness.h"

#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

using H = ProgressionHarness;
using Names = std::vector<std::string>;

// The events of the guide only (entered steps, ends, triggers and over-events that reach the
// controller), in order.
Names GuideEvents(const H& h) {
    Names out;
    for (const std::string& e : h.events) {
        if (e.rfind("Enter", 0) == 0 || e == "Over") {
            out.push_back(e);
        }
    }
    return out;
}

TEST(Tutorial, FirstStartEntersTheFirstStepAndShowsTheRoom) {
    H h;
    EXPECT_EQ(h.GuideStep(), 1001);
    EXPECT_TRUE(h.guide().isGuiding);
    EXPECT_EQ(h.player().currentGuidId, 1);
    EXPECT_EQ(h.player().currentGuideLevel, 1);
    EXPECT_TRUE(h.Raised("Trigger:FirstLoginGame/1"));
    EXPECT_EQ(h.showRoomCount, 1);
    EXPECT_EQ(h.player().sonsCount, GameConfig::globalConfig.initSonCount);
}

TEST(Tutorial, GuideOnePlaysToItsEndInNormalMode) {
    H h;
    h.Run({
        H::Over(GuideOverEventEnum::Click), // the story
        H::Over(GuideOverEventEnum::Click), // "isDebugToRoom": on to step 5 (into the room)
    });
    EXPECT_EQ(h.GuideStep(), 1005);
    EXPECT_EQ(h.player().currentGuideLevel, 5);
    EXPECT_TRUE(h.Raised("Highlight:OneHouseBtn"));

    // The 15th tap ends step 5 and enters step 6 on the same tap; its own over-event
    // (ClickHouseFifteen) is not step 6's and is ignored.
    h.Run({H::Tap(14)});
    EXPECT_EQ(h.GuideStep(), 1005);
    h.events.clear();
    h.Run({H::Tap(1)});
    EXPECT_EQ(GuideEvents(h), (Names{"Over", "Enter1006"}));
    EXPECT_TRUE(h.guide().isGuiding);
    EXPECT_EQ(h.player().currentGuideLevel, 6);

    h.Run({
        H::Over(GuideOverEventEnum::ClickBackSceneBtn),
        H::Over(GuideOverEventEnum::OpenBattlePanel),
    });
    EXPECT_EQ(h.GuideStep(), 1008);
    ASSERT_TRUE(h.PassLevel());
    // The battle panel's AttackMap ends step 8; its PassOneLevel trigger enters step 9.
    EXPECT_EQ(h.GuideStep(), 1009);
    EXPECT_TRUE(h.guide().isGuiding);
    h.Run({H::Op("collect the level reward", [](H& x) {
        x.mgr().GetRewardByLevel(1);
        x.guide().RaiseGuideOverTriggerEvent("ReceiveReward", 1);
    })});
    EXPECT_EQ(h.mgr().GetGirlCount(101), 0); // level 1 gives role 101
    EXPECT_TRUE(h.Raised("RedDot"));
    EXPECT_EQ(h.GuideStep(), 1010);

    h.Run({H::Over(GuideOverEventEnum::GetFirstGirl)});
    EXPECT_EQ(h.GuideStep(), 1011);
    const int64_t sons = h.player().sonsCount;
    const int64_t cost = h.mgr().ConsumeSon(101);
    EXPECT_EQ(cost, 20);
    h.roster.OnHitClick(101);
    EXPECT_EQ(h.mgr().GetGirlCount(101), 1);
    EXPECT_EQ(h.player().sonsCount, sons - cost);
    EXPECT_EQ(h.GuideStep(), 1012);

    h.events.clear();
    h.Run({H::Over(GuideOverEventEnum::OpenSpawnPanel)});
    EXPECT_EQ(h.GuideStep(), 1013);
    EXPECT_TRUE(h.Raised("SpawnBoss")); // the spawn panel's guide boss
    EXPECT_EQ(h.mgr().liveBossCount, 1);
    ASSERT_TRUE(h.KillBoss());
    EXPECT_EQ(h.mgr().liveBossCount, 0);
    EXPECT_EQ(h.GuideStep(), 1014);

    h.Run({
        H::Over(GuideOverEventEnum::ClickGuideDesc),
        H::Over(GuideOverEventEnum::ClickFlashBtn),
    });
    EXPECT_EQ(h.GuideStep(), 1016);
    h.events.clear();
    h.Run({H::Over(GuideOverEventEnum::Click)});
    EXPECT_EQ(GuideEvents(h), (Names{"Over"}));
    EXPECT_TRUE(h.GuideFinished(1));
    EXPECT_EQ(h.guide().currentGuideId, 0);
    EXPECT_EQ(h.guide().currentGuideLevel, 0);
    EXPECT_EQ(h.player().currentGuidId, 0);
    EXPECT_EQ(h.GuideStep(), 0);
    EXPECT_FALSE(h.guide().isGuiding);
}

TEST(Tutorial, RestrictedModeStaysInTownAndJumpsToStepSeven) {
    H h(/*isShield=*/true);
    EXPECT_EQ(h.showRoomCount, 0); // no room in restricted mode
    h.Run({H::Over(GuideOverEventEnum::Click), H::Over(GuideOverEventEnum::Click)});
    EXPECT_EQ(h.GuideStep(), 1003); // "isDebugToRoom" does not jump in restricted mode
    h.Run({H::Tap(15)});
    EXPECT_EQ(h.GuideStep(), 1004);
    EXPECT_TRUE(h.guide().isGuiding);
    h.Run({H::Over(GuideOverEventEnum::Click)}); // "IsDebug": on to step 7
    EXPECT_EQ(h.GuideStep(), 1007);
    EXPECT_EQ(h.player().currentGuideLevel, 7);
    EXPECT_TRUE(h.PlayGuide1ToEnd());
}

TEST(Tutorial, NormalModeIgnoresTheRestrictedJump) {
    // Step 4 is only reached in restricted mode; in normal mode its "IsDebug" marker leads on to
    // step 5 like any step.
    H h;
    GuideManager& g = h.guide();
    g.SaveGuideId(1, 4);
    g.guideConfig = GameConfig::FindGuide(1, 4);
    g.OverGuide();
    EXPECT_EQ(h.GuideStep(), 1005);
    EXPECT_EQ(h.player().currentGuideLevel, 5);
}

// The step showing (or awaited) when the archive is saved, and where the next start resumes.
struct ResumeCase {
    int32_t savedAt;
    int32_t resumesAt;
    bool showsRoom;
    bool jumpsToBattle;
};

class TutorialResume : public ::testing::TestWithParam<bool> {};

TEST_P(TutorialResume, EveryStepResumesAndPlaysToTheEnd) {
    const bool shield = GetParam();
    // Steps 1 and 2 are saved as step 5 (3 in restricted mode); steps without a resume key of
    // their own go back to the step their key names.
    const std::map<int32_t, ResumeCase> cases = {
        {1001, {1001, shield ? 1003 : 1005, !shield, false}},
        {1002, {1002, shield ? 1003 : 1005, !shield, false}},
        {1003, {1003, 1003, false, false}},
        {1004, {1004, 1007, false, false}},
        {1005, {1005, 1005, true, false}},
        {1006, {1006, 1007, false, false}},
        {1007, {1007, 1007, false, false}},
        {1008, {1008, 1007, false, false}},
        {1009, {1009, 1009, false, true}},
        {1010, {1010, 1010, false, false}},
        {1011, {1011, 1010, false, false}},
        {1012, {1012, 1013, false, false}},
        {1013, {1013, 1013, false, false}},
        {1014, {1014, 1014, false, false}},
        {1015, {1015, 1014, false, false}},
        {1016, {1016, 1016, false, false}},
    };
    // Every step the run passes through, in order.
    std::vector<int32_t> visited;
    {
        H h(shield);
        for (int32_t i = 0; i < 60 && !h.GuideFinished(1); ++i) {
            if (visited.empty() || visited.back() != h.GuideStep()) {
                visited.push_back(h.GuideStep());
            }
            h.AdvanceGuide1();
        }
        ASSERT_TRUE(h.GuideFinished(1));
    }
    ASSERT_GE(visited.size(), 12u);
    for (size_t k = 0; k < visited.size(); ++k) {
        const int32_t at = visited[k];
        SCOPED_TRACE("saved at step " + std::to_string(at));
        H h(shield);
        while (h.GuideStep() != at) {
            h.AdvanceGuide1();
        }
        const ResumeCase& c = cases.at(at);
        h.Restart();
        EXPECT_EQ(h.GuideStep(), c.resumesAt);
        EXPECT_EQ(h.guide().currentGuideId, 1);
        EXPECT_EQ(h.player().currentGuidId, 1);
        EXPECT_EQ(h.player().currentGuideLevel, c.resumesAt % 1000);
        EXPECT_TRUE(h.guide().isGuiding);
        EXPECT_EQ(h.showRoomCount > 0, c.showsRoom);
        EXPECT_EQ(h.battleJumpCount > 0, c.jumpsToBattle);
        EXPECT_TRUE(h.PlayGuide1ToEnd());
        // A finished guide is never resumed or started again.
        h.Restart();
        EXPECT_EQ(h.guide().currentGuideId, 0);
        EXPECT_EQ(h.GuideStep(), 0);
        EXPECT_FALSE(h.Raised("Trigger:FirstLoginGame/1"));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TutorialResume, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Restricted" : "Normal"; });

TEST(Tutorial, TheBossOfAResumedBossStepIsTheSavedOne) {
    H h;
    while (h.GuideStep() != 1013) {
        h.AdvanceGuide1();
    }
    ASSERT_EQ(h.mgr().liveBossCount, 1);
    h.Restart();
    EXPECT_EQ(h.GuideStep(), 1013);
    // The saved boss still lives; the resumed step's highlight asks for another, which the band
    // limit refuses.
    EXPECT_EQ(h.mgr().liveBossCount, 1);
    EXPECT_EQ(h.player().recentBoss->size(), 1u);
    ASSERT_TRUE(h.KillBoss());
    EXPECT_EQ(h.GuideStep(), 1014);
}

TEST(Tutorial, GuideTwoStartsOnTheThirdLevel) {
    H h;
    ASSERT_TRUE(h.PlayGuide1ToEnd());
    h.events.clear();
    ASSERT_TRUE(h.PassLevel()); // level 2
    EXPECT_EQ(h.GuideStep(), 0);
    ASSERT_TRUE(h.PassLevel()); // level 3
    EXPECT_TRUE(h.Raised("Trigger:PassThreeLevel/2"));
    EXPECT_EQ(h.GuideStep(), 2001);
    EXPECT_TRUE(h.guide().isGuiding);
    EXPECT_EQ(h.guide().currentGuideId, 2);
    EXPECT_TRUE(h.Raised("Highlight:ShopBtn"));
    h.Run({H::Over(GuideOverEventEnum::OpenShopPanel, 2),
           H::Over(GuideOverEventEnum::ClickSkill1Btn, 2), H::Over(GuideOverEventEnum::Click, 2)});
    EXPECT_TRUE(h.GuideFinished(2));
}

TEST(Tutorial, GuideTwoIsSkippedWhenTheFirstSkillIsOwned) {
    H h;
    ASSERT_TRUE(h.PlayGuide1ToEnd());
    (*h.player().skillList)[0] = std::make_unique<SkillVo>();
    (*h.player().skillList)[0]->level = 1;
    h.events.clear();
    ASSERT_TRUE(h.PassLevel());
    ASSERT_TRUE(h.PassLevel());
    EXPECT_TRUE(h.GuideFinished(2));
    EXPECT_EQ(h.guide().currentGuideId, 0);
    EXPECT_FALSE(h.guide().isGuiding);
    EXPECT_TRUE(std::none_of(h.events.begin(), h.events.end(),
                             [](const std::string& e) { return e.rfind("Enter", 0) == 0; }));
}

TEST(Tutorial, GuideThreeStartsOnTheTenthTeaseOfTheFirstRole) {
    H h;
    ASSERT_TRUE(h.PlayGuide1ToEnd());
    for (int32_t i = 0; i < 100 && h.mgr().GetGirlCount(101) < 9; ++i) {
        h.player().sonsCount += h.mgr().ConsumeSon(101);
        h.roster.OnHitClick(101);
    }
    ASSERT_EQ(h.mgr().GetGirlCount(101), 9);
    EXPECT_EQ(h.GuideStep(), 0);
    h.player().sonsCount += h.mgr().ConsumeSon(101);
    h.roster.OnHitClick(101);
    EXPECT_TRUE(h.Raised("Trigger:TeaseFiftyValue/3"));
    EXPECT_EQ(h.GuideStep(), 3001);
    EXPECT_EQ(h.guide().currentGuideId, 3);
}

TEST(Tutorial, GuidesWaitWhileGuideOneRuns) {
    // A later guide's trigger while guide 1 awaits its next step does not start it.
    H h;
    h.Run({H::Over(GuideOverEventEnum::Click), H::Over(GuideOverEventEnum::Click), H::Tap(15)});
    ASSERT_EQ(h.GuideStep(), 1006);
    h.Run({H::Trigger("PassThreeLevel", 2)});
    EXPECT_EQ(h.guide().currentGuideId, 1);
    EXPECT_EQ(h.GuideStep(), 1006);
}

} // namespace
