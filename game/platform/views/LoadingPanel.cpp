// The boot sequence on the loading screen.
#include "game/platform/views/LoadingPanel.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/ConfigText.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/core/SdkConfig.h"
#include "game/guide/GuideManager.h"
#include "game/platform/AudioManager.h"
#include "game/platform/LoadDllFromAA.h"
#include "game/platform/ResourceMgr.h"
#include "game/platform/SdkManager.h"
#include "game/platform/SystemLanguage.h"
#include "game/platform/views/SystemLocale.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/PrivacyDialog.h"
#include "game/ui/views/Privacylog.h"
#include "game/ui/views/ThinkDialog.h"
#include "game/ui/views/UIMgr.h"

#include <cmath>
#include <string>

// Drives the boot from two values: a target that finished stages push up, and a shown value that
// follows it each frame. The content routine moves the target from 0 to 1, then OnUpdateComplete
// reads the configuration, archive and language in that order, because each step uses what the one
// before it loaded. Update moves the bar and starts the game scene when the shown value reaches 3
// and no consent is pending. A configuration failure ends the sequence early, leaving the target
// at 1, so the scene's threshold is out of reach.
void LoadingPanel::Start() {
    engine::Input::SetMultiTouch(false);
    LoadDllFromAA* updater = loadAA.Get();
    if (updater == nullptr) {
        updater = GetComponent<LoadDllFromAA>();
    }
    if (updater == nullptr) {
        updater = &gameObject().AddComponent<LoadDllFromAA>();
    }
    loadAA = engine::Handle<LoadDllFromAA>(updater);
    // The frame rate is the application's (60 by default): nothing to set here.
    StartCoroutine(updater->DoUpdateAddressadble([this] { OnUpdateComplete(); },
                                                 [this](float fraction) {
                                                     // Once a failure is on screen, further progress
                                                     // reports no longer move the target.
                                                     if (bootError_.empty()) {
                                                         _currentCount = fraction;
                                                     }
                                                 }));
}

// The target is set to exactly 1 here, since LoadConfig and the archive callback each add 1 to it:
// 1, then 2, then 3.
void LoadingPanel::OnUpdateComplete() {
    _currentCount = 1.0f;
    if (!LoadConfig()) {
        return;
    }
    LoadArchive();
    UpdateLanguage();
    SdkManager::instance().Initialization();
    AskConsent();
}

// A first start asks for the privacy consent on this screen (the consent form that shows itself,
// Privacylog), before the game and its tutorial begin; the game scene waits for the answer.
void LoadingPanel::AskConsent() {
    // This needs the player record, so it runs after LoadArchive. A saved game, a missing player
    // or a set Kai flag skips the question.
    const PlayerVo* player = GameMgr::instance().playerVo();
    if (!ArchiveMgr::instance().isNewGame() || player == nullptr || player->Kai) {
        return;
    }
    auto* form = engine::Templates::InstantiateWith<Privacylog>(kConsentTemplate, &gameObject());
    // Without a form consent_ stays empty, so consentPending does not hold the game scene back on
    // its account.
    if (form == nullptr) {
        return;
    }
    form->Register();
    form->OnEnter(0, {});
    consent_ = engine::Handle<Privacylog>(form);
}

// The back button answers the consent as its refusal and the think-again question as "read
// again": the consent cannot be passed by without an answer.
void LoadingPanel::OnBackDuringConsent() {
    // The form on this screen takes precedence; the windows of UIMgr are looked at only when it is
    // absent or inactive.
    if (Privacylog* form = consent_.Get(); form != nullptr && form->gameObject().activeSelf()) {
        form->Disagree();
        return;
    }
    BaseWindows* top = UIMgr::instance().Top();
    if (auto* think = dynamic_cast<ThinkDialog*>(top)) {
        think->Thinks();
    } else if (auto* privacy = dynamic_cast<PrivacyDialog*>(top)) {
        privacy->Disagree();
    }
}

// Update asks this every frame once the shown value has reached 3, so the scene starts on the
// first frame with neither the form nor one of the two follow-up windows open.
bool LoadingPanel::consentPending() const {
    if (const Privacylog* form = consent_.Get();
        form != nullptr && form->gameObject().activeSelf()) {
        return true;
    }
    // Refusing goes through the think-again dialog, which can open the consent window again.
    const BaseWindows* top = UIMgr::instance().Top();
    return top != nullptr &&
           (top->ClassName() == "ThinkDialog" || top->ClassName() == "PrivacyDialog");
}

bool LoadingPanel::LoadConfig() {
    // Both configurations are read through the same source, so replacing configSource redirects
    // the two together.
    const ConfigTextSource source = configSource ? configSource : ResourceConfigSource();
    if (ConfigLoadResult r = GameConfig::LoadConfig(source); !r) {
        ShowError("ConfigErrorTitle", r.error);
        return false;
    }
    if (ConfigLoadResult r = SdkConfig::LoadConfig(source); !r) {
        ShowError("ConfigErrorTitle", r.error);
        return false;
    }
    // The shield flag is worked out from the SDK configuration, so it can be set only after both
    // loads have succeeded.
    const std::string version = appVersion.empty() ? std::string(kApplicationVersion) : appVersion;
    GameConfig::globalConfig.isShield = SdkConfig::IsShieldVersion(version);
    engine::Log::Info("Add");
    _currentCount += 1.0f;
    return true;
}

