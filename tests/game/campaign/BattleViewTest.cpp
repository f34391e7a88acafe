// The battle from its real templates: the map view's reveal, formations, fire and damage numbers;
// the battle panel's level states, rewards and level strip; the skill buttons and the dialogs
// around them, driven with pointer events.
#include "engine/base/WallClock.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/campaign/views/BattleController.h"
#include "game/campaign/views/BattlePanel.h"
#include "game/campaign/views/HurtTextSpawn.h"
#include "game/campaign/views/LevelItem.h"
#include "game/campaign/views/LevelRewardUICtrl.h"
#include "game/campaign/views/LevelSelectList.h"
#include "game/campaign/views/SkillBtn.h"
#include "game/campaign/views/SonFormatSpawn.h"
#include "game/core/ConfigText.h"
#include "game/core/LanguageType.h"
#include "game/core/LevelConfig.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/SkillVo.h"
#include "game/core/Utils.h"
#include "game/core/views/GameCamera.h"
#include "game/shop/Buffs.h"
#include "game/shop/Skill.h"
#include "game/ui/views/BackButton.h"
#include "tests/game/ui/UiGameFixture.h"

#include <string>

namespace {

// Fixture for the battle tests. It adds to the base fixture a camera, a back button and a player
// able to attack, and its helpers open the panel and reach its parts. Campaign state goes in
// before Open(), because the panel picks its level and builds its strip from that state when it
// opens.
class BattleTest : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        engine::GameObject& cam = engine::GameObject::Create("Main Camera");
        cam.transform().SetLocalPosition({0, 0, -10});
        cam.AddComponent<engine::Camera>().orthographicSize = 1.9625f;
        cam.AddComponent<GameCamera>();
        engine::GameObject::Create("Back").AddComponent<BackButton>();
        // Attacks spend sons, so the stock is large enough that no test here runs dry by tapping.
        // Tests use a drop in this count as proof that an attack took place.
        player().sonsCount = 1'000'000;
        // Level 1 means the campaign is open. 0 would mean it is still locked, a state one strip
        // test sets on purpose.
        campaign().currentLevel = 1;
    }

    // Both accessors look the record up on each call and keep no reference, so they stay right
    // when a test tears the fixture down and sets it up again midway.
    PlayerVo& player() { return *GameMgr::instance().playerVo(); }
    LevelVo& campaign() { return *GameMgr::instance().levelVo(); }
    // A passed level's record, as the campaign appends it.
    void Pass(int32_t upTo) {
        // Rebuilds the records from nothing, so the entry at index l - 1 belongs to level l. Level
        // 1 gets 100 dead sons and 11 seconds with neither reward taken, values the report test
        // reads back as "100" and "11s".
        campaign().levelDatas->clear();
        for (int32_t l = 1; l <= upTo; ++l) {
            campaign().levelDatas->push_back(LevelData{100 * l, false, false, 10 + l});
        }
        // The current level is the one after the last conquered. Pass(50) therefore leaves 51,
        // which is past the last level and stands for a finished campaign.
        campaign().currentLevel = upTo + 1;
    }

    // The data is a level number as text, such as "2". Left empty, the panel chooses the level
    // itself from the campaign. The frame run afterwards lets the new panel start before a test
    // looks at it.
    BattlePanel& Open(std::string_view data = {}) {
        UIMgr::instance().OpenWindows(WindowsType::BattlePanel, data);
        auto* panel = dynamic_cast<BattlePanel*>(UIMgr::instance().Find(WindowsType::BattlePanel));
        EXPECT_NE(panel, nullptr);
        Frame();
        return *panel;
    }
    BattleController& View(BattlePanel& panel) {
        EXPECT_NE(panel._controller, nullptr);
        return *panel._controller;
    }
    LevelSelectList& Strip(BattlePanel& panel) { return *panel.levelSelectList.Get(); }
    // Asks about the whole parent chain, so an object that is active under a hidden parent counts
    // as hidden, and so does a null one.
    static bool Shown(const engine::Component* c) {
        return c != nullptr && c->gameObject().activeInHierarchy();
    }
    static bool Shown(const engine::GameObject* o) {
        return o != nullptr && o->activeInHierarchy();
    }
    // The visible row that holds a card's text.
    static bool RowShown(const engine::Component* c) {
        // Rewards are hidden by row, so the text's parent is asked, not the text alone.
        return c != nullptr && c->transform().parent()->gameObject().activeInHierarchy();
    }
};

