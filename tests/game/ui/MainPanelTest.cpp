// The main panel from its real template: counters in the game's number forms, the rank line,
// tabs tapped with pointer events, coin flights, the boss alert and kill report, the exit-battle
// hold, and the back button over panels and dialogs, with views of the top window that take it
// first.
#include "game/ui/views/MainPanel.h"

#include "UiGameFixture.h"
#include "engine/ui/Text.h"
#include "game/core/Boss.h"
#include "game/shop/Buffs.h"
#include "game/ui/views/BackButton.h"
#include "game/ui/views/Dialog.h"

#include <limits>
#include <string>
#include <vector>

namespace {

class MainPanelTest : public UiGameFixture {
protected:
    // Opening the main panel also puts the town panel on top of it, so the panel is looked up by
    // its type with Find and not taken from the top of the stack. The frame run afterwards lets
    // the new windows update once before a test reads positions or taps.
    MainPanel& Open() {
        UIMgr::instance().OpenWindows(WindowsType::MainPanel);
        auto* panel = dynamic_cast<MainPanel*>(UIMgr::instance().Find(WindowsType::MainPanel));
        EXPECT_NE(panel, nullptr);
        Frame();
        return *panel;
    }
    // The highlight is one object that the panel moves under the selected tab, so the name of its
    // parent tells which tab is selected. A test can compare it directly with names such as
    // "Tab0".
    std::string SelectedTab(MainPanel& panel) {
        return panel.selectBg->transform().parent()->gameObject().name();
    }
};

TEST(MainPanelRules, PlayersRankRisesWithoutJumpsAtTheBandEdges) {
    // The rows come mostly in pairs on the two sides of an edge: 999 gives 9 and 1000 gives 10,
    // 54999 gives 19 and 55000 gives 20. A change to one band that leaves a gap or an overlap with
    // the next shows up here. The rank stays within 0 to 99, and a value that is not a number
    // counts as 0, while infinity counts as 99.
    const std::pair<double, int> cases[] = {
        {0.9, 0},
        {999, 9},
        {1000, 10},
        {54999, 19},
        {55000, 20},
        {660999, 29},
        {661000, 30},
        {699999, 39},
        {700000, 40},
        {939999, 99},
        {940000, 99},
        {10000000, 99},
        // Beyond any count: saturated, never a conversion out of range.
        {1e300, 99},
        {std::numeric_limits<double>::infinity(), 99},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {-5e18, 0},
        {-1e300, 0}};
    for (const auto& [speed, rank] : cases) {
        EXPECT_EQ(MainPanel::PlayersRank(speed), rank) << speed;
    }
    EXPECT_EQ(MainPanel::SpeedText(1234.5), "1,234.5/s");
    EXPECT_EQ(MainPanel::SpeedText(0), "0.0/s");
}

TEST_F(MainPanelTest, EnteringOpensTheTownAndTheCountersFollowTheEvents) {
    MainPanel& panel = Open();
    EXPECT_EQ(UIMgr::instance().Count(), 2);
    EXPECT_EQ(TopName(), "SpawnPanel");
    EXPECT_EQ(SelectedTab(panel), "Tab0");

    GameMgr& mgr = GameMgr::instance();
    // Adding the difference brings the total to exactly 1,234,567 whatever number of sons the
    // player starts with. The coin and speed checks below have no such correction, so they rely on
    // both starting at zero.
    mgr.AddSon(1234567 - mgr.playerVo()->sonsCount);
    mgr.AddCoin(4321, false);
    mgr.AddLeveRewardSpeed(1500);
    EXPECT_EQ(panel.sonCountText->text(), "1,234,567");
    EXPECT_EQ(panel.coinText->text(), "4,321");
    EXPECT_EQ(panel.speedText->text(), "1,500.0/s");
    // A speed of 1,500 lies a little past the edge at 1,000, where the rank has just reached 10,
    // so the line still says 10%.
    EXPECT_EQ(panel.rankText->text(), "Ahead of 10% of players");
}

// The son and coin counters fit every value their types hold, in the grouped form while it fits
// and the short form past it, and the coin count never runs under its "+" button.
TEST_F(MainPanelTest, CountersFitEveryValueAndStayClearOfThePlusButton) {
    MainPanel& panel = Open();
    GameMgr& mgr = GameMgr::instance();
    // The left edge of the button is the limit for the coin count. It is measured once, before the
    // values change, since only the text varies in the loops below.
    const engine::Rect plus =
        At("MainPanel/TopBar/CoinBox/Plus").GetComponent<engine::RectTransform>()->WorldRect();
    const engine::Rect coinRect = panel.coinText->rectTransform().WorldRect();
    EXPECT_LE(coinRect.x + coinRect.width, plus.x);

    const int64_t sons[] = {0, 999'999, 1'234'567, 123'456'789'012,
                            std::numeric_limits<int64_t>::max()};
    for (int64_t n : sons) {
        // The count is written straight into the player data and the handler called by hand. This
        // reaches the largest 64-bit value without an addition that could overflow on the way, and
        // tests the display alone.
        mgr.playerVo()->sonsCount = n;
        panel.OnUpdateSon();
        EXPECT_FALSE(panel.sonCountText->IsOverflowing()) << panel.sonCountText->text();
    }
    // The loop ends on the largest 64-bit value, about 9.22337e18. Divided by 1e15, the size the
    // suffix "aa" marks here, it gives 9223.37.
    EXPECT_EQ(panel.sonCountText->text(), "9223.37aa");
    const int32_t coins[] = {0, 9'999, 1'234'567, std::numeric_limits<int32_t>::max()};
    for (int32_t n : coins) {
        mgr.playerVo()->coin = n;
        panel.OnUpdateCoin(false);
        EXPECT_FALSE(panel.coinText->IsOverflowing()) << panel.coinText->text();
        // The text's preferred width is checked besides its box, because the box ending before the
        // button says nothing about a text wider than the box. The sum takes the text as starting
        // at the left edge of the box.
        EXPECT_LE(coinRect.x + panel.coinText->preferredSize().x, plus.x) << panel.coinText->text();
    }

    // An infinite production speed: a sane rank and a speed that fits.
    mgr.playerVo()->levelRewardSpeed = std::numeric_limits<float>::infinity();
    panel.OnUpdateSpeed();
    EXPECT_EQ(panel.rankText->text(), "Ahead of 99% of players");
    EXPECT_FALSE(panel.speedText->IsOverflowing()) << panel.speedText->text();
    // The infinite speed is held at the largest 64-bit count, so the figure equals the one the
    // sons counter shows for that count, with "/s" added.
    EXPECT_EQ(panel.speedText->text(), "9223.37aa/s") << "the count an infinite speed adds";
}

TEST_F(MainPanelTest, TabsSwitchPanelsByJumpingAndMoveTheHighlight) {
    MainPanel& panel = Open();
    struct Case {
        const char* tab;
        const char* opens;
    };
    // The town's tab is already selected after opening, so the rows start elsewhere and no row
    // repeats the tab before it: each tap is a real switch. The last row returns to the town,
    // which the dialog checks after the loop expect on top.
    const Case cases[] = {{"Tab4", "ShopPanel"},
                          {"Tab2", "FigurePanel"},
                          {"Tab3", "AchievePanel"},
                          {"Tab1", "BattlePanel"},
                          {"Tab0", "SpawnPanel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        Tap(std::string("MainPanel/TabBar/BtnBox/") + c.tab);
        EXPECT_EQ(TopName(), c.opens);
        EXPECT_EQ(UIMgr::instance().Count(), 2) << "a jump keeps only the main panel below";
        EXPECT_EQ(SelectedTab(panel), c.tab);
    }
    // The main panel keeps taking input while a dialog is open over the town.
    Tap("MainPanel/TopBar/SetBtn");
    EXPECT_EQ(TopName(), "SetDialog");
    Tap("SetDialog/Panel/CloseBtn");
    EXPECT_EQ(TopName(), "SpawnPanel");
    Tap("MainPanel/TopBar/CoinBox");
    EXPECT_EQ(TopName(), "BuyCoinDialog");
}

TEST_F(MainPanelTest, AnActiveBuffHoldsATabUntilTheExitIsConfirmed) {
    MainPanel& panel = Open();
    // With a buff running, a tap on a tab opens the confirmation instead of switching, and the
    // highlight must stay on the old tab until the answer comes.
    GameMgr::instance().AddBuff(std::make_unique<SpawnSpeedBuff>());
    Tap("MainPanel/TabBar/BtnBox/Tab4");
    EXPECT_EQ(TopName(), "ExitBattleDialog");
    EXPECT_EQ(SelectedTab(panel), "Tab0");
    // Raising the event takes the place of the player's confirmation. It carries no tab, so the
    // shop can open only because the panel has kept the tab tapped earlier; both the window and
    // the highlight then move together.
    GameEventTestRaiser::Raise(GameMgr::instance().events().SureExitBattleEvent);
    EXPECT_EQ(TopName(), "ShopPanel");
    EXPECT_EQ(SelectedTab(panel), "Tab4");
}

TEST_F(MainPanelTest, CoinFlightsUseTheTemplateThenCopiesAndReuseWhatHasLanded) {
    MainPanel& panel = Open();
    engine::GameObject& flyer = *panel.myList.Get();
    // The second argument asks for the coin flight; the counter tests pass false to change the
    // number without one.
    GameMgr::instance().AddCoin(10, true);
    EXPECT_TRUE(panel.IsFlying(flyer));
    // After half a second the first coin is still on its way, so the next gain can't use the
    // template object and needs a copy, which the panel keeps in lastMove.
    Seconds(0.5f);
    GameMgr::instance().AddCoin(10, true);
    ASSERT_EQ(panel.lastMove.size(), 1u);
    EXPECT_TRUE(panel.IsFlying(*panel.lastMove[0].Get()));
    // By now 1.7 seconds have passed for the first coin and 1.2 for the copy. The template object
    // has landed and is free again, so the third gain must use it and leave lastMove at one entry.
    Seconds(1.2f);
    EXPECT_FALSE(flyer.activeSelf()) << "a coin that arrived is hidden";
    GameMgr::instance().AddCoin(10, true);
    EXPECT_TRUE(panel.IsFlying(flyer));
    EXPECT_EQ(panel.lastMove.size(), 1u);
    EXPECT_EQ(panel.coinText->text(), "30");
}

TEST_F(MainPanelTest, TheKillReportRunsWhileABossLives) {
    MainPanel& panel = Open();
    GameMgr& mgr = GameMgr::instance();
    Boss boss;
    // The event is raised directly, without a real spawn, so the test sets the live boss count
    // itself. It must do so before raising, because the panel's handlers go by that count.
    mgr.liveBossCount = 1;
    mgr.twoSecDeadSonCount = 1500;
    GameEventTestRaiser::Raise(mgr.events().SpawnBossEvent, boss);
    EXPECT_TRUE(panel.bossBtnAni->activeSelf());
    EXPECT_TRUE(panel.killReportRunning());
    auto* shown = At("MainPanel/BossBtn/NumberShow/Text").GetComponent<engine::Text>();
    EXPECT_EQ(shown->text(), "-1,500") << "the first report comes at once";
    // Showing a report also takes the deaths it showed out of the counter, so the next report
    // covers only what came after it.
    EXPECT_EQ(mgr.twoSecDeadSonCount, 0);

    mgr.liveBossCount = 2;
    GameEventTestRaiser::Raise(mgr.events().SpawnBossEvent, boss);
    // These seven deaths show when a report runs. A second report started by the second boss would
    // take them at once; the running one takes them when its two seconds are up, after the 1.0
    // second wait and before 2.1 seconds in all.
    mgr.twoSecDeadSonCount = 7;
    Seconds(1.0f);
    EXPECT_EQ(mgr.twoSecDeadSonCount, 7) << "a second boss starts no second report";
    Seconds(1.1f);
    EXPECT_EQ(mgr.twoSecDeadSonCount, 0);
    EXPECT_EQ(shown->text(), "-7");

    // The count is lowered before each death event. With one boss left the report goes on; only
    // the event that finds zero stops it and hides the alert.
    mgr.liveBossCount = 1;
    GameEventTestRaiser::Raise(mgr.events().BossDieEvent, boss);
    EXPECT_TRUE(panel.killReportRunning());
    mgr.liveBossCount = 0;
    GameEventTestRaiser::Raise(mgr.events().BossDieEvent, boss);
    EXPECT_FALSE(panel.killReportRunning());
    EXPECT_FALSE(panel.bossBtnAni->activeSelf());
}

// The report rises straight up through the top bar, so its column must lie beside the sons
// counter's text box, not across it, whatever the count and the report show.
TEST_F(MainPanelTest, TheKillReportRisesBesideTheSonsCounter) {
    MainPanel& panel = Open();
    GameMgr& mgr = GameMgr::instance();
    mgr.playerVo()->sonsCount = std::numeric_limits<int64_t>::max();
    panel.OnUpdateSon();
    EXPECT_FALSE(panel.sonCountText->IsOverflowing()) << panel.sonCountText->text();
    Boss boss;
    mgr.liveBossCount = 1;
    mgr.twoSecDeadSonCount = 999;
    GameEventTestRaiser::Raise(mgr.events().SpawnBossEvent, boss);
    auto* shown = At("MainPanel/BossBtn/NumberShow/Text").GetComponent<engine::Text>();
    EXPECT_EQ(shown->text(), "-999");
    EXPECT_FALSE(shown->IsOverflowing());
    // The free column runs from the right edge of the count's text box to the right edge of the
    // surrounding pill. Both stay put, so they are measured once, while the report's box is
    // measured again at each sample.
    const engine::Rect count = panel.sonCountText->rectTransform().WorldRect();
    const engine::Rect pill =
        At("MainPanel/TopBar/SonBox").GetComponent<engine::RectTransform>()->WorldRect();
    // The checks come before the wait in each round, so t is the true time since the report began:
    // at once, after half a second and after one second. Only the horizontal edges are compared,
    // since the movement is vertical.
    for (float t : {0.0f, 0.5f, 1.0f}) {
        const engine::Rect report = shown->rectTransform().WorldRect();
        EXPECT_GE(report.x, count.x + count.width) << "at " << t << " s";
        EXPECT_LE(report.x + report.width, pill.x + pill.width) << "at " << t << " s";
        Seconds(0.5f);
    }
}

TEST_F(MainPanelTest, BackClosesTheTopDialogAndAsksBeforeQuittingOverAPanel) {
    engine::GameObject::Create("GameSystems").AddComponent<BackButton>();
    Open();
    int quits = 0;
    // The quit action is static and is replaced by a counter, so that the leave button does not
    // end the test program. It captures a local by reference, which is why it is set back to null
    // before the test returns.
    ExitGameDialog::quitGame = [&] { ++quits; };
    Tap("MainPanel/TopBar/SetBtn");
    Back();
    EXPECT_EQ(TopName(), "SpawnPanel") << "back closes the dialog";
    Back();
    EXPECT_EQ(TopName(), "ExitGameDialog") << "over a panel back asks first";
    Back();
    EXPECT_EQ(TopName(), "SpawnPanel") << "back again keeps playing";
    // The dialog is opened again for each way out: back and the stay button both return to the
    // town without quitting, and only the leave button raises the counter.
    Back();
    Tap("ExitGameDialog/Panel/StayBtn");
    EXPECT_EQ(TopName(), "SpawnPanel");
    EXPECT_EQ(quits, 0);
    Back();
    Tap("ExitGameDialog/Panel/LeaveBtn");
    EXPECT_EQ(quits, 1);
    ExitGameDialog::quitGame = nullptr;
}

// A view that may take the back button before its window does.
class BackTaker : public engine::Component {
public:
    int asked = 0;
    // The handler returns this value: true ends the press at the view, false passes it on to the
    // window below it.
    bool takes = true;
};

TEST_F(MainPanelTest, AViewOfTheTopWindowTakesTheBackButtonFirstOnlyWhileItIsShownThere) {
    engine::GameObject::Create("GameSystems").AddComponent<BackButton>();
    Open();
    engine::GameObject& holder = engine::GameObject::Create("Taker");
    // Placing the holder under the town panel makes the component a view of that window. Whether
    // it is asked then depends on that window being on top and on the holder being active.
    holder.transform().SetParent(&At("SpawnPanel").transform(), false);
    BackTaker& view = holder.AddComponent<BackTaker>();
    BackButton::AddHandler(view, [&view] {
        ++view.asked;
        return view.takes;
    });
    struct Case {
        const char* what;
        bool takes;
        bool shown;
        int asked;
        const char* top;
    };
    // In the first row the press ends at the view and the town stays. In the second the view is
    // asked once and declines, so the exit dialog opens. In the third the view would take the
    // press, but it is hidden, so it is not asked and the exit dialog opens as well.
    for (const Case c : {Case{"it takes the press", true, true, 1, "SpawnPanel"},
                         Case{"it lets the press go on", false, true, 1, "ExitGameDialog"},
                         Case{"hidden, it is not asked", true, false, 0, "ExitGameDialog"}}) {
        SCOPED_TRACE(c.what);
        view.asked = 0;
        view.takes = c.takes;
        holder.SetActive(c.shown);
        Back();
        EXPECT_EQ(view.asked, c.asked);
        EXPECT_EQ(TopName(), c.top);
        // A press that went on has opened the exit dialog. It is closed here so that the next row
        // starts from the town panel, which the assertion below makes sure of.
        if (TopName() == "ExitGameDialog") {
            Tap("ExitGameDialog/Panel/StayBtn");
        }
        ASSERT_EQ(TopName(), "SpawnPanel");
    }
    // The last row left the holder hidden. It is shown again and willing to take the press, so
    // only the dialog on top can explain why it is not asked next.
    holder.SetActive(true);
    view.asked = 0;
    view.takes = true;
    // A dialog over its window gets the press: the view is not on top.
    Tap("MainPanel/TopBar/SetBtn");
    ASSERT_NE(TopName(), "SpawnPanel");
    Back();
    EXPECT_EQ(view.asked, 0);
    EXPECT_EQ(TopName(), "SpawnPanel") << "back closes the dialog";
    // A view added again has one handler (the first one, which takes the press, is gone); a
    // removed one has none.
    BackButton::AddHandler(view, [&view] {
        ++view.asked;
        return false;
    });
    Back();
    // The counter was still zero before this press, so one means that exactly one handler ran. The
    // exit dialog shows that it was the new one, which returns false.
    EXPECT_EQ(view.asked, 1);
    EXPECT_EQ(TopName(), "ExitGameDialog");
    Tap("ExitGameDialog/Panel/StayBtn");
    BackButton::RemoveHandler(view);
    Back();
    EXPECT_EQ(view.asked, 1);
    EXPECT_EQ(TopName(), "ExitGameDialog");
    Tap("ExitGameDialog/Panel/StayBtn");
    // A destroyed view's handler goes with it.
    engine::GameObject& other = engine::GameObject::Create("Gone");
    other.transform().SetParent(&At("SpawnPanel").transform(), false);
    // The count is kept in a local and not in the component, so that it can still be read after
    // the component is destroyed.
    int goneAsked = 0;
    BackButton::AddHandler(other.AddComponent<BackTaker>(), [&goneAsked] {
        ++goneAsked;
        return true;
    });
    engine::Destroy(other);
    Frame();
    Back();
    EXPECT_EQ(goneAsked, 0);
    EXPECT_EQ(TopName(), "ExitGameDialog");
}

} // namespace