void LoadingPanel::LoadArchive() {
    // The migration settings go in before LoadGame. They take initSonCount and the role table from
    // GameConfig, so LoadConfig must have succeeded first; an unknown role key yields no level.
    GameMgr::instance().SetMigrationConfig(
        {GameConfig::globalConfig.initSonCount,
         [](const std::string& roleKey) -> std::optional<int32_t> {
             const Role* role = GameConfig::Find(GameConfig::role, roleKey);
             return role ? std::optional<int32_t>(role->unlockLevelId) : std::nullopt;
         }});
    ArchiveMgr::instance().LoadGame([this](GameData& data) {
        // The records are replaced before SetGameData, so the manager receives the fresh ones and
        // not those just loaded.
        if (isClearArchive) {
            data.levelVo = std::make_unique<LevelVo>();
            data.playerVo = std::make_unique<PlayerVo>();
            data.audioData = std::make_unique<AudioData>();
        }
        engine::Log::SetEnabled(SdkConfig::isDebug);
        GameMgr::instance().SetGameData(data);
        engine::Log::Info("Add");
        _currentCount += 1.0f;
        if (AudioManager* audio = AudioManager::Instance()) {
            audio->BackGroudPlay(0);
            audio->ModifySound();
            audio->ModifMusic();
        }
    });
    // From here on a save rewrites an early step of guide 1 (the first steps are not resumed
    // where they stopped), and the configuration's texts follow the player's language.
    GuideManager::instance().ConnectArchive(ArchiveMgr::instance());
    // The provider looks the player up on every call, so a later change of language is followed.
    // It asks for an existing manager only, and answers None when there is no manager or player.
    ConfigText::SetLanguageProvider([] {
        const GameMgr* mgr = GameMgr::existingInstance();
        const PlayerVo* player = mgr ? mgr->playerVo() : nullptr;
        return player ? player->selectLanguage : LanguageType::None;
    });
}

// Picks the language in order of priority: the forced one, then the player's saved choice, then
// the system's locale. A saved choice other than None is left as it is.
void LoadingPanel::UpdateLanguage() {
    GameMgr& mgr = GameMgr::instance();
    PlayerVo* player = mgr.playerVo();
    if (player == nullptr) {
        return;
    }
    if (auto forced = LanguageFromName(forcedLanguage)) {
        mgr.SetLanguage(*forced);
    } else if (player->selectLanguage == LanguageType::None) {
        const std::string system = systemLanguage ? systemLanguage() : SystemLocale();
        mgr.SetLanguage(LanguageFromSystemLocale(system));
    }
    engine::Localization::SetCurrentLanguage(LanguageName(player->selectLanguage));
}

void LoadingPanel::Update() {
    if (engine::Input::BackPressed()) {
        OnBackDuringConsent();
    }
    // A target of -1 marks the end, after which the bar and the scene start are no longer touched.
    if (_currentCount <= -1.0f) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    const float distance = _currentCount - _current;
    // The last step lands exactly on the target instead of swinging around it. With a target of 2
    // and a frame of 0.016 s, 0.5 becomes 0.516, while 1.99 goes straight to 2. The comparisons
    // with 3 and 4 below rely on those values being reached exactly.
    if (std::fabs(distance) <= dt) {
        _current = _currentCount;
    } else {
        _current += distance > 0.0f ? dt : -dt;
    }
    if (_current >= static_cast<float>(allCount)) {
        if (_current >= _currentCount) {
            _currentCount = -1.0f;
            // Loading is over, so this frame leaves the bar as it was.
            return;
        }
    } else if (_current >= 3.0f && !isLoadingScene_ && !consentPending()) {
        StartCoroutine(LoadGameScene());
    }
    if (loadProgressSlide) {
        loadProgressSlide->fillAmount = _current * 0.25f;
    }
}

engine::Routine LoadingPanel::LoadGameScene() {
    // Set before the load is requested, because Update would otherwise start another routine on
    // each frame while the shown value stays at 3 or more.
    isLoadingScene_ = true;
    // The game scene ships with the application: its load is asked for at once and happens
    // at the end of this frame, replacing the loading scene (its content fraction is whole).
    const bool started =
        sceneLoader ? sceneLoader(GameSceneKey) : engine::SceneManager::LoadScene(GameSceneKey);
    if (!started) {
        engine::Log::Error(std::string("[") + TypeName + "] 场景：" + GameSceneKey +
                           " 加载失败！！！");
        co_return;
    }
    // Raising the target to 4 lets the bar run through its last quarter.
    _currentCount = static_cast<float>(allCount);
    co_return;
}

void LoadingPanel::ShowError(std::string_view term, const std::string& detail) {
    // A non-empty detail here is what makes the progress callback in Start stop moving the target.
    bootError_ = detail;
    engine::Log::Error("[" + std::string(TypeName) + "] " + detail);
    if (errorText) {
        // Only the title is translated; the detail is appended as received, in smaller type.
        // LoadConfig fails before UpdateLanguage runs, so the title uses whatever language is
        // current by then.
        std::string text = engine::Localization::Translate(term);
        text += "\n<size=24>";
        text += detail;
        text += "</size>";
        errorText->SetText(text);
        errorText->gameObject().SetActive(true);
    }
    if (errorBox) {
        errorBox->SetActive(true);
    }
    if (loadingLabel) {
        loadingLabel->SetActive(false);
    }
}

// Covers the handles that are set up with the screen. consent_ is left out because its form is
// created while the boot runs.
void LoadingPanel::RemapReferences(const engine::CloneMap& map) {
    loadProgressSlide = map.Remap(loadProgressSlide);
    loadAA = map.Remap(loadAA);
    errorText = map.Remap(errorText);
    errorBox = map.Remap(errorBox);
    loadingLabel = map.Remap(loadingLabel);
}
