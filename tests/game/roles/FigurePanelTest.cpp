// The figure panel from its real template: ten cards, locked roles as silhouettes, the card's
// counts and bar, cheering by taps with the floating costs and the cost tip, the unlock hint's
// offers, the model dialogs, restricted mode, the red dot and the back button.
#include "game/roles/views/FigurePanel.h"

#include "engine/ui/Image.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/girl.h"
#include "game/guide/GuideManager.h"
#include "game/platform/AudioManager.h"
#include "game/roles/views/HIntDialog.h"
#include "game/roles/views/ModelDialogs.h"
#include "game/roles/views/RoleController.h"
#include "game/roles/views/RoleFigure.h"
#include "game/ui/views/BackButton.h"
#include "tests/game/ui/UiGameFixture.h"

#include <string>
#include <vector>

namespace {

// Drives the real panel through taps, frames and elapsed seconds. Most tests set the girls and the
// player first, then call Open, because the cards take their first look from those values.
class FigurePanelTest : public UiGameFixture {
protected:
    void SetUp() override {
        UiGameFixture::SetUp();
        // The configuration is static and outlives a test, so the flag is set here and cleared
        // again in TearDown; otherwise a restricted test would change the ones after it.
        GameConfig::globalConfig.isShield = false;
    }
    void TearDown() override {
        GameConfig::globalConfig.isShield = false;
        UiGameFixture::TearDown();
    }
    // Dereferences the lookup without a check, so the id must be one the fixture has set up.
    girl& Girl(int roleId) { return *GameMgr::instance().GetGirl(roleId); }
    PlayerVo& Player() { return *GameMgr::instance().playerVo(); }
    // The main panel (with the back button) below the figure panel, as the friends tab opens it.
    FigurePanel& Open() {
        engine::GameObject::Create("GameSystems").AddComponent<BackButton>();
        UIMgr::instance().OpenWindows(WindowsType::MainPanel);
        Frame();
        UIMgr::instance().JumpToPanel(WindowsType::FigurePanel);
        auto* panel = dynamic_cast<FigurePanel*>(UIMgr::instance().Find(WindowsType::FigurePanel));
        EXPECT_NE(panel, nullptr);
        Frame();
        // The cards are made one by one, a tenth of a second apart, and set up 0.4 s after.
        Seconds(1.4f);
        // The first card is made at once and the other nine at 0.1 s steps, so the last appears at
        // about 0.9 s. With 0.4 s of set-up that makes 1.3 s, just inside the wait above.
        EXPECT_EQ(panel->roles.size(), 10u);
        return *panel;
    }
    // Cards are stored in id order from 101, so role 103 is roles[2]. Only 101 to 110 are valid;
    // role 111 has no card.
    RoleController& Card(FigurePanel& panel, int roleId) {
        return *panel.roles[static_cast<size_t>(roleId - 101)].Get();
    }
    // Scrolls the list so that its content rests at `y` (0 at the top).
    void ScrollTo(FigurePanel& panel, float y) {
        // Moves the content directly and then calls the panel's scroll handler by hand, so no drag
        // has to be simulated. The horizontal position is kept.
        panel.figure->SetAnchoredPosition({panel.figure->anchoredPosition().x, y});
        panel.OnScroll(panel.view->normalizedPosition());
    }
    void TapCard(int roleId) {
        // The tap goes through the UI by object path, so the card should be in view; tests call
        // the card's own handler for cards further down.
        Tap("FigurePanel/View/Content/Role" + std::to_string(roleId) + "/NameRibbon");
    }
};

TEST_F(FigurePanelTest, TenCardsLockedOnesAsSilhouettesWithoutCounts) {
    // Set before the panel opens, so the cards are built with these counts. Role 101 is left alone
    // and stays locked.
    Girl(102).value = 10;
    Girl(103).value = 20;
    Girl(103).value2 = 8;
    FigurePanel& panel = Open();
    ASSERT_EQ(panel.roles.size(), 10u) << "an eleven-role table shows roles 101 to 110";
    for (int id = 101; id <= 110; ++id) {
        EXPECT_EQ(Card(panel, id).roleId, id);
        EXPECT_EQ(Card(panel, id).gameObject().name(), "Role" + std::to_string(id));
    }
    RoleController& locked = Card(panel, 101);
    EXPECT_FALSE(locked.leftObj->activeSelf()) << "no info block while locked";
    EXPECT_EQ(locked.valueCountText->text(), "");
    EXPECT_EQ(locked.nameText->text(), "Mia");
    EXPECT_NE(locked.backGround->texture, nullptr) << "rolebg101";
    RoleFigureAnimation* figure = FigureAnimation(locked._roleSkeleton1.Get());
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->IsPlaying("jianying"));

