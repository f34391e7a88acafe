// The game scene's production clock component and the road of the town scene, from which
// followers and bosses take their positions. Saves the archive when the application pauses or
// quits.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "game/core/ProductionClock.h"
#include "game/core/views/GameCamera.h"

class GameController : public engine::Component {
public:
    // Set in the scene; when not set, the scene's main camera (GameCamera::Main) at start.
    GameCamera* gameCamera = nullptr;
    ProductionClock clock;

    engine::Vec2 roadCenter;
    engine::Vec2 roadForward;     // unit direction along the road
    engine::Vec2 verticalForward; // unit direction across the road
    LimitRange limitRange;
    engine::Vec2 outScenePoints[2];

    // A random point on the road, inside limitRange.
    engine::Vec2 GetSceneRandomPosition() const;
    // `forward` need not be of unit length; the exits lie 10 times it from the centre.
    void SetRoadInfo(engine::Vec2 center, engine::Vec2 forward);
    // One of the two road exits, at random.
    engine::Vec2 GetOutScenePoint() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void OnBossHurt(BossAttackType type, Boss& boss);
    // Saves and waits until the archive is written (pause and quit).
    void SaveNow();
    bool subscribed_ = false;
};
