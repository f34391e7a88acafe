// The program's first scene.
#include "app/Boot.h"

#include "app/TestScene.h"
#include "engine/base/Time.h"
#include "engine/bridge/DesktopOverlay.h"
#include "engine/bridge/DesktopPlatform.h"
#include "engine/render/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Font.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/ScriptRunner.h"
#include "game/platform/views/GameScenes.h"
#include "game/platform/views/LoadingPanel.h"

#include <SDL_ttf.h>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace {

// The drawn presenter over the game: its countdown runs with the game clock, it takes the taps
// (a tap counts when the finger lifts) while it shows, and it is drawn over the scene.
std::shared_ptr<engine::DesktopOverlay> MakeOverlay(engine::Application& app) {
    auto overlay = std::make_shared<engine::DesktopOverlay>();
    app.AddFrameHook(
        [overlay](engine::Application&) { overlay->Update(engine::Time::deltaTime()); });
    app.AddPointerFilter([overlay](engine::Application&,
                                   std::span<const engine::PointerEvent> events) {
        if (!overlay->IsShowing()) {
            return false;
        }
        for (const engine::PointerEvent& e : events) {
            if (e.phase == engine::PointerPhase::Up && e.pointerId == 0 && overlay->IsShowing()) {
                overlay->Tap(e.position);
            }
        }
        return true;
    });
    app.AddDrawHook([overlay](engine::Application&, engine::Renderer& r) { overlay->Draw(r); });
    return overlay;
}

} // namespace

bool StartProgram(const ProgramOptions& options) {
    if (options.testScene) {
        RegisterTestScene();
        return engine::SceneManager::LoadScene(TestSceneKey);
    }
    LoadingPanel::forcedLanguage = options.language;
    engine::Application* app = engine::Application::Current();
    engine::DesktopPlatform::Install({}, app ? MakeOverlay(*app) : nullptr);
    RegisterGameScenes();
    return engine::SceneManager::LoadScene(kLoadingSceneKey);
}

// Two references: the application's shutdown gives one back for the world texts' faces (it does
// not take one of its own when the library already runs), the other keeps the library alive until
// the interface's faces are closed.
bool InstallScript(engine::Application& app, const ProgramOptions& options) {
    if (options.script.empty()) {
        return true;
    }
    std::string error;
    auto runner = engine::ScriptRunner::Load(options.script, &error);
    if (!runner) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return false;
    }
    engine::ScriptRunner::Install(app, std::move(runner));
    return true;
}

int RunGameGallery(int argc, char** argv) {
    RegisterGameScenes();
    return engine::RunGallery(argc, argv);
}

void StopProgram() {
    if (engine::DesktopPlatform::IsInstalled()) {
        engine::DesktopPlatform::Uninstall();
    }
}

TextLibraryScope::TextLibraryScope() : baseline_(TTF_WasInit()) {
    TTF_Init();
    TTF_Init();
}

TextLibraryScope::~TextLibraryScope() {
    engine::FontLibrary::Shutdown();
    while (TTF_WasInit() > baseline_) {
        TTF_Quit();
    }
}