    // The percentage counts both friends against 20: role 102 has 10 / 20 = 50%, and role 103 has
    // (20 + 8) / 20 = 140%. The bar is 300 high when full, so 50% gives 150 and 140% stops at 300.
    // The "x" count leaves the second friend out.
    struct Case {
        int id;
        const char* count;
        float bar;
        const char* percent;
    };
    // hNeedLikeCount is 20 for every role.
    for (const Case c : {Case{102, "x10", 150.0f, "50%"}, Case{103, "x20", 300.0f, "140%"}}) {
        SCOPED_TRACE(c.id);
        RoleController& card = Card(panel, c.id);
        EXPECT_TRUE(card.leftObj->activeSelf());
        EXPECT_EQ(card.valueCountText->text(), c.count);
        EXPECT_FLOAT_EQ(card.valueProcess->sizeDelta.y, c.bar);
        EXPECT_EQ(card.valuePercentText->text(), c.percent);
        EXPECT_TRUE(FigureAnimation(card._roleSkeleton1.Get())->IsPlaying("animation"));
    }
    EXPECT_NE(Card(panel, 103)._roleSkeleton2, nullptr) << "Nora's friend Cora joins her";
    EXPECT_EQ(Card(panel, 103).secondModel(), "Dress");
}

TEST_F(FigurePanelTest, TapsCheerWithCostNumbersInTurnAndTheTapAnimation) {
    // Zero means unlocked but never cheered; a locked girl holds -1.
    Girl(101).value = 0;
    Player().sonsCount = 1'000'000;
    FigurePanel& panel = Open();
    RoleController& card = Card(panel, 101);
    // Read after opening, so nothing that happened while the cards were being built counts as part
    // of the cost.
    const int64_t before = Player().sonsCount;
    TapCard(101);
    EXPECT_EQ(Girl(101).value, 1);
    EXPECT_EQ(Player().sonsCount, before - 20) << "the first cheer costs entry 0 of its cost";
    EXPECT_EQ(card.valueCountText->text(), "x1");
    EXPECT_TRUE(card.leftObj->activeSelf());
    EXPECT_TRUE(FigureAnimation(card._roleSkeleton1.Get())->IsPlaying("dianji"));
    // A card has three floating texts and uses them in turn: index 0, 1, 2, then 0 again.
    EXPECT_EQ(card.costSonTexts[0]->text(), "-20");
    for (int i = 0; i < 3; ++i) {
        TapCard(101);
    }
    // Each cost drops its fraction: 20 x 1.18 is 23.6, the next is about 27.8 and the one after
    // about 32.9.
    EXPECT_EQ(Girl(101).value, 4);
    // 20 x 1.18 = 23, 27 and, in the reused first text, 20 x 1.18^3 = 32.
    EXPECT_EQ(card.costSonTexts[1]->text(), "-23");
    EXPECT_EQ(card.costSonTexts[2]->text(), "-27");
    EXPECT_EQ(card.costSonTexts[0]->text(), "-32") << "the fourth number reuses the first text";
    Seconds(1.0f);
    EXPECT_TRUE(FigureAnimation(card._roleSkeleton1.Get())->IsPlaying("animation"))
        << "the tap animation is followed by the idle";
}

