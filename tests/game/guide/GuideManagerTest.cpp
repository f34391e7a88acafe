// The guide manager and its driver over small guide tables: entering and ending steps, "Auto"
// steps, waiting steps, dropped triggers and ignored over-events, skip conditions, jump markers,
// finishing, and the resume at start.
#include "game/core/GuideConfig.h"
#include "tests/game/progression/RulesFixture.h"

namespace {

// Runs guides through the manager and its driver, using step tables that each test writes into
// GameConfig. A trigger or over-event goes into the manager, which moves its current step, updates
// the player's stored progress and raises events that the tests read back from guideLog. Taking
// the log empties it, so each comparison covers only what happened since the last Take. Step keys
// combine guide and level: 2001 is level 1 of guide 2.
class Guides : public RulesTest {
protected:
    // The driver is built after the base set-up and dropped before the base tear-down, so it lives
    // only while the rules fixture is in place.
    void SetUp() override {
        RulesTest::SetUp();
        driver = std::make_unique<GuideDriver>();
    }
    void TearDown() override {
        driver.reset();
        RulesTest::TearDown();
    }
    static GuideConfig& AddStep(int32_t key, std::string trigger, std::string over,
                                std::string condition = "", int32_t quitJump = 0,
                                std::string arrowPos = "") {
        // An existing key is reused, not replaced by a fresh entry, so fields that are not
        // parameters here would keep their old values.
        GuideConfig& g = GameConfig::guideTable[std::to_string(key)];
        g.guideId = key;
        g.triggerEvent = std::move(trigger);
        g.overEvent = std::move(over);
        g.condition = std::move(condition);
        g.quitJumpToGuideId = quitJump;
        g.arrowPos = std::move(arrowPos);
        return g;
    }
    // Gives the full table key of the current step, or 0 when the manager has none.
    int32_t Step() const {
        return GuideManager::instance().guideConfig ? GuideManager::instance().guideConfig->guideId
                                                    : 0;
    }
    bool Finished(int32_t g) {
        const auto& ids = *player().finishGuideIds;
        return std::find(ids.begin(), ids.end(), g) != ids.end();
    }

