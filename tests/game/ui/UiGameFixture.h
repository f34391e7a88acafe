// A headless interface with the game's real window templates, a fresh game manager and frames
// driven with injected pointer events through the input module and the event system.
#pragma once

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTemplates.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/SdkConfig.h"
#include "game/platform/views/GameScenes.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/GameUiTemplates.h"
#include "game/ui/views/UIMgr.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

// Raises events whose raising operations belong to other subjects (bosses, the battle dialog).
struct GameEventTestRaiser {
    // The event's types and the call's arguments are two separate packs, so an argument needs only
    // to convert to the event's type, not match it exactly.
    template <class... A, class... Args>
    static void Raise(const GameEvent<A...>& e, Args&&... args) {
        e.Raise(std::forward<Args>(args)...);
    }
};

class UiGameFixture : public ::testing::Test {
protected:
    // One frame's length in seconds, used both as the fixed step and in Frame(), so twenty frames
    // make one second.
    static constexpr float dt = 0.05f;

    void SetUp() override {
        engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
        renderer_ = engine::Renderer::CreateHeadless();
        ASSERT_NE(renderer_, nullptr);
        RegisterGameScenes();
        // Drops what an earlier test in the same process left behind. It must come before
        // SetFixedStep(dt), because Clean() sets the step back to zero.
        Clean();
        engine::Time::SetFixedStep(dt);
        LoadGameTerms();
        engine::Localization::SetCurrentLanguage("English");
        // Must succeed before the migration settings below, which read initSonCount from the
        // loaded config.
        ASSERT_TRUE(GameConfig::LoadConfig());
        data_ = std::make_unique<GameData>();
        GameMgr::instance().SetMigrationConfig({GameConfig::globalConfig.initSonCount, nullptr});
        GameMgr::instance().SetGameData(*data_);
        // The name matters: At() looks up every path below an object called "Canvas".
        engine::GameObject::Create("Canvas").AddComponent<engine::Canvas>();
    }
    void TearDown() override {
        // Runs first, while the renderer and data_ still exist; the renderer goes last, after the
        // sprite cache is emptied.
        Clean();
        engine::Localization::Reset();
        GameConfig::Clear();
        SdkConfig::Clear();
        engine::ClearUiSpriteCache();
        renderer_.reset();
    }
    void Clean() {
        engine::SceneManager::Shutdown();
        engine::Tweens::KillAll();
        UIMgr::ResetForTests();
        GameMgr::ResetForTests();
        engine::Input::Reset();
        engine::EventSystem::Reset();
        engine::Time::SetFixedStep(0.0f);
        engine::Time::Reset();
    }

    void Frame() {
        engine::Time::BeginFrame(dt);
        engine::MainThreadQueue::Drain();
        engine::SceneManager::Update();
        engine::SceneManager::LateUpdate();
        engine::SceneManager::EndFrame();
        // Comes after the scene updates because Down, Up and Back inject their event and then call
        // Frame(), so Update() runs between the injection and this call.
        engine::Input::BeginFrame();
    }
    void Seconds(float s) {
        // Rounds to the nearest whole frame: 1.0 gives 20 frames, 0.12 gives 2 (2.4 + 0.5, cut to
        // 2), and anything under 0.025 runs none.
        for (int n = static_cast<int>(s / dt + 0.5f); n > 0; --n) {
            Frame();
        }
    }
    // The object at a path below the canvas ("MainPanel/TopBar/SetBtn").
    static engine::GameObject& At(const std::string& path) {
        engine::GameObject* o =
            engine::SceneManager::Find(path.empty() ? std::string("Canvas") : "Canvas/" + path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    // The centre of the object's world rectangle, projected through the UI camera to the screen
    // coordinates that the pointer calls take.
    static engine::Vec2 ScreenOf(engine::GameObject& o) {
        const engine::Rect r = o.GetComponent<engine::RectTransform>()->WorldRect();
        return engine::RectTransformUtility::WorldToScreenPoint(
            &engine::Canvas::UiCamera(), {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
    }
    void Down(engine::Vec2 screen) {
        engine::Input::InjectPointer(engine::PointerPhase::Down, screen);
        Frame();
    }
    void Up(engine::Vec2 screen) {
        engine::Input::InjectPointer(engine::PointerPhase::Up, screen);
        Frame();
    }
    // Takes two frames, since press and release each run their own.
    void Tap(engine::Vec2 screen) {
        Down(screen);
        Up(screen);
    }
    // The point is worked out once, before the press, so the release lands there even if the
    // object moves meanwhile.
    void Tap(const std::string& path) { Tap(ScreenOf(At(path))); }
    void Back() {
        engine::Input::InjectBack();
        Frame();
    }
    std::string TopName() {
        BaseWindows* top = UIMgr::instance().Top();
        // Empty when no window is open.
        return top ? std::string(top->ClassName()) : std::string();
    }

    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<GameData> data_;
};