TEST_F(BattleTest, TheConqueredPictureIsRevealedByTheShareOfDamageDealt) {
    // The four values fit an offset of 0.9 minus the share, with the share raised to at least 0.1.
    // A quarter gives 0.65, and 0.05 is lifted to 0.1 and gives 0.8. There is no upper limit: 1.3
    // gives -0.4.
    EXPECT_FLOAT_EQ(BattleController::MaskOffsetFor(1.0f), -0.1f);
    EXPECT_FLOAT_EQ(BattleController::MaskOffsetFor(0.25f), 0.65f);
    EXPECT_FLOAT_EQ(BattleController::MaskOffsetFor(0.05f), 0.8f) << "never less than a tenth";
    EXPECT_FLOAT_EQ(BattleController::MaskOffsetFor(1.3f), -0.4f) << "the passing blow";

    Pass(2);
    const LevelConfig* three = GameConfig::FindLevel(3);
    // A quarter of the sons level 3 needs, so the opened view must show the 0.65 worked out above.
    campaign().currentLevelDamage = three->needSonCount / 4;
    BattlePanel& panel = Open();
    BattleController& view = View(panel);
    ASSERT_NE(view.maskMap->sprite, nullptr) << "map3";
    ASSERT_NE(view.map->sprite, nullptr) << "redmap3 from the sheet";
    EXPECT_NEAR(view.maskMap->maskOffset.y, 0.65f, 1e-4f);
    EXPECT_EQ(view.mapSize.x, view.maskMap->sprite->size().x);
    EXPECT_NEAR(view.map->sprite->size().x, view.mapSize.x, 1e-3f) << "both pictures one size";

    // A conquered level counts as a full share whatever the current level's damage is. Choosing it
    // must also leave no marching formation and no fire behind.
    GameMgr::instance().SelectLevel(1);
    EXPECT_NEAR(view.maskMap->maskOffset.y, -0.1f, 1e-4f);
    EXPECT_EQ(view.sonFormatSpawn->ActiveCount(0) + view.sonFormatSpawn->ActiveCount(1), 0);
    EXPECT_FALSE(view.sonFormatSpawn->IsFirePlaying());
    // Level 7 is not reached and has no damage, so the one-tenth minimum applies and the offset is
    // 0.8.
    GameMgr::instance().SelectLevel(7);
    EXPECT_NEAR(view.maskMap->maskOffset.y, 0.8f, 1e-4f);
}

TEST_F(BattleTest, FeedbackComesAtMostEveryFifteenHundredthsAndPicksQuickOrSlowFormations) {
    Pass(15); // a level that many attacks do not pass, half conquered (land along the front)
    campaign().currentLevelDamage = GameConfig::FindLevel(16)->needSonCount / 2;
    BattlePanel& panel = Open();
    BattleController& view = View(panel);
    SonFormatSpawn& spawn = *view.sonFormatSpawn.Get();
    HurtTextSpawn& hurts = *view.hurtTextSpawn.Get();
    const int64_t before = player().sonsCount;

    // Two taps 0.1 s apart: both attack, one shows.
    Tap("BattlePanel/MapView");
    // A frame in this fixture is 0.05 s, so waits are counted in steps of that size.
    Seconds(0.05f); // the tap itself took two frames: 0.15 s after the first
    EXPECT_LT(player().sonsCount, before);
    EXPECT_EQ(spawn.ActiveCount(1), 1) << "the first formation after a pause is a slow one";
    EXPECT_EQ(hurts.createdCount(), 1);
    // Marks an attack as shown just now. The next attack comes 0 s later and the one after two
    // frames 0.1 s later, so both fall inside the gate and neither may create a number.
    view.lastAttackTime = engine::Time::time();
    GameMgr::instance().AttackMap();
    Frame();
    Frame(); // 0.1 s later
    GameMgr::instance().AttackMap();
    EXPECT_EQ(hurts.createdCount(), 1) << "dropped by the 0.15 s gate";

    // 0.2 s after a formation: a quick one; 0.3 s after: a slow one.
    spawn.ClearAllFormat();
    // A time far in the past opens the 0.15 s gate, so the choice of formation below depends on
    // lastSpawnTime alone. Index 0 counts quick formations and index 1 slow ones.
    view.lastAttackTime = -999.0f;
    spawn.lastSpawnTime = engine::Time::time() - 0.2f;
    GameMgr::instance().AttackMap();
    EXPECT_EQ(spawn.ActiveCount(0), 1);
    view.lastAttackTime = -999.0f;
    // 0.2 s gave a quick formation and 0.3 s must give a slow one, so the limit lies between the
    // two. The quick one from the step before is still marching, which is why each kind is counted
    // apart.
    spawn.lastSpawnTime = engine::Time::time() - 0.3f;
    GameMgr::instance().AttackMap();
    EXPECT_EQ(spawn.ActiveCount(1), 1);
    EXPECT_TRUE(spawn.IsFirePlaying()) << "the front line has a width";

    // Formations march until every son crossed the line, then rest in their pools; the fire
    // goes out with the last of them.
    Seconds(3.0f);
    EXPECT_EQ(spawn.ActiveCount(0) + spawn.ActiveCount(1), 0);
    EXPECT_GE(spawn.PoolCount(0) + spawn.PoolCount(1), 2);
    EXPECT_FALSE(spawn.IsFirePlaying());
    // Three seconds have passed since the last formation, so the next is a slow one. It must come
    // out of the slow pool, which shrinks by one.
    const int pooled = spawn.PoolCount(1);
    view.lastAttackTime = -999.0f;
    GameMgr::instance().AttackMap();
    EXPECT_EQ(spawn.PoolCount(1), pooled - 1) << "a pooled formation is reused";
}