    std::unique_ptr<GuideDriver> driver;
};

TEST_F(Guides, AutoStepsFollowAtOnceAndOthersWaitForTheirTrigger) {
    AddStep(2001, "PassThreeLevel", "Click", "", 0, "ShopBtn");
    AddStep(2002, "Auto", "Click");
    AddStep(2003, "Later", "Click");
    // Guide 2 is idle, so its first step must match the trigger name. The control is highlighted
    // before the enter event, so whoever handles that event can already rely on it.
    guide().GuideEnterTrigger("PassThreeLevel", 2);
    EXPECT_EQ(guideLog.Take(), (Names{"Trigger:PassThreeLevel/2", "Highlight:ShopBtn", "Enter"}));
    EXPECT_EQ(guide().currentGuideId, 2);
    // The manager's guide id and the player's stored one must move together, because the stored
    // one is what a later start resumes from.
    EXPECT_EQ(player().currentGuidId, 2);
    EXPECT_EQ(player().currentGuideLevel, 1);

    // Ending 2001 loads 2002, whose "Auto" trigger enters it in the same call, hence Over and
    // Enter with no trigger between them.
    guide().GuideOverTrigger(GuideOverEventEnum::Click, 2);
    EXPECT_EQ(guideLog.Take(), (Names{"OverEvent:Click/2", "Over", "Enter"}));
    EXPECT_EQ(Step(), 2002);
    EXPECT_TRUE(guide().isGuiding);

    // 2003 becomes the current step without being shown. Being current and being shown are
    // separate states, and isGuiding holds the second.
    guide().GuideOverTrigger(GuideOverEventEnum::Click, 2);
    EXPECT_EQ(Step(), 2003);
    EXPECT_FALSE(guide().isGuiding); // waits for "Later"
    guide().GuideEnterTrigger("Other", 2);
    EXPECT_FALSE(guide().isGuiding);
    guide().GuideEnterTrigger("Later", 2);
    EXPECT_TRUE(guide().isGuiding);
    EXPECT_EQ(player().currentGuideLevel, 3);

    // The last step's end finishes the guide; OverGuideEvent still fires.
    guideLog.Take();
    // There is no 2004, so this over-event closes the guide: its id goes on the finished list, and
    // both the manager and the player record return to 0.
    guide().GuideOverTrigger(GuideOverEventEnum::Click, 2);
    EXPECT_EQ(guideLog.Take(), (Names{"OverEvent:Click/2", "Over"}));
    EXPECT_TRUE(Finished(2));
    EXPECT_EQ(guide().currentGuideId, 0);
    EXPECT_EQ(guide().currentGuideLevel, 0);
    EXPECT_EQ(player().currentGuidId, 0);
    EXPECT_EQ(player().currentGuideLevel, 0);
    EXPECT_EQ(guide().guideConfig, nullptr);
    // Finished guides never start again.
    guide().GuideEnterTrigger("PassThreeLevel", 2);
    EXPECT_TRUE(guideLog.Take().empty());
}

// Covers reports that must leave the current step alone, then a lookup that returns nothing but
// still changes state.
TEST_F(Guides, IgnoredReports) {
    AddStep(1001, "FirstLoginGame", "ClickBathRoom");
    AddStep(1002, "Auto", "Click");
    AddStep(3001, "TeaseFiftyValue", "Click");
    guide().GuideEnterTrigger("FirstLoginGame", 1);
    ASSERT_TRUE(guide().isGuiding);
    guideLog.Take();
    // A trigger while a step shows is dropped; another guide's or another name's over-event is
    // ignored; a guide that is not waiting gets no trigger.
    guide().GuideEnterTrigger("TeaseFiftyValue", 3);
    // The name is the one step 1001 waits for, but the guide id is wrong. The empty log shows that
    // neither report was passed on.
    guide().GuideOverTrigger(GuideOverEventEnum::ClickBathRoom, 3);
    EXPECT_TRUE(guideLog.Take().empty());
    // Now the guide is right and the name is wrong, since 1001 ends on "ClickBathRoom".
    guide().GuideOverTrigger(GuideOverEventEnum::Click, 1);
    EXPECT_EQ(Step(), 1001);
    EXPECT_TRUE(guide().isGuiding);
    // The first-step lookup of a waiting guide keeps the step even when the name differs.
    guide().isGuiding = false;
    const GuideConfig* saved = guide().guideConfig;
    // The null result does not mean that nothing happened: the call has made 3001 the current
    // step. That is why the old pointer was saved and is put back.
    EXPECT_EQ(guide().CheckTriggerEventGuideConfig("Nope", 3), nullptr);
    EXPECT_EQ(Step(), 3001);
    guide().guideConfig = saved;
    // Guide 7 has no steps in the table, so there is no first step to look up.
    EXPECT_EQ(guide().CheckTriggerEventGuideConfig("Nope", 7), nullptr);
}

// The condition holds because the first skill has level 1. The whole guide is then marked
// finished, including 2002, which has no condition of its own.
TEST_F(Guides, SkipConditionFinishesTheGuideWithoutShowingIt) {
    AddStep(2001, "PassThreeLevel", "Click", "OwnerSkill1", 0, "ShopBtn");
    AddStep(2002, "Auto", "Click");
    (*player().skillList)[0] = std::make_unique<SkillVo>();
    (*player().skillList)[0]->level = 1;
    guide().GuideEnterTrigger("PassThreeLevel", 2);
    // The highlight comes before the condition is tested, so it is logged even though no enter
    // event follows.
    EXPECT_EQ(guideLog.Take(), (Names{"Trigger:PassThreeLevel/2", "Highlight:ShopBtn"}));
    EXPECT_TRUE(Finished(2));
    EXPECT_FALSE(guide().isGuiding);
    EXPECT_EQ(guide().currentGuideId, 0);
}

// Runs the same trigger twice with the item in different states. UnLock does not meet the
// condition and the guide shows; Sell does, and the guide is finished at once.
TEST_F(Guides, SkipConditionOnTheFirstRoleItem) {
    AddStep(3001, "TeaseFiftyValue", "Click", "OwnerFirstRoleItem");
    auto vo = std::make_unique<ItemVo>();
    vo->id = 3001;
    vo->state = ItemStateType::UnLock; // not owned yet
    (*player().itemVoDict)[3001] = std::move(vo);
    guide().GuideEnterTrigger("TeaseFiftyValue", 3);
    EXPECT_TRUE(guide().isGuiding);
    GuideManager::ResetForTests();
    driver = std::make_unique<GuideDriver>();
    // The player record is kept between the two halves, so the finished list is emptied to start
    // the second half clean.
    player().finishGuideIds->clear();
    (*player().itemVoDict->Find(3001))->state = ItemStateType::Sell;
    guide().GuideEnterTrigger("TeaseFiftyValue", 3);
    EXPECT_FALSE(guide().isGuiding);
    EXPECT_TRUE(Finished(3));
}

TEST_F(Guides, JumpMarkers) {
    struct Case {
        const char* condition;
        bool isShield;
        int32_t next;
    };
    // A marker jumps only in its own mode: "IsDebug" goes to 7 when restricted, "isDebugToRoom"
    // goes to 5 when not. Otherwise, and with no marker, the next level is simply 2 + 1 = 3.
    const Case cases[] = {
        {"IsDebug", true, 7},       {"IsDebug", false, 3}, {"isDebugToRoom", false, 5},
        {"isDebugToRoom", true, 3}, {"", true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.condition) + (c.isShield ? " restricted" : " normal"));
        GameConfig::guideTable.clear();
        AddStep(1002, "Auto", "Click", c.condition);
        // All three targets exist in every round, so a wrong jump shows up as a wrong number and
        // not as a finished guide.
        for (int32_t s : {3, 5, 7}) {
            AddStep(1000 + s, "Wait", "Click");
        }
        GameConfig::globalConfig.isShield = c.isShield;
        // Puts the manager on step 1002 directly, so that OverGuide is tested without a trigger or
        // an over-event before it.
        guide().SaveGuideId(1, 2);
        guide().guideConfig = GameConfig::FindGuide(1, 2);
        guide().OverGuide();
        EXPECT_EQ(guide().currentGuideLevel, c.next);
        EXPECT_EQ(player().currentGuideLevel, c.next);
        EXPECT_EQ(Step(), 1000 + c.next);
    }
}

