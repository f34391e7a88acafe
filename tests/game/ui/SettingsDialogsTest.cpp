// The settings window and the consent and gender dialogs from their real templates, driven with
// pointer events: the language arrows wrap around the six languages and switch the texts, the
// sliders set and apply the volumes, refusing the privacy terms leads to the think-again dialog
// and back to the consent, the gender is chosen and confirmed, and the settings button grants
// the test resources in debug mode.
#include "UiGameFixture.h"
#include "engine/scene/Template.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AudioData.h"
#include "game/core/PlayerVo.h"
#include "game/ui/views/BackButton.h"
#include "game/ui/views/CofirmDialog.h"
#include "game/ui/views/PrivacyDialog.h"
#include "game/ui/views/Privacylog.h"
#include "game/ui/views/SetDialog.h"
#include "game/ui/views/ThinkDialog.h"

#include <string>

namespace {

class SettingsDialogsTest : public UiGameFixture {
protected:
    PlayerVo& Player() { return *GameMgr::instance().playerVo(); }
    // Opens a window with optional data, runs a frame and returns the window as its own class. The
    // manager keeps one instance for each window type, so the reference stays good after the
    // window closes and is the same one when it opens again.
    template <class T>
    T& OpenWindow(WindowsType type, std::string_view data = {}) {
        UIMgr::instance().OpenWindows(type, data);
        Frame();
        auto* w = dynamic_cast<T*>(UIMgr::instance().Find(type));
        EXPECT_NE(w, nullptr);
        return *w;
    }
};

TEST_F(SettingsDialogsTest, TheLanguageArrowsWrapAroundTheSixLanguages) {
    struct Case {
        LanguageType start;
        const char* arrow;
        int32_t index;
        const char* language;
        const char* label;
    };
    // The first two rows cross the ends: left from index 0 goes to 5, and right from 5 goes to 0.
    // The other two are plain steps inside the range that reach index 2 from both sides, from 1
    // and from 3.
    const Case cases[] = {
        {LanguageType::Chinese, "Left", 5, "Portuguese", "Português"},
        {LanguageType::Portuguese, "Right", 0, "Chinese", "简体中文"},
        {LanguageType::English, "Right", 2, "ChineseTran", "繁體中文"},
        {LanguageType::Japanese, "Left", 2, "ChineseTran", "繁體中文"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Player().selectLanguage = c.start;
        auto& dialog = OpenWindow<SetDialog>(WindowsType::SetDialog);
        // The dialog is the same object in every row, so its index is set by hand to the row's
        // start. Otherwise the step could begin from the language the row before ended on.
        dialog._currentIndex = static_cast<int32_t>(c.start);
        int changes = 0;
        // Subscribe takes a member function as a template argument and an object to call it on, so
        // a small struct is used in place of a lambda. It points to the counter outside itself.
        struct Counter {
            int* n;
            void On() { ++*n; }
        } counter{&changes};
        GameMgr::instance().events().LanguageChangeEvent.Subscribe<&Counter::On>(&counter);
        Tap(std::string("SetDialog/Panel/Language/") + c.arrow);
        // The subscriber lives only for this round of the loop and must be removed before it goes.
        // A later language change would otherwise call an object that no longer exists.
        GameMgr::instance().events().LanguageChangeEvent.Unsubscribe<&Counter::On>(&counter);
        EXPECT_EQ(dialog._currentIndex, c.index);
        EXPECT_EQ(engine::Localization::CurrentLanguage(), c.language);
        EXPECT_EQ(static_cast<int32_t>(Player().selectLanguage), c.index);
        EXPECT_EQ(dialog.languageText->text(), c.label);
        EXPECT_EQ(changes, 1);
        // A request for the window already on top is dropped, so the dialog has to be closed
        // before the next row can open it again.
        UIMgr::instance().CloseWindows();
        Frame();
    }
    // Every visible text follows: the dialog's title in the last language set.
    EXPECT_EQ(At("SetDialog/Panel/Title/Label").GetComponent<engine::Text>()->text(),
              engine::Localization::Translate("SetTitle"));
}

TEST_F(SettingsDialogsTest, TheSlidersStartAtTheStoredVolumesAndSetThem) {
    // The volumes are stored before the dialog opens, because it places its sliders from them when
    // it is entered.
    GameMgr::instance().audioData()->musicvolume = 0.25f;
    GameMgr::instance().audioData()->sFXvolume = 0.75f;
    auto& dialog = OpenWindow<SetDialog>(WindowsType::SetDialog);
    EXPECT_FLOAT_EQ(dialog.slider->value(), 0.25f);
    EXPECT_FLOAT_EQ(dialog.slider1->value(), 0.75f);
    // A press at the left end of the music track turns the music off.
    const engine::Rect track =
        At("SetDialog/Panel/Music/Slider/Track").GetComponent<engine::RectTransform>()->WorldRect();
    // The point lies 2 units inside the left end of the track, at half its height. It is converted
    // through the UI camera, since this form of Tap takes a screen point and the rectangle is in
    // world units.
    Tap(engine::RectTransformUtility::WorldToScreenPoint(
        &engine::Canvas::UiCamera(), {track.x + 2.0f, track.y + track.height * 0.5f}));
    EXPECT_FLOAT_EQ(GameMgr::instance().audioData()->musicvolume, 0.0f);
    // The second slider is moved by code and not by a press. SetValue must still tell the dialog,
    // or the stored effects volume would stay at 0.75.
    dialog.slider1->SetValue(0.5f);
    EXPECT_FLOAT_EQ(GameMgr::instance().audioData()->sFXvolume, 0.5f);
    Tap("SetDialog/Panel/CloseBtn");
    EXPECT_NE(TopName(), "SetDialog");
}

TEST_F(SettingsDialogsTest, RefusingThePrivacyTermsAsksAgainAndReadingAgainReturnsToThem) {
    auto& consent = OpenWindow<PrivacyDialog>(WindowsType::PrivacyDialog);
    EXPECT_FALSE(consent.Ga->activeSelf());
    EXPECT_TRUE(consent.Ga1->activeSelf());
    EXPECT_TRUE(consent.Ga2->activeSelf());
    Tap("PrivacyDialog/Panel/Ga2");
    EXPECT_EQ(TopName(), "ThinkDialog");
    // Refusing stores no consent. The think-again dialog leads back to the terms, and the player's
    // flag changes only when the terms are accepted there.
    EXPECT_FALSE(Player().Kai);
    Tap("ThinkDialog/Panel/ThinkBtn");
    EXPECT_EQ(TopName(), "PrivacyDialog");
    EXPECT_TRUE(consent.Ga1->activeSelf()) << "the consent controls again";
    Tap("PrivacyDialog/Panel/Ga1");
    EXPECT_TRUE(Player().Kai);
    EXPECT_NE(TopName(), "PrivacyDialog");
    // Once given, the window shows the consented view with its close button.
    OpenWindow<PrivacyDialog>(WindowsType::PrivacyDialog);
    EXPECT_TRUE(consent.Ga->activeSelf());
    EXPECT_FALSE(consent.Ga1->activeSelf());
    Tap("PrivacyDialog/Panel/Ga/CloseBtn");
    EXPECT_NE(TopName(), "PrivacyDialog");
}

TEST_F(SettingsDialogsTest, TheThinkAgainDialogsQuitLeavesTheGame) {
    int quits = 0;
    // Replaced by a counter so that the quit button does not end the test program, and cleared at
    // the end because the lambda refers to a local.
    ThinkDialog::quitGame = [&] { ++quits; };
    OpenWindow<ThinkDialog>(WindowsType::ThinkDialog);
    Tap("ThinkDialog/Panel/QuitBtn");
    EXPECT_EQ(quits, 1);
    ThinkDialog::quitGame = nullptr;
}

TEST_F(SettingsDialogsTest, TheSecondConsentFormHidesOnlyTheConsentedViewBeforeConsent) {
    engine::GameObject& canvas = At("");
    auto* form =
        engine::Templates::InstantiateWith<Privacylog>("layouts/dialogs/Privacylog.json", &canvas);
    ASSERT_NE(form, nullptr);
    // This form is built straight from its template and not by the window manager, so the test
    // makes the manager's calls itself: Register once, then OnEnter each time it is shown. The
    // second OnEnter below comes after the consent, so that the form is set up from the changed
    // flag.
    form->Register();
    form->OnEnter(0, {});
    EXPECT_FALSE(form->Ga->activeSelf());
    EXPECT_TRUE(form->Ga1->activeSelf());
    form->Consent();
    EXPECT_TRUE(Player().Kai);
    form->OnEnter(0, {});
    EXPECT_TRUE(form->Ga->activeSelf());
    EXPECT_FALSE(form->Ga1->activeSelf());
    EXPECT_FALSE(form->Ga2->activeSelf());
}

TEST_F(SettingsDialogsTest, TheGenderIsChosenConfirmedOrChosenAgain) {
    OpenWindow<SetDialog>(WindowsType::SetDialog);
    Tap("SetDialog/Panel/GenderBtn");
    EXPECT_EQ(TopName(), "CastingDialog");
    Tap("CastingDialog/Panel/Man");
    // The gender reaches the confirmation as its number, 1 for the man and 2 for the woman, and
    // the same number picks the icon to show. The pointer is kept, since choosing again reopens
    // this same dialog.
    auto* confirm = dynamic_cast<CofirmDialog*>(UIMgr::instance().Top());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->sex, 1);
    EXPECT_TRUE(confirm->sexIcons[1]->activeSelf());
    Tap("CofirmDialog/Panel/AnewBtn");
    EXPECT_EQ(TopName(), "CastingDialog");
    Tap("CastingDialog/Panel/Woman");
    EXPECT_EQ(confirm->sex, 2);
    EXPECT_EQ(Player().Sex, -1) << "nothing stored before the confirmation";
    // Confirming stores the choice and closes both the confirmation and the choice below it, so
    // the settings dialog they were opened from is on top again.
    Tap("CofirmDialog/Panel/AffirmBtn");
    EXPECT_EQ(Player().Sex, 2);
    EXPECT_EQ(TopName(), "SetDialog");
    // A data text that is no gender is taken as neutral.
    UIMgr::instance().OpenWindows(WindowsType::CofirmDialog, "7x");
    EXPECT_EQ(confirm->sex, 0);
}

TEST_F(SettingsDialogsTest, InDebugModeEverySixthTapOnTheSettingsButtonGrantsTestResources) {
    // A static switch shared by all tests in the program, so it is turned off again further down.
    SdkConfig::isDebug = true;
    engine::GameObject::Create("GameSystems").AddComponent<BackButton>();
    UIMgr::instance().OpenWindows(WindowsType::MainPanel);
    Frame();
    const int32_t coins = Player().coin;
    const int64_t sons = Player().sonsCount;
    // Each round opens the settings and closes them with back, so that the next tap opens them
    // anew. Taps 1 to 5 must leave the coins alone, and the sixth adds 999,999 coins together with
    // the sons checked after the loop.
    for (int tap = 1; tap <= 6; ++tap) {
        Tap("MainPanel/TopBar/SetBtn");
        EXPECT_EQ(TopName(), "SetDialog");
        Back();
        EXPECT_EQ(Player().coin, tap < 6 ? coins : coins + 999999) << tap;
    }
    EXPECT_EQ(Player().sonsCount, sons + 999999999);
    SdkConfig::isDebug = false;
    Tap("MainPanel/TopBar/SetBtn");
    Back();
    EXPECT_EQ(Player().coin, coins + 999999);
}

} // namespace