TEST_F(BattleTest, ARowWithoutLandPutsTheFireOutButFormationsStillMarch) {
    BattlePanel& panel = Open();
    BattleController& view = View(panel);
    // The range holds the left and right ends of the land at a height given as a share of the map.
    // Two equal ends mean there is no land in that row.
    EXPECT_EQ(view.GetMapXRange(0.0f).x, 0.0f) << "the map's bottom margin is sea";
    EXPECT_EQ(view.GetMapXRange(0.0f).y, 0.0f);
    // Halfway up, the land reaches to both sides of the map's centre, so the left end is negative
    // and the right end positive.
    const engine::Vec2 middle = view.GetMapXRange(0.5f);
    EXPECT_LT(middle.x, 0.0f);
    EXPECT_GT(middle.y, 0.0f);
    SonFormatSpawn& spawn = *view.sonFormatSpawn.Get();
    // A front of zero width sets isFire to false. The formation spawned next must respect that and
    // still march, so fire and formations are decided separately.
    spawn.UpdateFirePosition({0.0f, 0.0f});
    spawn.SpawnFormat();
    EXPECT_FALSE(spawn.isFire);
    EXPECT_FALSE(spawn.IsFirePlaying());
    EXPECT_EQ(spawn.ActiveCount(0) + spawn.ActiveCount(1), 1);
    // The fire points are spread over the front from left to right: the first sits on the left end
    // and the last on the right end.
    spawn.UpdateFirePosition({-1.0f, 2.0f});
    EXPECT_FLOAT_EQ(spawn.firePoints.front()->transform().localPosition().x, -1.0f);
    EXPECT_FLOAT_EQ(spawn.firePoints.back()->transform().localPosition().x, 2.0f);
}

TEST_F(BattleTest, DamageNumbersShowShortFormsCritIconsAndArePooled) {
    BattlePanel& panel = Open();
    HurtTextSpawn& hurts = *View(panel).hurtTextSpawn.Get();
    hurts.SpawnDamageHurtText(12345678, true, false, {0, 0, 0});
    Frame();
    std::vector<engine::WorldText*> texts;
    hurts.gameObject().GetComponentsInChildren(texts);
    ASSERT_EQ(texts.size(), 1u);
    // The short form cuts digits off and does not round: 12345678 is 12.345678 million and shows
    // as 12.34, where rounding would give 12.35.
    EXPECT_EQ(texts[0]->text(), "-12.34M");
    EXPECT_EQ(texts[0]->pixelSize(), HurtTextSpawn::kCritFontSize);
    EXPECT_EQ(texts[0]->transform().childCount(), 1) << "the crit icon";
    // The icon's picture sits just left of the number, as large as when it was made; a reused
    // icon sits in the same place.
    auto iconOffset = [&] {
        Frame();
        const engine::Transform& icon = texts[0]->transform().GetChild(0);
        // The picture is a child of the icon, so its own position is measured. Taking it relative
        // to the number removes most of the rise. Each call also runs one frame, which moves the
        // animation on by 0.05 s.
        return icon.GetChild(0).position() - texts[0]->transform().position();
    };
    Seconds(0.15f); // grown to full size, still rising
    const engine::Vec3 first = iconOffset();
    EXPECT_LT(first.x, -0.1f);
    EXPECT_GT(first.x, -1.0f) << "beside the number, not far off";
    Seconds(0.8f); // rise, then fall and fade
    EXPECT_FALSE(texts[0]->gameObject().activeSelf());
    EXPECT_EQ(texts[0]->transform().childCount(), 0) << "the icon went back to its stack";
    EXPECT_EQ(hurts.critIcons.size(), 1u);
    hurts.SpawnDamageHurtText(5, true, false, {0, 0, 0});
    Seconds(0.15f);
    const engine::Vec3 again = iconOffset();
    // The sideways place must match closely, or an offset or scale left over from the first use
    // would push a reused icon away from its number. The height gets more room because the two are
    // measured while moving.
    EXPECT_NEAR(again.x, first.x, 0.02f);
    EXPECT_NEAR(again.y, first.y, 0.3f) << "the rise moves both together";
    Seconds(0.8f);

    // A plain hit after a critical one: the reused text must drop the large font and carry no
    // icon.
    hurts.SpawnDamageHurtText(9, false, false, {0, 0, 0});
    EXPECT_EQ(hurts.createdCount(), 1) << "the idle text is reused";
    EXPECT_EQ(texts[0]->text(), "-9");
    EXPECT_EQ(texts[0]->pixelSize(), HurtTextSpawn::kNormalFontSize);
    EXPECT_EQ(texts[0]->transform().childCount(), 0);
    // Spawned with no frame in between, so there is no idle text to take and a second one has to
    // be created.
    hurts.SpawnDamageHurtText(9, false, true, {0, 0, 0});
    EXPECT_EQ(hurts.createdCount(), 2) << "the first one still flies";
}

