// The achievement panel from its real template, driven with pointer events: headers unfold and
// fold their stages with the size tween while the list reflows, a second header folds the first,
// stages are received or send coin stages in their ad or share step to the doubled-reward
// dialog, the reward bubble follows the icon, descriptions follow the language, and the recent
// bosses fill the four buttons.
#include "game/achieve/views/AchievePanel.h"

#include "engine/i18n/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/achieve/views/AchieveBtn.h"
#include "game/achieve/views/AchieveOpenBtn.h"
#include "game/achieve/views/BossInfoBtn.h"
#include "game/achieve/views/ReceiveEffect.h"
#include "game/core/Boss.h"
#include "game/core/PlayerVo.h"
#include "game/ui/views/BackButton.h"
#include "tests/game/ui/UiGameFixture.h"

#include <string>
#include <vector>

namespace {

// Opens the achievement panel in the game's window manager, taps its headers, stages and boss
// buttons by path, and checks list sizes, player state and the top window. Tests that need special
// player data set it before Open, so the panel finds it on entering. A header tap starts a size
// tween and can switch panelIndex, so tests wait with Seconds and ask List or Stage again after
// each one. Waits of 0.6 seconds outlast both the tween and the half second in which further
// presses are ignored.
const std::string kContent = "AchievePanel/View/Viewport/Content/";

class AchievePanelTest : public UiGameFixture {
protected:
    // The main panel is opened and given a frame before the jump, and another frame follows so the
    // panel's first layout is done before a test reads positions.
    AchievePanel& Open() {
        UIMgr::instance().OpenWindows(WindowsType::MainPanel);
        Frame();
        UIMgr::instance().JumpToPanel(WindowsType::AchievePanel);
        auto* panel =
            dynamic_cast<AchievePanel*>(UIMgr::instance().Find(WindowsType::AchievePanel));
        EXPECT_NE(panel, nullptr);
        Frame();
        return *panel;
    }
    PlayerVo& Player() { return *GameMgr::instance().playerVo(); }
    // Achievement ids start at 1 and the outer list at 0, so id 2 writes slot 1. The given states
    // replace the whole inner list; a stage past its end has no state and counts as locked.
    void SetStages(int achieveId, std::vector<int32_t> states) {
        (*Player().achieveStates)[static_cast<size_t>(achieveId - 1)] = std::move(states);
    }
    // Returns the rectangle in use now. The panel alternates between two, so a reference kept from
    // before a header press may be the one folding away.
    engine::RectTransform& List(const AchievePanel& panel) {
        return *panel.achieveBtnPanel[static_cast<size_t>(panel.panelIndex)].Get();
    }
    AchieveBtn& Stage(const AchievePanel& panel, size_t i) {
        return *panel.achieveBtns[static_cast<size_t>(panel.panelIndex)][i].Get();
    }
};

TEST(AchievePanelRules, AListOfSevenStagesUnfoldsTo334Units) {
    AchievePanel panel;
    // An empty list keeps 40 units of padding and each stage adds 42: 7 * 42 + 40 = 334.
    EXPECT_FLOAT_EQ(panel.UnfoldedHeight(7), 334.0f);
    EXPECT_FLOAT_EQ(panel.UnfoldedHeight(0), 40.0f);
}

TEST(AchievePanelRules, KillTimesShowAsMonthDayHourMinuteOrZero) {
    EXPECT_EQ(BossInfoBtn::KillTimeText(0), "0");
    EXPECT_EQ(BossInfoBtn::KillTimeText(-5), "0");
    // The form is two digits each for month, day, hour and minute, 11 characters in all. Only the
    // length and separators are checked, not the digits.
    const std::string t = BossInfoBtn::KillTimeText(1'767'000'000);
    ASSERT_EQ(t.size(), 11u) << t;
    EXPECT_EQ(t[2], '/');
    EXPECT_EQ(t[5], ' ');
    EXPECT_EQ(t[8], ':');
}

TEST_F(AchievePanelTest, AHeaderUnfoldsItsStagesWhileTheListReflowsAndFoldsAgain) {
    AchievePanel& panel = Open();
    // Taken before anything unfolds, to prove later that headers above the list do not move.
    const float below =
        At(kContent + "Header2").GetComponent<engine::RectTransform>()->WorldRect().y;
    Tap(kContent + "Header3"); // Tap Master, 7 stages
    // Indices count from 0, so Header3 is 2; -1 means that no header is unfolded.
    EXPECT_EQ(panel.lastIndex, 2);
    engine::RectTransform& list = List(panel);
    EXPECT_TRUE(list.gameObject().activeSelf());
    EXPECT_EQ(list.gameObject().transform().GetSiblingIndex(),
              At(kContent + "Header3").transform().GetSiblingIndex() + 1)
        << "the list sits right below its header";
    // A quarter of a second lands in the middle of the tween, where the height must be strictly
    // between folded and full.
    Seconds(0.25f);
    const float half = list.sizeDelta.y;
    EXPECT_GT(half, 20.0f);
    EXPECT_LT(half, 7 * panel.stageHeight + panel.listPadding);
    const float header4Mid =
        At(kContent + "Header4").GetComponent<engine::RectTransform>()->WorldRect().y;
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(list.sizeDelta.y, 7 * panel.stageHeight + panel.listPadding);
    const float header4End =
        At(kContent + "Header4").GetComponent<engine::RectTransform>()->WorldRect().y;
    // World y grows upwards, so a header pushed down has a smaller y.
    EXPECT_LT(header4End, header4Mid - 20.0f) << "the headers below move down as it grows";
    EXPECT_FLOAT_EQ(At(kContent + "Header2").GetComponent<engine::RectTransform>()->WorldRect().y,
                    below)
        << "the headers above stay";
    EXPECT_EQ(panel.achieveBtns[static_cast<size_t>(panel.panelIndex)].size(), 7u);
    EXPECT_TRUE(panel.bg->activeSelf());
    EXPECT_EQ(panel.bg->transform().parent(), &At(kContent + "Header3").transform());

    // Within half a second of the last press another press is ignored.
    panel.lastClickTime = engine::Time::time();
    panel.OnClickAchiveBtn(2);
    EXPECT_EQ(panel.lastIndex, 2);
    Seconds(0.6f);
    Tap(kContent + "Header3");
    EXPECT_EQ(panel.lastIndex, -1);
    // The list stays active until its fold has finished. It is then switched off and moved behind
    // all its siblings, so it no longer sits between headers.
    Seconds(0.6f);
    EXPECT_FALSE(list.gameObject().activeSelf());
    EXPECT_FALSE(panel.bg->activeSelf());
    EXPECT_EQ(list.gameObject().transform().GetSiblingIndex(),
              list.gameObject().transform().parent()->childCount() - 1);
}

TEST_F(AchievePanelTest, ASecondHeaderFoldsTheFirstAndUnfoldsItselfAtOnce) {
    AchievePanel& panel = Open();
    Tap(kContent + "Header1");
    Seconds(0.6f);
    // Fetched before the second press, which switches panelIndex; afterwards List gives the other
    // rectangle.
    engine::RectTransform& first = List(panel);
    // The first list pushes the second header below the view; its press is what a tap after
    // scrolling would call.
    panel.OnClickAchiveBtn(1);
    engine::RectTransform& second = List(panel);
    ASSERT_NE(&first, &second) << "the two rectangles take turns";
    // Both tweens are under way at this point, which shows that the second does not wait for the
    // first.
    Seconds(0.25f);
    EXPECT_TRUE(first.gameObject().activeSelf()) << "still folding";
    EXPECT_GT(second.sizeDelta.y, 0.0f) << "already unfolding";
    Seconds(0.4f);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_EQ(panel.lastIndex, 1);
    EXPECT_FLOAT_EQ(second.sizeDelta.y, 10 * panel.stageHeight + panel.listPadding);
}

TEST_F(AchievePanelTest, StagesAreReceivedOrSentToTheDoubledRewardDialogByTheirState) {
    // Big Crowd (coins): stage 0 ready, 1 in its ad step, 2 in its share step, 3 received.
    SetStages(2, {0, 1, 3, 2});
    // Speedster (a bonus): stage 0 ready.
    SetStages(1, {0});
    // One ready stage in each of the two achievements makes two. The count has to be back at 0
    // once both are received.
    GameMgr::instance().SetAchieveRedCount(2);
    AchievePanel& panel = Open();
    EXPECT_TRUE(panel.achieveOpenBtns[1]->redDot->activeSelf());
    EXPECT_FALSE(panel.achieveOpenBtns[2]->redDot->activeSelf());
    Tap(kContent + "Header2");
    Seconds(0.6f);
    // The path uses the live object's name, as either of the two rectangles may hold this header's
    // stages.
    const std::string list = kContent + List(panel).gameObject().name() + "/";

    const int32_t coins = Player().coin;
    // A coin stage pays its 20 coins and moves from state 0 to state 1, not straight to received.
    Tap(list + "Stage0");
    EXPECT_EQ(Player().coin, coins + 20);
    EXPECT_EQ((*(*Player().achieveStates)[1])[0], 1) << "its ad step next";
    EXPECT_FALSE(panel.achieveOpenBtns[1]->redDot->activeSelf()) << "nothing more to receive";
    EXPECT_TRUE(panel.receiveEffect->isPlaying());
    EXPECT_EQ(Stage(panel, 0).btnBg->sprite, Stage(panel, 0).buttonStates[2]);

    Tap(list + "Stage1");
    EXPECT_EQ(TopName(), "DoubleRewardDialog");
    // The dialog is closed and a frame run before the next tap, so that the tap reaches the panel
    // again.
    UIMgr::instance().CloseWindows();
    Frame();
    Tap(list + "Stage2");
    EXPECT_EQ(TopName(), "DoubleRewardDialog");
    UIMgr::instance().CloseWindows();
    Frame();
    // Received and locked stages do nothing (they are scrolled below the view: their presses
    // are called as their buttons call them).
    Stage(panel, 3).OnClickOpenAchieveBtn();
    // Only four states were set, so stage 4 has none and is locked.
    Stage(panel, 4).OnClickOpenAchieveBtn();
    EXPECT_EQ(TopName(), "AchievePanel");
    EXPECT_EQ(Player().coin, coins + 20);
    EXPECT_TRUE(Stage(panel, 3).receivedObj->activeSelf());
    EXPECT_FALSE(Stage(panel, 3).icon->gameObject().activeSelf());

    // A bonus stage is received directly, whatever its reward kind.
    Seconds(0.6f);
    // This folds Header2 and unfolds Header1 in the other rectangle, so the stage path below is
    // built anew.
    Tap(kContent + "Header1");
    Seconds(0.6f);
    const float mul = Player().achiveRewardSpeedMul;
    Tap(kContent + List(panel).gameObject().name() + "/Stage0");
    EXPECT_NEAR(Player().achiveRewardSpeedMul, mul + 0.05f, 1e-6f);
    // The bonus goes from 0 straight to 2, skipping the ad and share steps of coin stages.
    EXPECT_EQ((*(*Player().achieveStates)[0])[0], 2);
    EXPECT_EQ(GameMgr::instance().achieveRedCount(), 0);
}

TEST_F(AchievePanelTest, TheRewardIconExplainsItsRewardWhileHeld) {
    AchievePanel& panel = Open();
    Tap(kContent + "Header2");
    Seconds(0.6f);
    engine::GameObject& icon = At(kContent + List(panel).gameObject().name() + "/Stage1/Icon");
    // Press and release are sent separately, because the tip is shown only while the pointer is
    // down.
    Down(ScreenOf(icon));
    EXPECT_TRUE(panel.rewardTip->activeSelf());
    EXPECT_EQ(panel.rewardTip->transform().parent(), &icon.transform());
    EXPECT_EQ(panel.rewardTipText->text(), engine::Localization::Translate("rewardTip1"));
    Up(ScreenOf(icon));
    EXPECT_FALSE(panel.rewardTip->activeSelf());
}

TEST_F(AchievePanelTest, DescriptionsNameThresholdsGroupedThenBareAfterALanguageChange) {
    AchievePanel& panel = Open();
    Tap(kContent + "Header2"); // Big Crowd: 1,000 / 10,000 / ... / 1,000,000 at stage 3
    Seconds(0.6f);
    AchieveBtn& stage = Stage(panel, 3);
    EXPECT_NE(stage.descriptionText->text().find("1,000,000"), std::string::npos)
        << stage.descriptionText->text();
    // The panel is open during the change and no frame runs before the check, so the text must be
    // current as soon as both calls return.
    engine::Localization::SetCurrentLanguage("English");
    GameMgr::instance().SetLanguage(LanguageType::English);
    EXPECT_NE(stage.descriptionText->text().find("1000000"), std::string::npos)
        << stage.descriptionText->text();
    // The friends' and items' achievements name the friend.
    Seconds(0.6f);
    // Header2 is folded first, which brings Header4 back up from below the long list before it is
    // tapped.
    Tap(kContent + "Header2");
    Seconds(0.6f);
    Tap(kContent + "Header4");
    Seconds(0.6f);
    EXPECT_NE(Stage(panel, 0).descriptionText->text().find(GameConfig::FindRole(101)->womanName),
              std::string::npos);
}

TEST_F(AchievePanelTest, TheFirstFourDeadBossesInListOrderFillTheBossButtons) {
    Player().recentBoss.emplace();
    // A time of 0 marks a boss that is not dead, so entries 1 and 3 are passed over.
    const int64_t times[] = {1'700'000'000, 0, 1'700'000'100, 0, 1'700'000'200, 1'700'000'300};
    for (int i = 0; i < 6; ++i) {
        auto b = std::make_unique<Boss>();
        b->id = i % 3 + 1;
        // The count is different for each entry and so identifies it: entries 0, 2, 4 and 5 give
        // the 1000, 3000, 5000 and 6000 expected below.
        b->count = 1000 * (i + 1);
        b->time = times[i];
        Player().recentBoss->push_back(std::move(b));
    }
    AchievePanel& panel = Open();
    Frame();
    const int64_t shown[] = {1000, 3000, 5000, 6000};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(panel.bossBtns[i]->gameObject().activeSelf());
        EXPECT_EQ(panel.bossBtns[i]->data.count, shown[i]);
    }
    EXPECT_FALSE(panel.noBossTip->activeSelf());
    // The component is added by hand so that Back has something to handle it.
    engine::GameObject::Create("GameSystems").AddComponent<BackButton>();
    Tap("AchievePanel/Bosses/Boss2");
    EXPECT_EQ(TopName(), "BossInfoDialog");
    // Boss2 is the second button and shows entry 2, whose count of 3000 reaches the dialog's text
    // as a grouped number.
    EXPECT_EQ(engine::Localization::GetParameter("bossKillInfo"), "3,000");
    Back();
    EXPECT_EQ(TopName(), "AchievePanel") << "back closes the dialog";
}

TEST_F(AchievePanelTest, ReenteringFoldsTheUnfoldedHeader) {
    AchievePanel& panel = Open();
    Tap(kContent + "Header1");
    Seconds(0.6f);
    UIMgr::instance().JumpToPanel(WindowsType::ShopPanel);
    Frame();
    UIMgr::instance().JumpToPanel(WindowsType::AchievePanel);
    Frame();
    // The reference from the first visit is still used here: the panel object outlives the jump,
    // and its old unfolded state has to be reset on entering.
    EXPECT_EQ(panel.lastIndex, -1);
    EXPECT_TRUE(panel.noBossTip->activeSelf()) << "no boss chased away yet";
}

} // namespace
