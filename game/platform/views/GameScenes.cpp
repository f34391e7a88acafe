// Scene builders of the loading scene and the game scene.
#include "game/platform/views/GameScenes.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/i18n/Localization.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameMgr.h"
#include "game/core/GlobalParamsMgr.h"
#include "game/core/LanguageType.h"
#include "game/platform/AudioManager.h"
#include "game/platform/LoadDllFromAA.h"
#include "game/platform/SystemLanguage.h"
#include "game/platform/views/GameTemplates.h"
#include "game/platform/views/InitCtrl.h"
#include "game/platform/views/LoadingPanel.h"
#include "game/platform/views/SystemLocale.h"
#include "game/ui/views/GameUiTemplates.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

using engine::ComponentRegistry;
using engine::TemplateFields;

namespace {

// Turns JSON scene assets into live objects and registers the builders that do so.
// RegisterGameScenes has to run before a scene is loaded, because it registers the component types
// and the template resolver as well as the two builders. Both builders end in BuildSceneAsset,
// which parses each entry of the asset as a template and instantiates it. The loading scene's
// builder first prepares what its objects rely on: the term tables, the current language and the
// audio manager.
void RegisterSceneComponents() {
    ComponentRegistry::Register<LoadingPanel>("LoadingPanel");
    TemplateFields::Member("LoadingPanel", "loadProgressSlide", &LoadingPanel::loadProgressSlide);
    TemplateFields::Member("LoadingPanel", "isClearArchive", &LoadingPanel::isClearArchive);
    TemplateFields::Member("LoadingPanel", "loadAA", &LoadingPanel::loadAA);
    TemplateFields::Member("LoadingPanel", "errorText", &LoadingPanel::errorText);
    TemplateFields::Member("LoadingPanel", "errorBox", &LoadingPanel::errorBox);
    TemplateFields::Member("LoadingPanel", "loadingLabel", &LoadingPanel::loadingLabel);
    ComponentRegistry::Register<LoadDllFromAA>("LoadDllFromAA");
    ComponentRegistry::Register<InitCtrl>("InitCtrl");
    ComponentRegistry::Register<GlobalParamsMgr>("GlobalParamsMgr");
}

// Builds every object of the scene asset; a missing or malformed asset is logged and leaves
// the scene empty.
void BuildSceneAsset(std::string_view name) {
    const std::filesystem::path file =
        engine::Paths::AssetsDir() / "scenes" / (std::string(name) + ".json");
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Error("scene: cannot read " + file.string());
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so fails the check below.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    // The order matters: contains and the lookup by key are only meaningful once the document is
    // known to be an object.
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        engine::Log::Error("scene: " + file.string() + " is not a scene asset");
        return;
    }
    int index = 0;
    for (const nlohmann::json& node : doc["objects"]) {
        std::string error;
        // The index advances before parsing, so it is the entry's position in the array even after
        // failures: an error in the third entry is reported with "#2".
        const std::string source = file.string() + "#" + std::to_string(index++);
        auto tmpl = engine::Template::Parse(node.dump(), source, &error);
        if (!tmpl) {
            engine::Log::Error("scene: " + error);
            // A bad entry is skipped alone; the rest of the scene is still built.
            continue;
        }
        tmpl->Instantiate();
    }
}

void BuildLoadingScene(engine::Scene&) {
    LoadGameTerms();
    // The loading screen speaks the device's language until the archive says otherwise.
    const auto forced = LanguageFromName(LoadingPanel::forcedLanguage);
    // A forced language name wins when LanguageFromName recognises it; otherwise the device's
    // locale decides.
    const LanguageType language = forced ? *forced : LanguageFromSystemLocale(SystemLocale());
    engine::Localization::SetCurrentLanguage(LanguageName(language));
    // Building the loading scene again adds no second audio manager while one exists.
    if (AudioManager::Instance() == nullptr) {
        engine::GameObject::Create("AudioManager").AddComponent<AudioManager>();
    }
    BuildSceneAsset(kLoadingSceneKey);
}

void BuildGameScene(engine::Scene&) {
    BuildSceneAsset(kGameSceneKey);
}

} // namespace

std::vector<std::filesystem::path> GameTermFiles() {
    const std::filesystem::path assets = engine::Paths::AssetsDir();
    // The configuration's terms are listed without checking that the file exists, and they stay
    // first because only the screens' tables are sorted.
    std::vector<std::filesystem::path> files = {assets / "i18n" / "terms.csv"};
    std::vector<std::filesystem::path> screens;
    std::error_code ec;
    // With the error code overload, a ui folder that cannot be opened gives an empty loop instead
    // of an exception, leaving just terms.csv in the list.
    for (const auto& entry : std::filesystem::directory_iterator(assets / "ui", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with("_terms.csv") && name != "sample_terms.csv") {
            screens.push_back(entry.path());
        }
    }
    // Directory iteration order is unspecified; sorting gives the same load order on every device.
    std::sort(screens.begin(), screens.end());
    files.insert(files.end(), screens.begin(), screens.end());
    return files;
}

void LoadGameTerms() {
    // Even one term already in the table skips the whole load, so repeated calls are cheap and
    // existing tables are kept.
    if (engine::Localization::Table().TermCount() > 0) {
        return;
    }
    engine::Localization::LoadTables(GameTermFiles());
}

void RegisterGameScenes() {
    // The flag guards only the component and template registrations. The resolver and both scene
    // builders are set again on every call.
    static bool done = false;
    if (!done) {
        done = true;
        RegisterGameTemplates();
        RegisterSceneComponents();
    }
    UseGameTemplates();
    engine::SceneManager::Register(std::string(kLoadingSceneKey), &BuildLoadingScene);
    engine::SceneManager::Register(std::string(kGameSceneKey), &BuildGameScene);
}