TEST_F(BattleTest, OnlyTheCurrentLevelsMapAttacks) {
    Pass(3);
    // Levels 1 to 3 are conquered, so 4 is the only level whose map may attack. The test tries one
    // level below it, one above it, and then level 4 itself.
    BattlePanel& panel = Open("2");
    EXPECT_EQ(panel.shownLevel(), 2);
    const int64_t before = player().sonsCount;
    Tap("BattlePanel/MapView");
    EXPECT_EQ(player().sonsCount, before) << "a conquered level";
    GameMgr::instance().SelectLevel(9);
    Tap("BattlePanel/MapView");
    EXPECT_EQ(player().sonsCount, before) << "a level not reached";
    EXPECT_TRUE(Shown(panel.lockDesc.Get()));
    EXPECT_EQ(panel.lockDesc->text(), engine::Localization::Translate("LevelLockTip2"));
    GameMgr::instance().SelectLevel(4);
    Tap("BattlePanel/MapView");
    EXPECT_LT(player().sonsCount, before);
    EXPECT_EQ(panel.pointDamageText->text(), Utils::SetStringCommon(campaign().lastAttackCount));
}

TEST_F(BattleTest, TheOpeningLevelAndTheStripFollowTheCampaign) {
    struct Case {
        int32_t passed; // levels conquered before opening
        int32_t shown;
        int items;
        float position;
    };
    // A page holds five levels and is 570 units wide, so the position is -570 times the page
    // index. Level 12 lies on page index (12 - 1) / 5 = 2, giving -1140. With all 50 conquered the
    // current level is 51, but the panel shows 50, on page index 9, giving -5130.
    const Case cases[] = {{-1, 1, 5, 0.0f}, {11, 12, 15, -1140.0f}, {50, 50, 50, -5130.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passed);
        // The framework sets the fixture up once per test, so each row of the table rebuilds it by
        // hand. Otherwise the panel and records of the row before would carry over.
        Clean();
        TearDown();
        SetUp();
        if (c.passed < 0) {
            campaign().currentLevel = 0; // still locked
        } else {
            Pass(c.passed);
        }
        BattlePanel& panel = Open();
        EXPECT_EQ(panel.shownLevel(), c.shown);
        EXPECT_EQ(Strip(panel).itemCount(), c.items);
        EXPECT_FLOAT_EQ(Strip(panel).position(), c.position);
        // The selection mark is one object that is moved under the item of the shown level, so its
        // parent tells which level is selected.
        EXPECT_EQ(Strip(panel).selectObj->transform().parent(),
                  &Strip(panel).Item(c.shown)->transform());
    }
}

TEST_F(BattleTest, LevelItemsShowConqueredCurrentAndLockedAfterARestart) {
    Pass(3);
    (*campaign().levelDatas)[0].isRewarded = true;
    (*campaign().levelDatas)[0].isAdRewrad = true;
    (*campaign().levelDatas)[1].isRewarded = true;
    // The records give each item a different state: level 1 has taken both rewards, level 2 lacks
    // the ad's, level 3 lacks both, level 4 is current and level 5 is locked. A red dot stays
    // until both rewards are taken.
    BattlePanel& panel = Open();
    LevelSelectList& strip = Strip(panel);
    ASSERT_EQ(strip.itemCount(), 5);
    for (int32_t l = 1; l <= 5; ++l) {
        SCOPED_TRACE(l);
        LevelItem& item = *strip.Item(l);
        EXPECT_EQ(Shown(item.lockObj.Get()), l > 4);
        EXPECT_EQ(Shown(item.redDot.Get()), l == 2 || l == 3) << "rewards still waiting";
        EXPECT_EQ(item.numberText->text(), std::to_string(l));
    }
    EXPECT_NE(strip.Item(1)->icon->sprite, strip.Item(4)->icon->sprite);

    // Scrolling to the right end grows the strip page by page up to all fifty levels.
    for (int i = 0; i < 20; ++i) {
        // Forty-five more levels make nine more pages. Twenty rounds leave room to spare and also
        // show that growth stops at fifty.
        strip.scroll->SetHorizontalNormalizedPosition(1.0f);
        // A drag past the right end.
        strip.selfTran->SetAnchoredPosition({strip.position() - 40.0f, 0.0f});
        Seconds(0.15f);
    }
    EXPECT_EQ(strip.itemCount(), 50);
    EXPECT_TRUE(Shown(strip.Item(50)->lockObj.Get()));
}

