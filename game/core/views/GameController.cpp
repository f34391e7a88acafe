// The production clock in the scene, and the road geometry.
#include "game/core/views/GameController.h"

#include "engine/base/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameMgr.h"

#include <algorithm>
#include <cmath>

void GameController::Awake() {
    if (!clock.saveGame) {
        // The file is written on the archive's writer thread; Update reports how it went.
        clock.saveGame = [this] {
            if (!ArchiveMgr::instance().SaveGameInBackground()) {
                clock.ReportSave(false);
            }
        };
    }
    // The clock asks for a boss once the first guide is over (it checks that itself).
    if (!clock.createBoss) {
        clock.createBoss = [] { GameMgr::instance().CreateBoss(); };
    }
}

void GameController::Start() {
    if (gameCamera == nullptr) {
        gameCamera = GameCamera::Main();
    }
    if (gameCamera) {
        limitRange =
            GameCamera::RangeAround(gameCamera->transform().position(), gameCamera->worldSize());
    }
    GameMgr::instance().events().BossHurtEvent.Subscribe<&GameController::OnBossHurt>(this);
    subscribed_ = true;
}

void GameController::OnDestroy() {
    // The manager outlives the scene: a handler must not point at a destroyed controller.
    GameMgr* mgr = GameMgr::existingInstance();
    if (subscribed_ && mgr) {
        mgr->events().BossHurtEvent.Unsubscribe<&GameController::OnBossHurt>(this);
    }
    subscribed_ = false;
}

void GameController::Update() {
    clock.Frame();
    if (std::optional<bool> written = ArchiveMgr::instance().TakeWriteResult()) {
        clock.ReportSave(*written);
    }
}

void GameController::SaveNow() {
    clock.OnSaveGame();
    // Paused or quitting, the process may end at any moment: the archive is on disk before
    // this returns.
    ArchiveMgr::instance().WaitForWriter();
    if (std::optional<bool> written = ArchiveMgr::instance().TakeWriteResult()) {
        clock.ReportSave(*written);
    }
}

void GameController::OnApplicationPause(bool paused) {
    if (paused) {
        SaveNow();
    }
}

void GameController::OnApplicationQuit() {
    SaveNow();
}

void GameController::OnBossHurt(BossAttackType type, Boss& boss) {
    clock.OnBossHurt(type, boss);
}

void GameController::SetRoadInfo(engine::Vec2 center, engine::Vec2 forward) {
    roadCenter = center;
    const float length = forward.Length();
    roadForward = length > 0.00001f ? forward / length : engine::Vec2{};
    const float k = forward.x / forward.y;
    const float root = std::sqrt(1.0f + k * k);
    verticalForward = root > 0.00001f ? engine::Vec2{1.0f, -k} / root : engine::Vec2{};
    outScenePoints[0] = center + forward * 10.0f;
    outScenePoints[1] = center - forward * 10.0f;
}

engine::Vec2 GameController::GetSceneRandomPosition() const {
    const int a = engine::Random::Range(-8, 8);
    const float b = engine::Random::Range(-3.5f, 3.5f);
    engine::Vec2 q = roadCenter + roadForward * static_cast<float>(a) + verticalForward * b;
    q.x = std::clamp(q.x, limitRange.xMin, limitRange.xMax);
    q.y = std::clamp(q.y, limitRange.yMin, limitRange.yMax);
    return q;
}

engine::Vec2 GameController::GetOutScenePoint() const {
    return outScenePoints[engine::Random::Range(0, 2)];
}