TEST_F(FigurePanelTest, TooFewSonsShowTheCostTipOnceInItsGap) {
    // With three cheers already given the next is the fourth, which costs 32, the amount the tip
    // shows below.
    Girl(101).value = 3;
    Player().sonsCount = 0;
    FigurePanel& panel = Open();
    RoleController& card = Card(panel, 101);
    // The tip that appears and hides is the parent object of the cost text, so its active state is
    // checked there.
    engine::GameObject* tip = &card.needSonCountText->transform().parent()->gameObject();
    EXPECT_TRUE(card.sonNotEnoughObj->activeSelf());
    EXPECT_FALSE(card.sonEnoughObj->activeSelf());
    TapCard(101);
    EXPECT_EQ(Girl(101).value, 3) << "nothing paid";
    EXPECT_TRUE(tip->activeSelf());
    EXPECT_EQ(card.needSonCountText->text(), "-32<sprite=0>");
    // Holds the time the tip was shown. If the second tap had shown it again, this value would
    // have moved.
    const float shownAt = card.lastClickTime;
    Seconds(0.5f);
    TapCard(101);
    EXPECT_FLOAT_EQ(card.lastClickTime, shownAt) << "a second tap within 1.2 s shows nothing new";
    // Now 1.1 s have passed since the tip appeared: beyond the one second it stays up, but still
    // inside the 1.2 s gap.
    Seconds(0.6f);
    EXPECT_FALSE(tip->activeSelf()) << "hidden a second after it showed";
    // 100 covers the cost of 32. The card has to switch its state without another tap or a
    // reopening.
    GameMgr::instance().AddSon(100);
    EXPECT_TRUE(card.sonEnoughObj->activeSelf());
}

TEST_F(FigurePanelTest, TheUnlockHintOffersCoinsKeepsOpenWhenShortAndClosesWhenPaid) {
    Girl(101).value = 12;
    Player().coin = 100;
    GameMgr::instance().levelVo()->currentLevel = 3; // Lily's level 4 is not passed
    FigurePanel& panel = Open();
    Card(panel, 102).OnClickSelf(); // the second card lies below the view
    ASSERT_EQ(TopName(), "HIntDialog");
    auto* hint = dynamic_cast<HIntDialog*>(UIMgr::instance().Top());
    EXPECT_TRUE(hint->offerShown());
    EXPECT_EQ(hint->priceText(), "150<sprite=1>");
    EXPECT_EQ(hint->Hittext->term, "battleRole");
    Tap("HIntDialog/Panel/Immediately");
    EXPECT_EQ(TopName(), "HIntDialog") << "100 coins do not pay 150";
    // Still -1, so the refused payment left the girl locked and took no coins.
    EXPECT_EQ(Girl(102).value, -1);
    EXPECT_EQ(Player().coin, 100);

    GameMgr::instance().AddCoin(100, false);
    Tap("HIntDialog/Panel/Immediately");
    EXPECT_EQ(TopName(), "FigurePanel");
    // Buying moves her from -1 to 0: unlocked, with no cheers yet. The coins are 100 + 100 - 150 =
    // 50.
    EXPECT_EQ(Girl(102).value, 0);
    EXPECT_EQ(Player().coin, 50);
    // The red dot holds a card index, not a role id: role 102 is index 102 - 101 = 1.
    EXPECT_EQ(Player().redDotId, 1);
    EXPECT_TRUE(Card(panel, 102).leftObj->activeSelf()) << "the card shows its info block";
}

TEST_F(FigurePanelTest, HintsWithoutAnOfferAndTheBackButton) {
    // Changed before the dialog opens, since the hint decides on its offer from this entry.
    GameConfig::role["109"].UnlockCount = 0; // no money price: no offer
    Open();
    UIMgr::instance().OpenWindows(WindowsType::HIntDialog, "109");
    auto* hint = dynamic_cast<HIntDialog*>(UIMgr::instance().Top());
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Hittext->term, "battleRole");
    EXPECT_FALSE(hint->offerShown());
    EXPECT_FALSE(hint->jumpBattle->gameObject().activeSelf());
    Back();
    EXPECT_EQ(TopName(), "FigurePanel") << "the back button closes the hint";

    // Role 110 is sold for money: the store's price or "$" and the configured price.
    UIMgr::instance().OpenWindows(WindowsType::HIntDialog, "110");
    // Fetched again, because the earlier pointer belongs to the hint that was just closed.
    hint = dynamic_cast<HIntDialog*>(UIMgr::instance().Top());
    EXPECT_EQ(hint->priceText(), "$3.99");
    Tap("HIntDialog/Panel/CloseBtn");
    EXPECT_EQ(TopName(), "FigurePanel");
}