TEST_F(BattleTest, AConqueredLevelShowsItsReportAndWhatIsLeftOfItsReward) {
    Pass(2);
    (*campaign().levelDatas)[0].isRewarded = true;
    BattlePanel& panel = Open("1");
    LevelRewardUICtrl& card = *panel.levelRewardUICtrl.Get();
    const LevelConfig& one = *GameConfig::FindLevel(1);
    EXPECT_TRUE(Shown(panel.reportObj.Get()));
    EXPECT_FALSE(Shown(panel.pointDamageText.Get()));
    // A conquered level needs no more sons. The dead count and time come from the record Pass()
    // wrote, 100 * 1 and 10 + 1.
    EXPECT_EQ(panel.remainSonCountText->text(), "0");
    EXPECT_EQ(panel.deadSonCountText->text(), "100");
    EXPECT_EQ(panel.timeInfoText->text(), "11s");
    EXPECT_FALSE(Shown(panel.rewardBtn.Get()));
    EXPECT_TRUE(Shown(panel.adRewardBtn.Get()));
    // The normal reward is taken, so the card keeps only what the ad still pays, which is coins.
    // The speed and son rows belong to the normal reward and go with it.
    EXPECT_TRUE(RowShown(card.coinCountText.Get()));
    EXPECT_FALSE(RowShown(card.speedText.Get()));
    EXPECT_FALSE(RowShown(card.sonCountText.Get()));
    EXPECT_EQ(card.coinCountText->text(), "+" + std::to_string(one.coinReward));
    EXPECT_TRUE(Shown(Strip(panel).Item(1)->redDot.Get()));

    // Level 2: nothing taken; collecting pays and leaves the ad's coins on the card.
    GameMgr::instance().SelectLevel(2);
    EXPECT_TRUE(Shown(panel.rewardBtn.Get()));
    EXPECT_TRUE(RowShown(card.speedText.Get()));
    const int32_t coins = player().coin;
    Tap("BattlePanel/Report/RewardBtn");
    EXPECT_EQ(player().coin, coins + GameConfig::FindLevel(2)->coinReward);
    EXPECT_TRUE((*campaign().levelDatas)[1].isRewarded);
    EXPECT_FALSE(Shown(panel.rewardBtn.Get()));
    EXPECT_FALSE(RowShown(card.speedText.Get()));
}

TEST_F(BattleTest, TheAdRewardFirstPaysBothAndTheCardShowsTwiceTheCoinsThenFades) {
    Pass(1);
    BattlePanel& panel = Open("1");
    // Replaces the ad with one that finishes at once, so the reward path runs without an ad being
    // shown.
    panel.adAward.hooks.showRewardAd = [](std::function<void()> done) { done(); };
    LevelRewardUICtrl& card = *panel.levelRewardUICtrl.Get();
    const LevelConfig& one = *GameConfig::FindLevel(1);
    const int32_t coins = player().coin;
    Tap("BattlePanel/Report/AdRewardBtn");
    Frame(); // the reward comes one frame after the ad
    // Watching the ad with nothing collected yet pays the normal coins and the ad's equal share
    // together, and marks both rewards as taken. Nothing is left to collect afterwards, so both
    // buttons and the red dot go.
    EXPECT_EQ(player().coin, coins + 2 * one.coinReward);
    EXPECT_TRUE((*campaign().levelDatas)[0].isRewarded);
    EXPECT_TRUE((*campaign().levelDatas)[0].isAdRewrad);
    EXPECT_EQ(card.coinCountText->text(), "+" + std::to_string(2 * one.coinReward));
    EXPECT_FALSE(Shown(panel.rewardBtn.Get()));
    EXPECT_FALSE(Shown(panel.adRewardBtn.Get()));
    EXPECT_FALSE(Shown(Strip(panel).Item(1)->redDot.Get()));
    EXPECT_TRUE(card.isFading());
    Seconds(1.6f);
    EXPECT_FLOAT_EQ(card.fadeGroup->alpha, 0.0f);
}

TEST_F(BattleTest, CollectingThenWatchingTheAdClearsTheLevelsRedDot) {
    Pass(1);
    BattlePanel& panel = Open("1");
    panel.adAward.hooks.showRewardAd = [](std::function<void()> done) { done(); };
    // The other order from the test above: collect first, then watch. The dot must outlive the
    // first reward and go only with the second.
    Tap("BattlePanel/Report/RewardBtn");
    EXPECT_TRUE(Shown(Strip(panel).Item(1)->redDot.Get())) << "the ad's coins still wait";
    Tap("BattlePanel/Report/AdRewardBtn");
    Frame();
    EXPECT_TRUE((*campaign().levelDatas)[0].isAdRewrad);
    EXPECT_FALSE(Shown(Strip(panel).Item(1)->redDot.Get()));
}

