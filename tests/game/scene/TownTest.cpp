// The town from its real templates: the crowd walks in and stays a picture of the population,
// bosses hunt followers and strike every two seconds, taps through the preview and flashes bring
// them down, their coins fly to the counter, and the stun-gun dialog sells flashes.
#include "TownFixture.h"
#include "engine/anim/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/Utils.h"
#include "game/scene/views/StungunDialog.h"

#include <algorithm>

namespace {

// Plays the town as a whole: records and counts belong to the game data, followers and boss actors
// to the scene, and the tests compare the two. Time passes only through `Frame`, `Seconds` and the
// taps, so a test that needs a full crowd has to wait for it first.
class TownTest : public TownFixture {
protected:
    // Returns the newest record. The level's boss limit must have room, otherwise nothing is
    // created and this would be an older boss.
    Boss& NewBoss() {
        GameMgr::instance().CreateBoss();
        EXPECT_TRUE(player().recentBoss && !player().recentBoss->empty());
        return *player().recentBoss->back();
    }
    // Counts the followers no boss has picked: being picked already raises `hurtCount` to 1.
    static int Free(const SpawnController& c) {
        return static_cast<int>(
            std::count_if(c.sceneSonList.begin(), c.sceneSonList.end(),
                          [](const SonController* s) { return s->hurtCount == 0; }));
    }
};

TEST_F(TownTest, TheCrowdWalksInOnePerFrameFromTheRoadsExitsUpToThirty) {
    // Far more sons than the road can show, so the limit of the picture is what stops the crowd.
    player().sonsCount = 1000;
    OpenTown();
    SpawnController& c = town();
    EXPECT_TRUE(c.isActive);
    EXPECT_EQ(c.sceneSonList.size(), 0u) << "the first follower comes a frame after set-up";
    for (int frame = 1; frame <= 30; ++frame) {
        Frame();
        ASSERT_EQ(c.sceneSonList.size(), static_cast<size_t>(frame));
        // New followers are appended, so the last one is the one that has just come.
        const SonController& s = *c.sceneSonList.back();
        EXPECT_EQ(s.state, SonState::Entering);
        EXPECT_EQ(s.transform().localPosition().z, 0.0f) << "a follower starts outside, at depth 0";
        EXPECT_EQ(s.targetPostiton.z, s.targetPostiton.y) << "its walking target's depth is its y";
        const engine::Vec2 from = s.transform().localPosition().xy();
        // Allows some scatter around each of the two exits.
        const bool fromExit = (from - controller_->outScenePoints[0]).Length() < 0.6f ||
                              (from - controller_->outScenePoints[1]).Length() < 0.6f;
        EXPECT_TRUE(fromExit) << from.x << "," << from.y;
    }
    Seconds(2.0f);
    EXPECT_EQ(c.sceneSonList.size(), 30u) << "never more than maxSize";
    // Spending sons removes none of the picture.
    GameMgr::instance().SubSon(990);
    Frame();
    EXPECT_EQ(c.sceneSonList.size(), 30u);
    // Walking stays within the road's limits.
    Seconds(3.0f);
    for (const SonController* s : c.sceneSonList) {
        // Looks at standing and walking followers only; one that is still entering comes from
        // outside the limits.
        if (s->state == SonState::Idle || s->state == SonState::Run) {
            EXPECT_GE(s->targetPostiton.x, controller_->limitRange.xMin);
            EXPECT_LE(s->targetPostiton.x, controller_->limitRange.xMax);
            EXPECT_GE(s->targetPostiton.y, controller_->limitRange.yMin);
            EXPECT_LE(s->targetPostiton.y, controller_->limitRange.yMax);
        }
    }
}

TEST_F(TownTest, HouseTapsAddAFollowerOnlyWhileFewerThanThirtyAndOnlyWhileShown) {
    player().sonsCount = 29;
    OpenTown();
    SpawnController& c = town();
    // At one follower per frame this is ample time for all 29.
    Seconds(1.5f);
    ASSERT_EQ(c.sceneSonList.size(), 29u);
    Tap("SpawnPanel/SonButton"); // the town's tap button counts a house tap
    EXPECT_EQ(c.sceneSonList.size(), 30u);
    Tap("SpawnPanel/SonButton");
    EXPECT_EQ(c.sceneSonList.size(), 30u) << "a full road takes no more";
    // The second tap adds its sons to the population even though the road has no room to show
    // them.
    EXPECT_EQ(player().sonsCount, 29 + 2 * player().clickAddCount);

    // Hidden, the crowd is left as it is and out of the camera's view.
    UIMgr::instance().JumpToPanel(WindowsType::ShopPanel);
    EXPECT_FALSE(c.isActive);
    // The crowd is moved aside rather than switched off, so it can keep running while hidden.
    EXPECT_EQ(c.transform().localPosition().x, 100.0f);
    // Makes room for one follower first. On a full road the tap would add none anyway, and the
    // check would prove nothing.
    c.LeaveSon();
    GameMgr::instance().ClickHouse();
    EXPECT_EQ(c.sceneSonList.size(), 29u) << "a tap while hidden adds no follower";
}

TEST_F(TownTest, AnEmptyTownShowsNoFollowerAndALivingBossOfTheArchiveAppearsAtOnce) {
    player().sonsCount = 0;
    auto boss = std::make_unique<Boss>();
    boss->id = 2;
    boss->hp = 9.0f;
    boss->maxHp = 15.0f;
    // The record stays where it is on the heap when its owner moves into the list, so this
    // reference stays valid.
    Boss& record = *boss;
    player().recentBoss->push_back(std::move(boss));
    // The record was put into the list directly, so the living count has to be set to match.
    GameMgr::instance().liveBossCount = 1;
    OpenTown();
    BossController* actor = ActorOf(record);
    ASSERT_NE(actor, nullptr) << "restored inside the set-up";
    // With no followers on the road there is nobody to hunt.
    EXPECT_EQ(actor->target, nullptr);
    EXPECT_EQ(actor->ani->controller()->name, "boss2") << "kind 2 plays the second animation set";
    // 9 of 15 hp is 0.6 of the bar's width.
    EXPECT_NEAR(actor->_size.x, 0.6f, 1e-5f) << "its bar shows the hp it kept";
    EXPECT_EQ(actor->hpText->text(), "9");
    Seconds(2.0f);
    EXPECT_EQ(town().sceneSonList.size(), 0u);
}

TEST_F(TownTest, ABossHuntsAFollowerStrikesEveryTwoSecondsAndItsTenthStrikeKillsIt) {
    player().sonsCount = 100000;
    GameConfig::bossConfig.bossAttFactor = 0.01f;
    OpenTown();
    SpawnController& c = town();
    Seconds(1.5f);
    // The crowd must be complete before the boss comes, so that 29 free followers can be expected
    // below.
    ASSERT_EQ(c.sceneSonList.size(), 30u);
    Boss& record = NewBoss();
    BossController* actor = ActorOf(record);
    ASSERT_NE(actor, nullptr);
    SonController* prey = actor->target;
    ASSERT_NE(prey, nullptr);
    // Being chosen counts as the first mark. The counter therefore runs one ahead of the strikes
    // and stands at 11 after the tenth.
    EXPECT_EQ(prey->hurtCount, 1);
    EXPECT_EQ(Free(c), 29);

    int64_t sons = player().sonsCount;
    Seconds(0.1f); // keeps the strikes clear of the frames' rounding
    for (int strike = 1; strike <= 9; ++strike) {
        Seconds(2.0f);
        // Computed in float with the fraction dropped, from what the previous strike left: 100,000
        // loses 1,000, then 99,000 loses 990.
        const int64_t killed = static_cast<int64_t>(static_cast<float>(sons) * 0.01f);
        EXPECT_EQ(player().sonsCount, sons - killed) << "strike " << strike;
        sons = player().sonsCount;
        EXPECT_EQ(record.attTimes, strike);
        EXPECT_EQ(prey->hurtCount, strike + 1);
        EXPECT_EQ(actor->killSonEffect->text(), Utils::SetStringToShort(killed));
    }
    // After nine strikes the follower is still part of the crowd; the next strike removes it.
    EXPECT_NE(std::find(c.sceneSonList.begin(), c.sceneSonList.end(), prey), c.sceneSonList.end());
    Seconds(2.0f); // the tenth strike
    EXPECT_EQ(prey->hurtCount, 11);
    EXPECT_TRUE(prey->isDead);
    EXPECT_EQ(std::find(c.sceneSonList.begin(), c.sceneSonList.end(), prey), c.sceneSonList.end());
    EXPECT_EQ(c.sceneSonList.size(), 30u) << "its replacement came in the same frame";
    // The boss turns to a new follower at once, and that one starts with the single mark of being
    // chosen.
    EXPECT_NE(actor->target, prey);
    ASSERT_NE(actor->target, nullptr);
    EXPECT_EQ(actor->target->hurtCount, 1);
    EXPECT_TRUE(prey->ani->IsInState("Dead"));
    // Remembers the place of the fall, to show that a dead follower no longer walks.
    const engine::Vec3 fell = prey->transform().localPosition();
    Seconds(0.5f);
    EXPECT_EQ(prey->transform().localPosition(), fell) << "it stays where it fell";
    EXPECT_TRUE(prey->gameObject().activeSelf());
    Seconds(0.5f);
    // Half a second after the fall it was still visible; a whole second is past the time a body
    // stays.
    EXPECT_FALSE(prey->gameObject().activeSelf()) << "back in the pool after 0.8 s";
    ASSERT_EQ(c.sonPool.size(), 1u);
    // The pool's actor is the next follower.
    c.LeaveSon();
    c.AddSon();
    EXPECT_EQ(c.sceneSonList.back(), prey);
    // A reused actor must start afresh, or the next follower would arrive already marked or dead.
    EXPECT_EQ(prey->hurtCount, 0);
    EXPECT_FALSE(prey->isDead);
}

TEST_F(TownTest, TapsThroughThePreviewBringABossDownAndItsCoinsFlyToTheCounter) {
    player().sonsCount = 50;
    GameMgr::instance().levelVo()->currentLevel = 1; // rewards 8 to 15 coins
    OpenTown();
    Seconds(1.0f);
    Boss& record = NewBoss();
    ASSERT_EQ(record.maxHp, 15.0f);
    BossController* actor = ActorOf(record);
    ASSERT_NE(actor, nullptr);
    SonController* prey = actor->target;
    ASSERT_NE(prey, nullptr);
    // The tap goes through the canvas and the preview image to the boss, and takes one hp.
    TapWorld(actor->gameObject());
    EXPECT_EQ(record.hp, 14.0f);
    EXPECT_EQ(actor->hpText->text(), "14");
    // A tap beside the boss does nothing.
    Tap(engine::Vec2{20.0f, 1200.0f});
    EXPECT_EQ(record.hp, 14.0f);
    // Thirteen more taps bring 14 down to 1, so the next one is the one that kills.
    for (int k = 0; k < 13; ++k) {
        TapWorld(actor->gameObject());
    }
    EXPECT_EQ(record.hp, 1.0f);
    // Read before the killing tap, to tell when the coins are really paid.
    const int32_t coins = player().coin;
    TapWorld(actor->gameObject());
    EXPECT_EQ(record.hp, 0.0f);
    EXPECT_GT(record.time, 0) << "its death is stamped";
    EXPECT_EQ(GameMgr::instance().liveBossCount, 0);
    // The record is dead at once, but the actor stays in the scene until its death animation has
    // played.
    EXPECT_TRUE(actor->isDying());
    EXPECT_TRUE(actor->ani->IsInState("Dead"));
    EXPECT_EQ(prey->hurtCount, 1) << "its follower stays marked";
    Seconds(1.4f); // the death plays out, then the actor goes and the reward pops up
    EXPECT_EQ(ActorOf(record), nullptr);
    SpawnPanel& panel = *dynamic_cast<SpawnPanel*>(UIMgr::instance().Find(WindowsType::SpawnPanel));
    EXPECT_TRUE(panel.rewardFlying());
    const std::string shown = panel.rewardText->text();
    ASSERT_EQ(shown.front(), '+');
    // The amount is drawn at random, so the test reads it from the display after the plus sign and
    // uses it for the final sum.
    const int32_t reward = std::stoi(shown.substr(1));
    EXPECT_GE(reward, 8);
    EXPECT_LE(reward, 15);
    EXPECT_EQ(player().coin, coins) << "the coins come when the flight ends";
    Seconds(2.2f);
    EXPECT_FALSE(panel.rewardFlying());
    EXPECT_FALSE(panel.bossReward->gameObject().activeSelf());
    EXPECT_EQ(player().coin, coins + reward);
    // Further taps on the place where it stood do nothing.
    Tap(engine::Vec2{360.0f, 400.0f});
    EXPECT_EQ(record.hp, 0.0f);
}

TEST_F(TownTest, ABossThatComesWhileTheCrowdWalksInGetsOneActor) {
    player().sonsCount = 30;
    OpenTown();
    // Not enough time for all 30 followers, so the boss arrives before the start routine is
    // through.
    Seconds(0.2f); // the crowd is still walking in, one follower a frame
    Boss& record = NewBoss();
    Seconds(1.5f); // the start routine then brings back the living bosses of the archive
    // Creation has already given the record an actor, so restoring the living bosses must not make
    // a second one.
    EXPECT_EQ(town().bossActorCount(), 1);
    EXPECT_NE(ActorOf(record), nullptr);
}

TEST_F(TownTest, ASecondRewardDuringAFlightPaysTheFirstAndRestartsTheDisplay) {
    OpenTown();
    SpawnPanel& panel = *dynamic_cast<SpawnPanel*>(UIMgr::instance().Find(WindowsType::SpawnPanel));
    const int32_t coins = player().coin;
    // Raises the reward's event directly, so no boss has to die and the amount is known.
    GameEventTestRaiser::Raise(GameMgr::instance().events().BossRewardItemSpawnEvent, 7,
                               engine::Vec3{0, 0.5f, 0});
    EXPECT_EQ(panel.rewardText->text(), "+7");
    EXPECT_EQ(panel.bossReward->transform().localScale().x, 0.0f) << "it pops in from nothing";
    Seconds(0.6f);
    EXPECT_NEAR(panel.bossReward->transform().localScale().x, 1.0f, 1e-3f);
    GameEventTestRaiser::Raise(GameMgr::instance().events().BossRewardItemSpawnEvent, 9,
                               engine::Vec3{1, 0.5f, 0});
    // The second reward takes over the display, so the 7 coins still in flight are paid right away
    // instead of being lost.
    EXPECT_EQ(player().coin, coins + 7);
    EXPECT_EQ(panel.rewardText->text(), "+9");
    Seconds(2.2f);
    // 7 + 9, each paid once.
    EXPECT_EQ(player().coin, coins + 16);
}

TEST_F(TownTest, HiddenTheBossStillTakesSonsButNoFollowerDiesAndItDoesNotMove) {
    player().sonsCount = 10000;
    GameConfig::bossConfig.bossAttFactor = 0.01f;
    OpenTown();
    Seconds(1.5f);
    Boss& record = NewBoss();
    BossController* actor = ActorOf(record);
    ASSERT_NE(actor, nullptr);
    UIMgr::instance().JumpToPanel(WindowsType::ShopPanel);
    const engine::Vec3 at = actor->transform().localPosition();
    // Ten strikes of two seconds, with a little to spare for the frames' rounding.
    Seconds(20.1f);
    EXPECT_EQ(record.attTimes, 10);
    // Ten losses of one percent leave about 9,044 of 10,000. Nine would leave about 9,135, which
    // is still above this bound.
    EXPECT_LT(player().sonsCount, 10000 * 0.91);
    // The one mark comes from being chosen before the town was hidden.
    EXPECT_EQ(actor->target->hurtCount, 1) << "hidden strikes touch no follower";
    EXPECT_EQ(actor->transform().localPosition(), at);
}

TEST_F(TownTest, WithOneFollowerTheSecondBossGetsNoTargetAndWanders) {
    player().sonsCount = 1;
    player().currentGuidId = 0;
    // Raises the limit to three, so that both bosses can be created.
    GameConfig::bossConfig.perTenLevelAppearMaxBossCounts = {3, 3};
    OpenTown();
    Seconds(0.5f);
    Boss& first = NewBoss();
    Boss& second = NewBoss();
    // The first boss takes the only follower, and a follower already marked isn't given to the
    // second.
    ASSERT_NE(ActorOf(first)->target, nullptr);
    BossController* wanderer = ActorOf(second);
    EXPECT_EQ(wanderer->target, nullptr);
    const engine::Vec3 at = wanderer->transform().localPosition();
    Seconds(3.0f);
    EXPECT_NE(wanderer->transform().localPosition(), at) << "a boss without a target wanders";
}

TEST_F(TownTest, FlashesAreFiredOneAfterAnotherEachWhenThePreviousHasPlayedEvenWhileHidden) {
    player().sonsCount = 0;
    // A flash takes one hp here, so the boss survives all three and its hp shows how many were
    // fired.
    GameConfig::bossConfig.electricAtt = 1;
    OpenTown();
    Boss& record = NewBoss();
    UIMgr::instance().JumpToPanel(WindowsType::ShopPanel);
    player().flashCount = 3;
    // Playing this effect is what spaces the flashes: while it runs, no further charge is used.
    engine::ParticleSystem& flash = *town().flashEffect.Get();
    Frame();
    EXPECT_EQ(player().flashCount, 2);
    EXPECT_EQ(record.hp, 14.0f);
    EXPECT_TRUE(flash.IsPlaying());
    int frames = 0;
    // The frame limit keeps the test from hanging if the effect should never end.
    while (flash.IsPlaying() && frames < 200) {
        EXPECT_EQ(player().flashCount, 2);
        Frame();
        ++frames;
    }
    Frame();
    EXPECT_EQ(player().flashCount, 1) << "the next flash follows when the effect has ended";
    Seconds(5.0f);
    EXPECT_EQ(player().flashCount, 0);
    // Three flashes of one hp each, from 15.
    EXPECT_EQ(record.hp, 12.0f);
}

// A boss that a flash kills while the player is in another panel still dies, leaves and pays
// its coins: the reward's flight runs on the hidden panel and ends in the coin count.
TEST_F(TownTest, ABossKilledByAFlashWhileTheTownIsHiddenStillPaysItsCoins) {
    player().sonsCount = 0;
    // Starting from zero, the coin count at the end is the reward itself.
    player().coin = 0;
    levelVo().currentLevel = 1;
    OpenTown();
    Boss& record = NewBoss();
    UIMgr::instance().JumpToPanel(WindowsType::ShopPanel);
    player().flashCount = 1;
    // The charge is used in the first frame, though the town isn't the panel on show.
    Frame();
    EXPECT_EQ(record.hp, 0.0f) << "one flash kills a boss of the first levels";
    EXPECT_GT(record.time, 0);
    Seconds(5.0f);
    EXPECT_EQ(town().bossActorCount(), 0) << "its death played and it left";
    EXPECT_GE(player().coin, 8) << "a boss of the first levels pays 8 to 15 coins";
    EXPECT_LE(player().coin, 15);
}

TEST_F(TownTest, TheTutorialBossWaitsAtTheRoadsCentre) {
    player().sonsCount = 30;
    // The stored guide id and the manager's current one are both set to the first guide, so the
    // two agree.
    player().currentGuidId = 1;
    GuideManager::instance().currentGuideId = 1;
    OpenTown();
    Seconds(1.5f);
    Boss& record = NewBoss();
    BossController* actor = ActorOf(record);
    const engine::Vec3 at = actor->transform().localPosition();
    EXPECT_NEAR(at.x, controller_->roadCenter.x, 1e-4f);
    EXPECT_NEAR(at.y, controller_->roadCenter.y, 1e-4f);
    Seconds(3.0f);
    // Followers are on the road, yet this boss doesn't go after them.
    EXPECT_EQ(actor->transform().localPosition(), at);
}

TEST_F(TownTest, TheStunGunDialogSellsAFlashForItsPriceAndBlinksOrTipsOtherwise) {
    OpenTown();
    struct Case {
        int32_t flashes;
        int32_t max;
        int64_t sons;
        int32_t flashesAfter;
        int64_t sonsAfter;
        const char* topAfter;
    };
    // The price depends on the flashes held: 10 with none, 100 with one. A purchase closes the
    // dialog, too few sons leave it open, and at the maximum a tip comes up on top of it.
    const Case cases[] = {
        {0, 1, 10, 1, 0, "SpawnPanel"},
        {0, 1, 9, 0, 9, "StungunDialog"},
        {1, 3, 100, 2, 0, "SpawnPanel"},
        {1, 1, 1000, 1, 1000, "TextTipDialog"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.sons);
        player().flashCount = k.flashes;
        player().flashMaxCount = k.max;
        player().sonsCount = k.sons;
        Tap("SpawnPanel/ElectricBtn");
        ASSERT_EQ(TopName(), "StungunDialog");
        auto* dialog = dynamic_cast<StungunDialog*>(UIMgr::instance().Top());
        // The text tells beforehand whether another flash fits, however many sons there are.
        EXPECT_EQ(dialog->des->term, k.flashes < k.max ? "FlashNeedSonCount" : "MaxFlashCountTip");
        Tap("StungunDialog/Panel/PayBtn");
        EXPECT_EQ(player().flashCount, k.flashesAfter);
        EXPECT_EQ(player().sonsCount, k.sonsAfter);
        EXPECT_EQ(TopName(), k.topAfter);
        // The counter on the panel is compared only where the number of flashes has changed.
        if (k.flashesAfter != k.flashes) {
            auto* panel =
                dynamic_cast<SpawnPanel*>(UIMgr::instance().Find(WindowsType::SpawnPanel));
            EXPECT_EQ(panel->Flashcounttext->text(), std::to_string(k.flashesAfter));
        }
        Seconds(1.2f); // a tip closes itself; the dialog stays until closed
        // Closes the dialog where it is still open, so each case starts again from the town.
        if (TopName() == "StungunDialog") {
            Back();
        }
        Seconds(0.3f);
        ASSERT_EQ(TopName(), "SpawnPanel") << "escape closes the dialog";
    }
}

TEST_F(TownTest, WhileADialogIsOpenTapsOnTheSceneDoNotStrike) {
    player().sonsCount = 30;
    OpenTown();
    Seconds(1.2f);
    Boss& record = NewBoss();
    BossController* actor = ActorOf(record);
    UIMgr::instance().OpenWindows(WindowsType::StungunDialog);
    EXPECT_TRUE(town().isPause);
    TapWorld(actor->gameObject());
    // The tap is aimed exactly at the boss, so the open dialog is what stops it.
    EXPECT_EQ(record.hp, record.maxHp);
    Back();
    EXPECT_FALSE(town().isPause);
    // The same tap strikes once the dialog has closed, which shows that the aim was right before.
    TapWorld(actor->gameObject());
    EXPECT_EQ(record.hp, record.maxHp - 1.0f);
}

// The gift buttons follow the campaign and the purchases. A level's check runs while the level
// just conquered is still the current one, so the starter pack (level 2) gets its button when
// level 2 falls and the explorer pack (level 10) when level 10 does, in the configuration's
// order; a tap during the first guide opens nothing, afterwards it opens the pack's window; a
// bought pack loses its button.
TEST_F(TownTest, GiftButtonsComeWithTheirLevelOpenTheirPackAndGoWhenBought) {
    levelVo().currentLevel = 1;
    // Enough sons that the attacks don't run out of them on the way to level 12.
    player().sonsCount = 1'000'000'000'000;
    SpawnPanel& panel = OpenTown();
    EXPECT_TRUE(panel.gifBtnDict.empty());
    // Levels are passed by attacking them, as the battle does.
    const auto passTo = [this](int32_t level) {
        for (int n = 0; n < 100000 && levelVo().currentLevel < level; ++n) {
            GameMgr::instance().AttackMap();
        }
        ASSERT_EQ(levelVo().currentLevel, level);
    };
    passTo(2);
    EXPECT_TRUE(panel.gifBtnDict.empty()) << "level 2 is not conquered yet";
    passTo(3);
    ASSERT_EQ(panel.gifBtnDict.size(), 1u);
    // The buttons are kept by pack id, while the objects in the box are named after the product.
    ASSERT_TRUE(panel.gifBtnDict.contains(1));
    passTo(10);
    EXPECT_EQ(panel.gifBtnDict.size(), 1u);
    passTo(11);
    ASSERT_EQ(panel.gifBtnDict.size(), 2u);
    const engine::Transform& box = panel.giftBox->transform();
    // The box's children must agree with the dictionary, and their order is the order on screen.
    ASSERT_EQ(box.childCount(), 2);
    EXPECT_EQ(box.GetChild(0).gameObject().name(), "starter_packBtn");
    EXPECT_EQ(box.GetChild(1).gameObject().name(), "explorer_packBtn");
    passTo(12);
    EXPECT_EQ(box.childCount(), 2) << "a shown button is not made twice";
    Frame();

    // Set by hand, because only the guide's id matters for the tap that follows.
    GuideManager::instance().currentGuideId = 1;
    Tap("SpawnPanel/GiftBox/starter_packBtn");
    EXPECT_EQ(TopName(), "SpawnPanel") << "the first guide holds gift buttons back";
    GuideManager::instance().currentGuideId = 0;
    Tap("SpawnPanel/GiftBox/explorer_packBtn");
    EXPECT_EQ(TopName(), "GiftDialog");
    Back();
    EXPECT_EQ(TopName(), "SpawnPanel");

    // The purchase is announced by product name and must remove that one button from the
    // dictionary as well as from the box.
    GameMgr::instance().BuyGift("starter_pack");
    // Lets the removal of the button take effect before the children of the box are counted.
    Frame();
    EXPECT_EQ(panel.gifBtnDict.size(), 1u);
    EXPECT_FALSE(panel.gifBtnDict.contains(1));
    ASSERT_EQ(box.childCount(), 1);
    EXPECT_EQ(box.GetChild(0).gameObject().name(), "explorer_packBtn");
}

} // namespace
