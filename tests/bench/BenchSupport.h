// Set-up shared by the benchmarks that run the game's own views frame by frame: the main camera,
// one frame of the engine's update phases, and the game started and stopped around a bench.
#pragma once

#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/tween/Tween.h"
#include "game/achieve/AchievementSystem.h"
#include "game/core/GameConfig.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"
#include "game/guide/GuideManager.h"
#include "game/platform/views/GameScenes.h"
#include "game/shop/ShopListener.h"
#include "game/ui/views/UIMgr.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace bench {

// The game's main camera, as the town scene has it.
inline constexpr const char* kGameCamera = R"({"name": "Main Camera", "position": [0, 0, -10],
    "components": [{"type": "Camera", "orthographicSize": 1.9625,
                    "cullingMask": ["Default", "Map", "Son", "Boss"], "depth": -1},
                   {"type": "GameCamera", "worldWidth": 6}]})";

// One frame of the engine's update phases, drawing left out.
inline void Frame() {
    engine::Time::BeginFrame(0);
    engine::MainThreadQueue::Drain();
    engine::SceneManager::Update();
    engine::SceneManager::LateUpdate();
    engine::SceneManager::EndFrame();
    engine::Input::BeginFrame();
}

// What a started game keeps alive for the length of a bench.
struct StartedGame {
    std::unique_ptr<engine::Renderer> renderer;
    std::unique_ptr<GameData> data;
};

// Starts the game as a bench over its views needs it: the assets, a headless renderer, the
// scenes, a fixed 60 Hz step, seed 3, English, the configuration and a fresh archive handed to
// the game manager. False (and the bench skipped) when the configuration does not load.
inline bool StartGame(benchmark::State& state, StartedGame& game) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    game.renderer = engine::Renderer::CreateHeadless();
    RegisterGameScenes();
    engine::Time::Reset();
    engine::Time::SetFixedStep(1.0f / 60.0f);
    engine::Random::InitState(3);
    LoadGameTerms();
    engine::Localization::SetCurrentLanguage("English");
    if (!GameConfig::LoadConfig()) {
        state.SkipWithError("no configuration");
        return false;
    }
    game.data = std::make_unique<GameData>();
    GameMgr& mgr = GameMgr::instance();
    mgr.SetMigrationConfig({GameConfig::globalConfig.initSonCount, nullptr});
    mgr.SetGameData(*game.data);
    return true;
}

// Takes down what StartGame and the bench built: the scenes, tweens and windows first, then the
// shop and achievement listeners, then the game and guide managers.
inline void StopGame(std::unique_ptr<AchievementSystem>& achievements,
                     std::unique_ptr<ShopListener>& shop) {
    engine::SceneManager::Shutdown();
    engine::Tweens::KillAll();
    UIMgr::ResetForTests();
    shop.reset();
    achievements.reset();
    GameMgr::ResetForTests();
    GuideManager::ResetForTests();
}

} // namespace bench
