// The settings window.
#include "game/ui/views/SetDialog.h"

#include "engine/i18n/Localization.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/AudioData.h"
#include "game/core/GameMgr.h"
#include "game/core/LanguageType.h"
#include "game/core/PlayerVo.h"
#include "game/platform/AudioManager.h"
#include "game/platform/SdkManager.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

namespace {

// Links the settings controls to the stored audio data and language. Register connects the
// buttons; Start loads the stored values into the controls and only then listens to the sliders.
// After that a slider writes its value to AudioData and notifies the AudioManager, and an arrow
// moves _currentIndex and passes the language on. That index is both a LanguageType value and the
// position of the label, so the label table must keep the order of the enum.
constexpr int32_t kLanguages = static_cast<int32_t>(LanguageType::Count);

} // namespace

std::string_view SetDialog::LanguageLabel(int32_t index) {
    // Sized by the enum: a language added there without a label here compiles and shows an empty
    // name.
    static constexpr std::string_view labels[kLanguages] = {"简体中文", "English", "繁體中文",
                                                            "日本語",   "Русский", "Português"};
    return index >= 0 && index < kLanguages ? labels[index] : std::string_view{};
}

void SetDialog::Register() {
    Dialog::Register();
    if (leftBtn) {
        leftBtn->onClick.AddListener([this] { OnClick(-1); });
    }
    if (rightBtn) {
        rightBtn->onClick.AddListener([this] { OnClick(1); });
    }
    if (policyBtn) {
        policyBtn->onClick.AddListener([this] { OnPolicy(); });
    }
    if (moreGameBtn) {
        moreGameBtn->onClick.AddListener([this] { MoreGame(); });
    }
    if (genderBtn) {
        genderBtn->onClick.AddListener([this] { OnGender(); });
    }
    if (closeBtn) {
        // The close button closes through Exit (the plain dialog's handler does the same).
        closeBtn->onClick.RemoveAllListeners();
        closeBtn->onClick.AddListener([this] { Exit(); });
    }
}

void SetDialog::Start() {
    GameMgr& mgr = GameMgr::instance();
    if (const AudioData* audio = mgr.audioData()) {
        if (slider) {
            slider->SetValue(audio->musicvolume, false);
        }
        if (slider1) {
            slider1->SetValue(audio->sFXvolume, false);
        }
    }
    // The sliders report from here on: setting their first values is no change of the player's.
    if (slider) {
        slider->onValueChanged.AddListener([this](float v) { MusicVolume(v); });
    }
    if (slider1) {
        slider1->onValueChanged.AddListener([this](float v) { PrivacyVolume(v); });
    }
    const PlayerVo* p = mgr.playerVo();
    // Without a player, -1 fails the range check below and leads to the language in use.
    const auto stored = p ? static_cast<int32_t>(p->selectLanguage) : -1;
    if (stored >= 0 && stored < kLanguages) {
        _currentIndex = stored;
    } else if (auto current = LanguageFromName(engine::Localization::CurrentLanguage())) {
        // No choice stored yet: the language the game shows.
        _currentIndex = static_cast<int32_t>(*current);
    }
    // If neither source gave a known language, the index is still its initial 0.
    ShowLanguage();
}

void SetDialog::ShowLanguage() {
    if (languageText) {
        languageText->SetText(LanguageLabel(_currentIndex));
    }
}

void SetDialog::OnClick(int dir) {
    // Wraps at both ends. With six languages, -1 from index 0 gives -1 and becomes 5, and +1 from
    // index 5 gives 6 and becomes 0.
    int32_t n = _currentIndex + dir;
    if (n < 0) {
        n = kLanguages - 1;
    }
    if (n >= kLanguages) {
        n = 0;
    }
    _currentIndex = n;
    const auto language = static_cast<LanguageType>(n);
    engine::Localization::SetCurrentLanguage(LanguageName(language));
    GameMgr::instance().SetLanguage(language);
    ShowLanguage();
    PlayUiSound(0);
}

void SetDialog::MusicVolume(float value) {
    if (AudioData* audio = GameMgr::instance().audioData()) {
        // Stored before the manager is called, because ModifMusic is given no value of its own.
        audio->musicvolume = value;
    }
    if (AudioManager* manager = AudioManager::Instance()) {
        manager->ModifMusic();
    }
}

// Handles the effect volume in spite of its name: slider1 calls it and it writes sFXvolume.
void SetDialog::PrivacyVolume(float value) {
    if (AudioData* audio = GameMgr::instance().audioData()) {
        audio->sFXvolume = value;
    }
    if (AudioManager* manager = AudioManager::Instance()) {
        manager->ModifySound();
    }
}

void SetDialog::OnPolicy() {
    PlayUiSound(0);
    SdkManager::instance().OpenPrivacyPolicy();
}

void SetDialog::MoreGame() {
    PlayUiSound(0);
    SdkManager::instance().JumpMoreGame();
}

void SetDialog::OnGender() {
    PlayUiSound(0);
    // Opens on top of the settings window, which stays in the stack and is resumed when the choice
    // closes.
    UIMgr::instance().OpenWindows(WindowsType::CastingDialog);
}

void SetDialog::Exit() {
    UIMgr::instance().CloseWindows();
    PlayUiSound(1);
}

// Translates the handles through the clone map; a handle field added to the class needs its line
// here too.
void SetDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    slider = map.Remap(slider);
    slider1 = map.Remap(slider1);
    languageText = map.Remap(languageText);
    leftBtn = map.Remap(leftBtn);
    rightBtn = map.Remap(rightBtn);
    policyBtn = map.Remap(policyBtn);
    moreGameBtn = map.Remap(moreGameBtn);
    genderBtn = map.Remap(genderBtn);
}
