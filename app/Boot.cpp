// The program's first scene.
#include "app/Boot.h"

#include "app/TestScene.h"
#include "engine/scene/SceneManager.h"
#include "game/platform/views/GameScenes.h"
#include "game/platform/views/LoadingPanel.h"

bool StartProgram(const ProgramOptions& options) {
    if (options.testScene) {
        RegisterTestScene();
        return engine::SceneManager::LoadScene(TestSceneKey);
    }
    LoadingPanel::forcedLanguage = options.language;
    RegisterGameScenes();
    return engine::SceneManager::LoadScene(kLoadingSceneKey);
}
