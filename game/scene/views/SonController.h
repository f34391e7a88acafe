// One follower actor of the town scene: walks in from a road exit, wanders between road points
// with pauses, and when a boss has struck it often enough plays its death where it stands and
// leaves. It has no frame callback of its own: SpawnController drives every follower from its
// lists, so thirty followers cost one loop.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/scene/SonState.h"

#include <functional>

namespace engine {
class Animator;
class SpriteRenderer;
} // namespace engine
class GameController;

class SonController : public engine::Component {
public:
    // A follower struck this often (its boss took it with 1 and adds one per strike) dies.
    static constexpr int kDeadHurtCount = 11;
    static constexpr float kIdleSeconds = 2.0f;
    // How long a dead follower stays where it fell before it leaves.
    static constexpr float kDeadSeconds = 0.8f;

    float moveSpeed = 5.0f;
    // Has the boolean "isMoving" and a state "Dead". May sit on a child (the body), so that its
    // clips' scale and rotation leave the actor's own transform to the walking.
    engine::Handle<engine::Animator> ani;
    // Mirrored (flip X) when the walking target lies to the right.
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Vec3 targetPostiton{};
    SonState state = SonState::None;
    GameController* gameController = nullptr;
    // Raised when the follower has left the scene (set once by its owner).
    std::function<void(SonController&)> ExitSceneEvent;
    // 0: free; a boss that takes it sets 1 and every strike of that boss adds one.
    int hurtCount = 0;
    float idleTime = 0.0f;
    bool isMove = false;
    bool isDead = false;

    SonController() = default;
    SonController(const SonController& other);

    void SwitchState(SonState targetState);
    // One frame of the follower's behaviour; called by its owner.
    void SonUpdate();
    void Move();
    void Dead();

protected:
    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void SetMoving();
    engine::Vec2 ExitPoint() const;
};