TEST_F(FigurePanelTest, TheOutfitOfferOpensAtItsCheerAndTheAdUnlocksIt) {
    // One short of hNeedLikeCount, which is 20, so a single tap reaches the threshold.
    Girl(101).value = 19;
    Player().sonsCount = 1'000'000;
    FigurePanel& panel = Open();
    RoleController& card = Card(panel, 101);
    EXPECT_FALSE(card.sexObj->activeSelf()) << "no outfit button before 20 cheers";
    TapCard(101);
    ASSERT_EQ(TopName(), "UnlockSexModelDialog") << "the twentieth cheer opens the offer";
    EXPECT_TRUE(card.sexObj->activeSelf());
    auto* dialog = dynamic_cast<UnlockSexModelDialog*>(UIMgr::instance().Top());
    // Replaces the advertisement with a callback that runs at once, so the reward is granted
    // during the tap. It is set on this very dialog, so it has to wait until the dialog is open.
    dialog->award.hooks.showRewardAd = [](std::function<void()> watched) { watched(); };
    dialog->award.hooks.reportEvent = [](const std::string&) {};
    Tap("UnlockSexModelDialog/Panel/AdBtn");
    Frame();
    EXPECT_TRUE(Girl(101).isSex);
    EXPECT_EQ(TopName(), "FigurePanel") << "the watched ad closes the offer";
    EXPECT_FALSE(card.sexObj->activeSelf());
    // The first model is "Dress" until the outfit is unlocked, so the changed name shows that the
    // card has swapped her figure.
    EXPECT_EQ(card.firstModel(), "Undress") << "her second outfit";
}

TEST_F(FigurePanelTest, TheFriendByAdsCountsEachAdAndTheLastOneBringsHer) {
    Girl(101).value = 30; // doubleNeedlikeCount 30, three ads
    FigurePanel& panel = Open();
    RoleController& card = Card(panel, 101);
    // Lowered behind the open panel's back. The handler is called directly and must check the
    // count at the moment of the click, not the one the card was built with.
    Girl(101).value = 29;
    card.OnClickDoubleModelBtn();
    EXPECT_EQ(TopName(), "UnlockDoubleModelTipDialog") << "29 cheers are not enough";
    Back();
    // Back at exactly 30, which is enough: the threshold is inclusive. This time the real button
    // is tapped.
    Girl(101).value = 30;
    Tap("FigurePanel/View/Content/Role101/Left/DoubleBtn");
    ASSERT_EQ(TopName(), "UnlockDoubleModelDialog");
    auto* dialog = dynamic_cast<UnlockDoubleModelDialog*>(UIMgr::instance().Top());
    dialog->award.hooks.showRewardAd = [](std::function<void()> watched) { watched(); };
    dialog->award.hooks.reportEvent = [](const std::string&) {};
    EXPECT_EQ(dialog->lastShowObj->text(), "0/3");
    EXPECT_TRUE(dialog->lastShowObj->transform().parent()->gameObject().activeSelf());
    // The dialog stays open through the first two ads, so the same pointer remains usable. After
    // the third it has closed, and the test no longer reads its text.
    for (const char* count : {"1/3", "2/3"}) {
        Tap("UnlockDoubleModelDialog/Panel/AdBox/Btn");
        Frame();
        EXPECT_EQ(dialog->lastShowObj->text(), count);
        EXPECT_EQ(TopName(), "UnlockDoubleModelDialog");
    }
    Tap("UnlockDoubleModelDialog/Panel/AdBox/Btn");
    Frame();
    // Zero means the friend has joined but has no cheers of her own yet.
    EXPECT_EQ(Girl(101).value2, 0);
    EXPECT_EQ(TopName(), "FigurePanel") << "the last ad closes the dialog";
    EXPECT_NE(card._roleSkeleton2, nullptr) << "Kiki joins Mia";
    EXPECT_FALSE(card.doubleObj->activeSelf());
}