TEST_F(BattleTest, PassingALevelShowsItsReportAndTheStripMovesOn) {
    const LevelConfig& one = *GameConfig::FindLevel(1);
    // One son short of the goal, so a single tap is enough to pass the level.
    campaign().currentLevelDamage = one.needSonCount - 1;
    BattlePanel& panel = Open();
    Tap("BattlePanel/MapView");
    EXPECT_EQ(campaign().currentLevel, 2);
    EXPECT_EQ(panel.shownLevel(), 1) << "the report of the conquered level stays";
    EXPECT_TRUE(Shown(panel.reportObj.Get()));
    EXPECT_TRUE(Shown(panel.rewardBtn.Get()));
    EXPECT_FALSE(Shown(Strip(panel).Item(2)->lockObj.Get())) << "the next level is open";
    EXPECT_TRUE(Shown(Strip(panel).Item(1)->redDot.Get()));
}

TEST_F(BattleTest, TheMoveButtonsTurnPagesOnceWithinHalfASecond) {
    Pass(14);
    BattlePanel& panel = Open("1");
    LevelSelectList& strip = Strip(panel);
    EXPECT_FLOAT_EQ(strip.position(), 0.0f);
    Tap("BattlePanel/LevelStrip/RightBtn");
    // This press comes well within half a second of the first and must be ignored: the strip ends
    // one page on, at -570, not at -1140. The waits of 1.2 s let the turn finish and the block run
    // out before the next press.
    Tap("BattlePanel/LevelStrip/RightBtn");
    Seconds(1.2f);
    EXPECT_NEAR(strip.position(), -570.0f, 1.0f);
    Tap("BattlePanel/LevelStrip/RightBtn");
    Seconds(1.2f);
    EXPECT_NEAR(strip.position(), -1140.0f, 1.0f);
    Tap("BattlePanel/LevelStrip/LeftBtn");
    Seconds(1.2f);
    EXPECT_NEAR(strip.position(), -570.0f, 1.0f);
}

TEST_F(BattleTest, TheRightButtonAddsAPageAtTheEndOfTheStripUpToFifty) {
    // A fresh campaign builds one page that fits the view; a press at its end adds the next
    // page and turns to it (reaching the end of the scroll view may add one more ahead), until
    // the fiftieth level.
    BattlePanel& panel = Open();
    LevelSelectList& strip = Strip(panel);
    ASSERT_EQ(strip.itemCount(), 5);
    EXPECT_TRUE(strip.AtRightEnd());
    // Nine presses lead from the first page to the tenth. After press n the strip has at least 5 *
    // (n + 1) items and stands at -570 * n, so the ninth ends with 50 items at -5130. Locked
    // levels do not stop the paging.
    for (int page = 1; page < 10; ++page) {
        Tap("BattlePanel/LevelStrip/RightBtn");
        Seconds(1.2f);
        EXPECT_GE(strip.itemCount(), 5 * (page + 1));
        EXPECT_NEAR(strip.position(), -570.0f * static_cast<float>(page), 1.0f) << page;
    }
    Tap("BattlePanel/LevelStrip/RightBtn");
    Seconds(1.2f);
    EXPECT_EQ(strip.itemCount(), 50);
    EXPECT_NEAR(strip.position(), -5130.0f, 1.0f) << "the last page stays";
    EXPECT_TRUE(Shown(strip.Item(50)->lockObj.Get()));
    EXPECT_EQ(UIMgr::instance().Top(), &panel) << "no all-conquered message before the end";
}

TEST_F(BattleTest, AllConqueredTheRightButtonAtTheEndTellsSo) {
    Pass(50);
    BattlePanel& panel = Open();
    // The message depends on the strip standing at its right end, so it is moved there explicitly
    // before the press.
    Strip(panel).scroll->SetHorizontalNormalizedPosition(1.0f);
    Frame();
    Tap("BattlePanel/LevelStrip/RightBtn");
    EXPECT_EQ(UIMgr::instance().Top(), UIMgr::instance().Find(WindowsType::PassLevelDialog));
    Tap("PassLevelDialog/Panel/OkBtn");
    EXPECT_EQ(TopName(), "BattlePanel");
}

