// The program's first scene.
#include "app/Boot.h"

#include "app/TestScene.h"
#include "engine/bridge/DesktopPlatform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Font.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/ScriptRunner.h"
#include "game/platform/views/GameScenes.h"
#include "game/platform/views/LoadingPanel.h"

#include <SDL_ttf.h>
#include <cstdio>
#include <string>

bool StartProgram(const ProgramOptions& options) {
    if (options.testScene) {
        RegisterTestScene();
        return engine::SceneManager::LoadScene(TestSceneKey);
    }
    LoadingPanel::forcedLanguage = options.language;
    engine::DesktopPlatform::Install();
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