TEST_F(FigurePanelTest, RestrictedModeHidesTheOutfitAndNeverLoadsIt) {
    // Set before opening, because the cards choose their models and buttons while they are set up.
    GameConfig::globalConfig.isShield = true;
    Girl(101).value = 25;
    // She already owns the outfit, so a "Dress" model below shows that the restriction outranks
    // ownership.
    Girl(101).isSex = true;
    Girl(102).value = 20;
    FigurePanel& panel = Open();
    EXPECT_FALSE(Card(panel, 101).sexObj->activeSelf());
    EXPECT_EQ(Card(panel, 101).firstModel(), "Dress");
    EXPECT_FALSE(Card(panel, 102).sexObj->activeSelf()) << "no outfit button at 20 cheers";
}

TEST_F(FigurePanelTest, TheRedDotClearsOnceItsCardRestsInView) {
    // This is a card index: 3 stands for the fourth card, role 104.
    Player().redDotId = 3;
    int closed = 0;
    // The lambda captures nothing, so it can serve as a plain function pointer; the counter
    // reaches it through the context argument.
    auto onClose = [](void* n) { ++*static_cast<int*>(n); };
    GameMgr::instance().events().CloseRedDotEvent.Subscribe(&closed, onClose);
    FigurePanel& panel = Open();
    EXPECT_EQ(closed, 0) << "the list starts at the top, away from the fourth card";
    EXPECT_TRUE(panel.tapBottom->gameObject().activeSelf());
    ScrollTo(panel, 2500.0f);
    // A single frame is far shorter than the 0.2 s rest, so the dot must still be there.
    Frame();
    EXPECT_EQ(closed, 0) << "not before the scroll has rested 0.2 s";
    Seconds(0.3f);
    EXPECT_EQ(closed, 1);
    ScrollTo(panel, 2600.0f);
    Seconds(0.3f);
    EXPECT_EQ(closed, 1) << "the same red dot is cleared once";
    // The counter is a local variable, so the subscription has to go before it does. The pointer
    // and handler are the same pair that was subscribed.
    GameMgr::instance().events().CloseRedDotEvent.Unsubscribe(&closed, onClose);
}

} // namespace