// Adds level 1 in all six skills, which unlocks their buttons. The tests then cast by tapping and
// follow the skill, its buff and the button together.
class SkillButtons : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        for (int32_t s = 1; s <= 6; ++s) {
            GameMgr::instance().GetSkillVo(s)->level = 1;
        }
    }
    SkillBtn& Button(BattlePanel& panel, int32_t skill) {
        // Skills are numbered from 1 and the box's children from 0.
        return *panel.skillBox->transform()
                    .GetChild(skill - 1)
                    .gameObject()
                    .GetComponent<SkillBtn>();
    }
    std::string Path(int32_t skill) { return "BattlePanel/SkillBox/Skill" + std::to_string(skill); }
};

TEST_F(SkillButtons, ATapCastsAndAHoldShowsTheDescriptionWithoutCasting) {
    BattlePanel& panel = Open();
    SkillBtn& two = Button(panel, 2);
    EXPECT_FALSE(Shown(two.lockObj.Get()));
    EXPECT_EQ(two.levelText->text(), "Lv 1");

    const engine::Vec2 at = ScreenOf(At(Path(2)));
    // Press and release are sent apart because Tap() lets go after two frames, too soon to count
    // as a hold.
    Down(at);
    Seconds(0.6f);
    EXPECT_TRUE(Shown(two.des.Get()));
    EXPECT_EQ(two.des->text(), GameConfig::FindSkill(2, 1)->GetDescription());
    Up(at);
    EXPECT_FALSE(Shown(two.des.Get()));
    EXPECT_TRUE(GameMgr::instance().buffs().empty()) << "a long press casts nothing";

    Tap(Path(2));
    ASSERT_EQ(GameMgr::instance().buffs().size(), 1u);
    EXPECT_NE(GameMgr::instance().FindBuff<AttackUpBuff>(), nullptr);
    EXPECT_TRUE(two.isCasting);
    EXPECT_TRUE(Shown(two.cdSlider.Get()));
    Seconds(1.0f);
    // The expected fill is taken from the skill's own remaining time, so the check holds for
    // whatever cast time and cooldown are configured.
    const float castLeft = two.skill->GetRemainCastTime() / two.skill->castTime();
    EXPECT_NEAR(two.timeSlider->fillAmount, castLeft, 0.01f);
    EXPECT_NEAR(two.cdSlider->fillAmount, two.skill->GetRemainCdTime() / two.skill->cd(), 0.01f);
    // One second of the cast has already passed, so waiting the full cast time surely goes beyond
    // its end. The cooldown outlasts the cast, so isCd is still set.
    Seconds(two.skill->castTime());
    EXPECT_FALSE(two.isCasting);
    EXPECT_TRUE(GameMgr::instance().buffs().empty()) << "the panel ticked the buff out";
    EXPECT_TRUE(two.isCd);
}

TEST_F(SkillButtons, CooldownTapsOfferTheResetAndSkillSixNeedsACooldownToEnd) {
    BattlePanel& panel = Open();
    Tap(Path(6));
    EXPECT_TRUE(GameMgr::instance().buffs().empty()) << "nothing cast before";
    Tap(Path(1));
    // The first tap casts skill 1 and the second meets its cooldown, which opens the reset offer
    // instead of casting.
    Tap(Path(1));
    EXPECT_EQ(TopName(), "ResetSkillDialog");
    Back();
    EXPECT_EQ(TopName(), "BattlePanel") << "the back button closes the dialog";

    // The same tap did nothing at the start of the test. Now skill 1 is cooling down, so skill 6
    // has something to end and is cast.
    Tap(Path(6));
    Frame();
    EXPECT_FLOAT_EQ(Button(panel, 1).skill->GetRemainCdTime(), 0.0f) << "skill 1 is ready again";
    Seconds(0.3f);
    EXPECT_TRUE(Shown(panel.resetEffect.Get()));
    Tap(Path(6));
    EXPECT_NE(TopName(), "ResetSkillDialog") << "skills 5 and 6 offer no reset";
    Tap(Path(5));
    Tap(Path(5));
    EXPECT_EQ(TopName(), "BattlePanel");
}

TEST_F(SkillButtons, TheResetDialogTakesCoinsOrTellsThereAreTooFew) {
    BattlePanel& panel = Open();
    Tap(Path(3));
    Tap(Path(3));
    ASSERT_EQ(TopName(), "ResetSkillDialog");
    const int32_t price = GameConfig::FindSkill(3, 1)->refreshCoin;
    EXPECT_EQ(At("ResetSkillDialog/Panel/PayBtn/Label").GetComponent<engine::Text>()->text(),
              std::to_string(price) + "<sprite=1>");
    // One coin too few must leave both the coins and the dialog as they are. With five more than
    // the price, exactly five remain, the dialog closes and the skill is ready.
    player().coin = price - 1;
    Tap("ResetSkillDialog/Panel/PayBtn");
    EXPECT_EQ(player().coin, price - 1) << "too few coins: the tip, nothing paid";
    EXPECT_EQ(TopName(), "ResetSkillDialog");
    player().coin = price + 5;
    Tap("ResetSkillDialog/Panel/PayBtn");
    EXPECT_EQ(player().coin, 5);
    EXPECT_EQ(TopName(), "BattlePanel");
    EXPECT_FLOAT_EQ(Button(panel, 3).skill->GetRemainCdTime(), 0.0f);
    // The paid reset made the skill ready, so the first tap casts again and only the second brings
    // the dialog back, this time to be closed without paying.
    Tap(Path(3));
    Tap(Path(3));
    Tap("ResetSkillDialog/Panel/CloseBtn");
    EXPECT_EQ(TopName(), "BattlePanel");
}

