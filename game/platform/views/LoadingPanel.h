// The loading screen's component: fills its progress bar while the boot runs. The content
// update comes first (a routine across frames); its completion loads the configuration, the
// archive, the language and the platform services in one go; the game scene is loaded once the
// bar shows three quarters. The shown value follows the target by at most one stage per second,
// so even with nothing to download the screen lasts about three seconds.
//
// Target stages: 0..1 content download, 1 update done, 2 configuration loaded, 3 archive handed
// over, 3..4 game scene loading, 4 loaded; -1 means loading is over.
#pragma once

#include "engine/base/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/ConfigSource.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Image;
class Text;
} // namespace engine
class LoadDllFromAA;

class Privacylog;

class LoadingPanel : public engine::Component {
public:
    static constexpr int allCount = 4;
    static constexpr const char* TypeName = "LoadingPanel";
    static constexpr const char* GameSceneKey = "GameScene";

    // The bar; its fill is the shown value × 0.25.
    engine::Handle<engine::Image> loadProgressSlide;
    // Replaces the loaded archive's player, campaign and audio records by fresh ones.
    bool isClearArchive = false;
    engine::Handle<LoadDllFromAA> loadAA;
    // Where a boot failure is explained to the player, and the box around it (hidden until then).
    engine::Handle<engine::Text> errorText;
    engine::Handle<engine::GameObject> errorBox;
    // The "loading" line, hidden when the boot stops.
    engine::Handle<engine::GameObject> loadingLabel;

    // What the boot reads; tests replace them. Empty: the resource manager's text assets, the
    // application's version, the system's preferred language, SceneManager::LoadScene.
    ConfigTextSource configSource;
    std::string appVersion;
    std::function<std::string()> systemLanguage;
    std::function<bool(std::string_view key)> sceneLoader;
    // A display language to use instead of the player's choice ("--lang"); empty: none.
    static inline std::string forcedLanguage;

    float currentCount() const { return _currentCount; }
    float current() const { return _current; }
    bool isLoadingScene() const { return isLoadingScene_; }
    // The failure shown on the screen, or "" while all is well.
    const std::string& bootError() const { return bootError_; }
    // The privacy consent asked on a first start is still open (the game scene waits for it).
    bool consentPending() const;
    static constexpr const char* kConsentTemplate = "layouts/dialogs/Privacylog.json";

protected:
    void Start() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void OnUpdateComplete();
    bool LoadConfig();
    void LoadArchive();
    void UpdateLanguage();
    void AskConsent();
    void OnBackDuringConsent();
    engine::Routine LoadGameScene();
    void ShowError(std::string_view term, const std::string& detail);

    float _currentCount = 0.0f;
    float _current = 0.0f;
    bool isLoadingScene_ = false;
    std::string bootError_;
    engine::Handle<Privacylog> consent_;
};