namespace {

// A cheer plays the friend's voice: her shy one below twenty cheers, her cheerful one from
// twenty, and the shy one always in restricted mode.
TEST_F(FigurePanelTest, ACheerPlaysHerVoiceByHerCheersAndRestrictedMode) {
    // Created before the first tap, so that the card's voice has a player to go to and the test
    // can read the chosen path.
    auto& audio = engine::GameObject::Create("Audio").AddComponent<AudioManager>();
    ASSERT_EQ(AudioManager::Instance(), &audio);
    Player().sonsCount = 1'000'000'000;
    Open();
    struct Case {
        int cheers; // before the tap
        bool restricted;
        const char* voice;
    };
    // The tap adds a cheer first, so the voices are chosen at 19, 25 and 26. None of the cases
    // lands on 20, where the outfit offer would open over the card and block the next tap. The
    // last case has plenty of cheers but is restricted, and the restriction wins.
    const Case cases[] = {{18, false, "voice101special"},
                          {24, false, "voice101common"},
                          {25, true, "voice101special"}};
    for (const Case& c : cases) {
        Girl(101).value = c.cheers;
        // Switched while the panel is open, so the flag must be read at each cheer rather than
        // once when the card is set up.
        GameConfig::globalConfig.isShield = c.restricted;
        audio.StopSound();
        TapCard(101);
        EXPECT_EQ(Girl(101).value, c.cheers + 1);
        EXPECT_EQ(audio.path, c.voice) << "at cheer " << Girl(101).value;
        Seconds(1.3f);
    }
}

// Every text the roles' screens fill in at run time fits its box in all six languages: the
// unlock hints of every role (names, continents, prices), every like tip, the largest counts,
// productions and costs on a card, the friend offer's prices and the tip.
TEST_F(FigurePanelTest, EveryFilledInTextFitsInEveryLanguage) {
    // The furthest a player can go: every friend cheered until her next cheer would cost more
    // than 4 x 10^18 followers, her friend joined from the start, her shop item at its best.
    Player().sonsCount = 0;
    for (int id = 101; id <= 110; ++id) {
        girl& g = Girl(id);
        g.value = 0;
        // Counts are raised directly, so nothing is paid and no followers are needed. A 64-bit
        // integer ends near 9.2 x 10^18. With growth of 1.18 per cheer, as for role 101, the first
        // cost past the limit is at most about 4.7 x 10^18 and still fits.
        while (GameMgr::instance().ConsumeSon(id) < 4'000'000'000'000'000'000) {
            ++g.value;
        }
        g.value2 = g.value;
        g.speedMul = 6.0f;
    }
    Girl(110).value = -1; // role 111's hint for a locked role 110
    FigurePanel& panel = Open();
    Seconds(0.5f);
    // Overflows are collected and reported at the end, so one run lists them for all languages
    // instead of stopping at the first.
    std::vector<std::string> overflows;
    // ASSERT inside a lambda leaves only the lambda, so a missing text fails the test but the
    // remaining checks still run.
    auto check = [&overflows](engine::Text* text, const std::string& what) {
        ASSERT_NE(text, nullptr) << what;
        if (text->IsOverflowing()) {
            overflows.push_back(std::string(engine::Localization::CurrentLanguage()) + " " + what +
                                ": " + text->text());
        }
    };
    for (int l = 0; l < static_cast<int>(LanguageType::Count); ++l) {
        const auto language = static_cast<LanguageType>(l);
        // The language is set in two places, the game manager and the engine's localization. The
        // frame that follows lets the visible texts update before they are measured.
        GameMgr::instance().SetLanguage(language);
        ASSERT_TRUE(engine::Localization::SetCurrentLanguage(LanguageName(language)));
        Frame();
        // Runs to 111, one further than the cards do: the last role has a hint but no card.
        for (int id = 101; id <= 111; ++id) {
            girl& g = Girl(id);
            // Remembered and put back after the dialog closes, because the card checks further
            // down need the huge counts again.
            const int32_t kept = g.value;
            if (id != 111 && id != 110) {
                g.value = -1; // the level and price hint
            }
            UIMgr::instance().OpenWindows(WindowsType::HIntDialog, std::to_string(id));
            auto* hint = dynamic_cast<HIntDialog*>(UIMgr::instance().Top());
            ASSERT_NE(hint, nullptr);
            Frame();
            check(hint->Tittle.Get(), "hint title " + std::to_string(id));
            // Hittext is the localizing component; the overflow is measured on the Text that sits
            // on the same object.
            check(hint->Hittext->gameObject().GetComponent<engine::Text>(),
                  "hint " + std::to_string(id));
            if (hint->offerShown()) {
                check(hint->paymentText->gameObject().GetComponent<engine::Text>(),
                      "price " + std::to_string(id));
            }
            // Closed before the next one opens, so Top always gives the hint of the current role.
            UIMgr::instance().CloseWindows();
            g.value = kept;
        }
        RoleController& card = Card(panel, 101);
        // The rows are shown one after another in the same text box, so one card is enough to
        // measure them all. The second condition stops early if the table is shorter.
        for (size_t row = 9; row <= 17 && row < GameConfig::roleTextTable.size(); ++row) {
            card.likeTipText->SetText(GameConfig::roleTextTable[row].GetText(language));
            check(card.likeTipText.Get(), "like tip " + std::to_string(row));
        }
        for (int id = 101; id <= 110; ++id) {
            RoleController& c = Card(panel, id);
            // Rewrites the card's texts for the new language and counts. The two calls after it
            // bring up the cost tip and the floating cost without any taps.
            c.UpdateInfo();
            c.ShowSonComsumeTip(id);
            c.OnShowCostSon(GameMgr::instance().ConsumeSon(id));
            check(c.nameText.Get(), "name " + std::to_string(id));
            check(c.valueCountText.Get(), "count " + std::to_string(id));
            check(c.speedText.Get(), "production " + std::to_string(id));
            check(c.valuePercentText.Get(), "percent " + std::to_string(id));
            check(c.needSonCountText.Get(), "cost tip " + std::to_string(id));
            check(c.costSonTexts[0].Get(), "cost " + std::to_string(id));
            // Moves the last tip far into the past, so the 1.2 s gap can't hold back the tip when
            // the next language is checked.
            c.lastClickTime = -1000.0f;
        }
        // One role for each way of paying, because each fills the price text differently.
        for (int id : {101, 105, 110}) { // ads, coins, purchase
            UIMgr::instance().OpenWindows(WindowsType::UnlockDoubleModelDialog, std::to_string(id));
            auto* dialog = dynamic_cast<UnlockDoubleModelDialog*>(UIMgr::instance().Top());
            ASSERT_NE(dialog, nullptr);
            Frame();
            check(dialog->lastShowObj.Get(), "friend price " + std::to_string(id));
            UIMgr::instance().CloseWindows();
        }
    }
    for (const std::string& o : overflows) {
        // ADD_FAILURE does not end the test, so every collected overflow gets its own message.
        ADD_FAILURE() << "overflows: " << o;
    }
}

// The tutorial's cheer: its step points at the first friend's card (the one its first level
// brought) and holds the list still; the cheer lets it scroll again.
TEST_F(FigurePanelTest, TheTutorialPointsAtTheFirstFriendAndHerCheerFreesTheList) {
    // Unlocked but never cheered, as the tutorial finds her; 1000 followers easily cover the first
    // cost of 20.
    Girl(101).value = 0;
    Player().sonsCount = 1000;
    FigurePanel& panel = Open();
    // The guide manager is shared, so an old rectangle is cleared first. Otherwise the check below
    // could pass without the panel having set anything.
    GuideManager::instance().highlightRect = nullptr;
    // Calls the panel's highlight handler directly, so no guide has to be played up to this step.
    panel.OnMarkHighLight("GirlPos");
    ASSERT_NE(GuideManager::instance().highlightRect, nullptr);
    EXPECT_EQ(&GuideManager::instance().highlightRect->gameObject(),
              &Card(panel, 101).gameObject());
    EXPECT_FALSE(panel.view->vertical);
    TapCard(101);
    EXPECT_EQ(Girl(101).value, 1);
    EXPECT_TRUE(panel.view->vertical) << "the cheer lets the list scroll again";
}

// Opening the panel the first time makes one card at once and the others a tenth of a second
// apart while it shows; closed halfway, it goes on at the next opening.
TEST_F(FigurePanelTest, TheCardsAreMadeOneByOneWhileThePanelShows) {
    // Repeats the steps of Open by hand, because Open waits until all ten cards exist and this
    // test has to look at the list while it grows.
    engine::GameObject::Create("GameSystems").AddComponent<BackButton>();
    UIMgr::instance().OpenWindows(WindowsType::MainPanel);
    Frame();
    UIMgr::instance().JumpToPanel(WindowsType::FigurePanel);
    auto* panel = dynamic_cast<FigurePanel*>(UIMgr::instance().Find(WindowsType::FigurePanel));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->roles.size(), 1u) << "the first card at once";
    EXPECT_TRUE(Card(*panel, 101).ready()) << "and set up at once (the tutorial points at it)";
    Seconds(0.3f);
    const size_t some = panel->roles.size();
    // At one card per tenth of a second about four are expected. The bounds are loose because the
    // timing depends on how frames fall, and the upper one makes sure the panel is left with work
    // to do.
    EXPECT_GE(some, 3u);
    EXPECT_LT(some, 10u);
    UIMgr::instance().JumpToPanel(WindowsType::SpawnPanel);
    // Long enough to have made all the missing cards if the work had gone on while hidden.
    Seconds(1.0f);
    EXPECT_EQ(panel->roles.size(), some) << "nothing is made while the panel is hidden";
    UIMgr::instance().JumpToPanel(WindowsType::FigurePanel);
    // At most seven cards are missing, so they need about 0.7 s plus 0.4 s for set-up, which fits
    // in 1.5 s.
    Seconds(1.5f);
    ASSERT_EQ(panel->roles.size(), 10u);
    for (int id = 101; id <= 110; ++id) {
        EXPECT_TRUE(Card(*panel, id).ready()) << id;
        // Also checks the figure, since a card can be in the list before its set-up has given it
        // one.
        EXPECT_NE(Card(*panel, id)._roleSkeleton1, nullptr) << id;
    }
    EXPECT_TRUE(panel->black->activeSelf()) << "the cover shows once every card exists";
}

} // namespace