TEST_F(Guides, ResumeAtStart) {
    AddStep(1001, "FirstLoginGame", "Click");
    AddStep(1002, "Auto", "Click");
    AddStep(1008, "Auto", "AttackMap", "", 1007);
    AddStep(1007, "Auto", "OpenBattlePanel", "", 1007);
    AddStep(1009, "PassOneLevel", "ReceiveReward", "", 1009);
    struct Case {
        int32_t storedStep;
        int32_t resumed;
        bool battle;
        bool room;
    };
    // The stored level picks a step, and that step's quit jump names the one to resume: 8 leads to
    // 1007, and 9 points to itself. Step 2 has a quit jump of 0, so the guide goes back to its
    // first step.
    const Case cases[] = {
        {2, 1001, false, true}, // no resume key: guide 1 starts over on "FirstLoginGame"
        {8, 1007, false, false},
        {9, 1009, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedStep);
        driver.reset();
        GuideManager::ResetForTests();
        driver = std::make_unique<GuideDriver>();
        player().currentGuidId = 1;
        player().currentGuideLevel = c.storedStep;
        Names order;
        // The lambda captures nothing, so the vector reaches it through the void pointer. Both
        // callbacks below write to the same vector, which is what makes their order visible.
        guide().EnterGuideEvent.Subscribe(
            &order, [](void* o) { static_cast<Names*>(o)->push_back("enter"); });
        guide().ResumeAtStart(
            {[&order] { order.push_back("battle"); }, [&order] { order.push_back("room"); }});
        EXPECT_EQ(Step(), c.resumed);
        EXPECT_TRUE(guide().isGuiding);
        // The stored level is the key without its guide part: 1007 % 1000 = 7.
        EXPECT_EQ(player().currentGuideLevel, c.resumed % 1000);
        Names expected;
        // The battle callback has to run before the step is entered, and the room callback after
        // it.
        if (c.battle) {
            expected.push_back("battle");
        }
        expected.push_back("enter");
        if (c.room) {
            expected.push_back("room");
        }
        EXPECT_EQ(order, expected);
    }
    // A finished guide 1 is not resumed, and its first trigger finds no waiting guide.
    driver.reset();
    GuideManager::ResetForTests();
    driver = std::make_unique<GuideDriver>();
    player().finishGuideIds->push_back(1);
    player().currentGuidId = 1;
    player().currentGuideLevel = 9;
    guide().ResumeAtStart({});
    EXPECT_EQ(guide().currentGuideId, 0);
    EXPECT_FALSE(guide().isGuiding);
}

TEST_F(Guides, OverEventNames) {
    EXPECT_EQ(GuideOverEventName(GuideOverEventEnum::Click), "Click");
    EXPECT_EQ(GuideOverEventName(GuideOverEventEnum::ClickHouseThirtyteen), "ClickHouseThirtyteen");
    EXPECT_EQ(GuideOverEventName(GuideOverEventEnum::ClickSkill1Btn), "ClickSkill1Btn");
    // A value without a name gives an empty text, so a cast integer can be passed in without
    // failing.
    EXPECT_EQ(GuideOverEventName(static_cast<GuideOverEventEnum>(25)), "");
    EXPECT_EQ(GuideTriggerEventName(GuideTriggerEvent::FirstLoginGame), "FirstLoginGame");
}

} // namespace
