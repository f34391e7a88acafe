// The town scene as the game builds it, headless: the main camera with its render texture, the
// production clock with the road, the canvas, and the spawn panel opened through the window
// manager from its real template (which creates the crowd controller under the camera). Frames
// run at a fixed step; taps are injected pointer events, on bosses through the preview image.
#pragma once

#include "engine/base/Random.h"
#include "engine/scene/Template.h"
#include "engine/ui/ScriptRunner.h"
#include "game/core/Boss.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/views/GameCamera.h"
#include "game/core/views/GameController.h"
#include "game/guide/GuideManager.h"
#include "game/scene/views/BossController.h"
#include "game/scene/views/SonController.h"
#include "game/scene/views/SpawnController.h"
#include "game/scene/views/SpawnPanel.h"
#include "game/ui/views/BackButton.h"
#include "tests/game/ui/UiGameFixture.h"

#include <optional>
#include <string>

class TownFixture : public UiGameFixture {
protected:
    static constexpr const char* kCamera = R"({"name": "Main Camera", "position": [0, 0, -10],
        "components": [{"type": "Camera", "orthographicSize": 1.9625,
                        "cullingMask": ["Default", "Map", "Son", "Boss"], "depth": -1},
                       {"type": "GameCamera", "worldWidth": 6}]})";

    void SetUp() override {
        UiGameFixture::SetUp();
        GuideManager::ResetForTests();
        engine::Random::InitState(3);
        auto camera = engine::Template::Parse(kCamera, "test camera");
        ASSERT_NE(camera, nullptr);
        camera->Instantiate();
        engine::GameObject& systems = engine::GameObject::Create("GameSystems");
        controller_ = &systems.AddComponent<GameController>();
        systems.AddComponent<BackButton>();
        controller_->clock.saveGame = [] {};
        Frame(); // the clock starts and measures the road's limits
    }
    void TearDown() override {
        UiGameFixture::TearDown();
        GuideManager::ResetForTests();
    }

    PlayerVo& player() { return *GameMgr::instance().playerVo(); }
    LevelVo& levelVo() { return *GameMgr::instance().levelVo(); }

    // Opens the main panel, which opens the town above itself (the panel registers and builds
    // the crowd controller on first open).
    SpawnPanel& OpenTown() {
        UIMgr::instance().OpenWindows(WindowsType::MainPanel);
        auto* panel = dynamic_cast<SpawnPanel*>(UIMgr::instance().Find(WindowsType::SpawnPanel));
        EXPECT_NE(panel, nullptr);
        EXPECT_NE(panel->spawnController, nullptr);
        return *panel;
    }
    SpawnController& town() {
        auto* panel = dynamic_cast<SpawnPanel*>(UIMgr::instance().Find(WindowsType::SpawnPanel));
        return *panel->spawnController;
    }
    // The boss actor of a record, or nullptr.
    BossController* ActorOf(const Boss& boss) {
        std::vector<BossController*> all;
        town().gameObject().GetComponentsInChildren(all);
        for (BossController* b : all) {
            if (&b->data() == &boss && !b->gameObject().IsDestroying()) {
                return b;
            }
        }
        return nullptr;
    }
    // Taps the canvas point where the preview shows a world object.
    void TapWorld(engine::GameObject& object) {
        const std::optional<engine::Vec2> p = engine::ScriptRunner::PointOf(object.Path());
        ASSERT_TRUE(p.has_value()) << object.Path();
        Tap(*p);
    }
    void FinishGuideOne() {
        if (!player().finishGuideIds) {
            player().finishGuideIds.emplace();
        }
        player().finishGuideIds->push_back(1);
    }

    GameController* controller_ = nullptr;
};