TEST_F(SkillButtons, LeavingWithABuffAsksAndConfirmingEndsEveryBuff) {
    UIMgr::instance().OpenWindows(WindowsType::MainPanel);
    Frame();
    Tap("MainPanel/TabBar/BtnBox/Tab1");
    ASSERT_EQ(TopName(), "BattlePanel");
    Tap(Path(4));
    ASSERT_FALSE(GameMgr::instance().buffs().empty());
    auto* panel = dynamic_cast<BattlePanel*>(UIMgr::instance().Find(WindowsType::BattlePanel));
    EXPECT_TRUE(Shown(panel->speedMul.Get())) << "the speed skill's multiplier";
    // Leaving by a tab is held back while a buff runs. Staying keeps the buff and the panel;
    // leaving ends the buffs and then goes on to the tab that was asked for, the shop.
    Tap("MainPanel/TabBar/BtnBox/Tab4");
    EXPECT_EQ(TopName(), "ExitBattleDialog");
    Tap("ExitBattleDialog/Panel/StayBtn");
    EXPECT_EQ(TopName(), "BattlePanel");
    EXPECT_FALSE(GameMgr::instance().buffs().empty());
    Tap("MainPanel/TabBar/BtnBox/Tab4");
    Tap("ExitBattleDialog/Panel/LeaveBtn");
    EXPECT_EQ(TopName(), "ShopPanel");
    EXPECT_TRUE(GameMgr::instance().buffs().empty());
}

TEST_F(BattleTest, EveryContinentNameFitsInEveryLanguage) {
    // The names come from the configuration in the player's language, as the game picks them.
    ConfigText::SetLanguageProvider([this] { return player().selectLanguage; });
    // The provider above captures this test object. Clearing it when the scope ends, even if the
    // test stops early, keeps it from being called after the object is gone.
    struct Restore {
        ~Restore() { ConfigText::SetLanguageProvider({}); }
    } restore;
    BattlePanel& panel = Open();
    for (const char* language :
         {"Chinese", "English", "ChineseTran", "Japanese", "Russian", "Portuguese"}) {
        const LanguageType type = *LanguageFromName(language);
        // The language is kept in two places: the engine's translations, which fill texts such as
        // the lock notice, and the player's choice, which the configured names follow. Both must
        // change together.
        engine::Localization::SetCurrentLanguage(language);
        GameMgr::instance().SetLanguage(type);
        for (int32_t level = 1; level <= GameMgr::kMaxLevel; ++level) {
            GameMgr::instance().SelectLevel(level);
            const LevelConfig& config = *GameConfig::FindLevel(level);
            EXPECT_EQ(panel.continentNameText->text(), config.GetContinentName(type));
            EXPECT_FALSE(panel.continentNameText->IsOverflowing())
                << language << " " << panel.continentNameText->text();
            EXPECT_FALSE(panel.lockDesc->IsOverflowing()) << language << " " << level;
        }
    }
    // The loops end on the last language and the last level, so that name is still on the panel.
    // Comparing it with a literal checks the text itself, where the loop only compares it with the
    // configuration.
    EXPECT_EQ(panel.continentNameText->text(), "Continente da Coroa")
        << "the last level's name in Portuguese";
}

} // namespace

namespace {

TEST_F(SkillButtons, ABoughtSkillNeverCastIsSavedWithADateTheArchiveCanRead) {
    // The stored state of a skill that was never cast holds the earliest date; creating its
    // button and saving must not move it before that date.
    GameMgr::instance().GetSkillVo(2)->lastApplyTime = engine::DateTime{};
    Open();
    Skill* skill = GameMgr::instance().GetSkill(2);
    ASSERT_NE(skill, nullptr);
    EXPECT_FLOAT_EQ(skill->GetRemainCdTime(), 0.0f);
    // Writes the skill's state back into its record. The date must end up between zero ticks and
    // the present, since the skill has neither been cast nor can have been cast in the future.
    skill->SaveData();
    EXPECT_GE(GameMgr::instance().GetSkillVo(2)->lastApplyTime.ticks, 0);
    EXPECT_LE(GameMgr::instance().GetSkillVo(2)->lastApplyTime.ticks,
              engine::WallClock::Now().ticks);
}

} // namespace
