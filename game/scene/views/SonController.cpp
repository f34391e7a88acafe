// A follower's states and walking.
#include "game/scene/views/SonController.h"

#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/views/GameController.h"

#include <cmath>

namespace {
// Moves one follower through its life: it enters from a road exit, walks to a point, walks and
// rests in turn, and at the end leaves. SwitchState sets up a state by choosing the target, the
// facing and the animator flag; SonUpdate advances that state once per call and asks for the next
// one when Move has cleared isMove. The field idleTime serves two clocks: it counts down during a
// rest and up from zero after Dead.
float Distance(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}
} // namespace

// Copies only the template settings. State, target, counters and the exit callback start at their
// defaults, so the spawner fills in what it needs after instantiating.
SonController::SonController(const SonController& other)
    : Component(other), moveSpeed(other.moveSpeed), ani(other.ani),
      spriteRenderer(other.spriteRenderer) {}

void SonController::RemapReferences(const engine::CloneMap& map) {
    ani = map.Remap(ani);
    spriteRenderer = map.Remap(spriteRenderer);
}

void SonController::OnEnable() {
    if (ani) {
        ani->SetBool("isMoving", isMove);
    }
}

engine::Vec2 SonController::ExitPoint() const {
    if (gameController == nullptr) {
        return {};
    }
    return gameController->outScenePoints[engine::Random::Range(0, 2)];
}

void SonController::SwitchState(SonState targetState) {
    engine::Transform& t = transform();
    switch (targetState) {
    case SonState::Entering: {
        state = SonState::Entering;
        const engine::Vec2 start = ExitPoint();
        t.SetLocalPosition({start.x, start.y, 0.0f});
        // The target is picked as for Run, but the end of the method stores targetState, so the
        // follower stays Entering until it arrives.
        [[fallthrough]];
    }
    case SonState::Run: {
        const engine::Vec2 p =
            gameController ? gameController->GetSceneRandomPosition() : engine::Vec2{};
        // Depth follows height, so that followers lower on the road are drawn in front.
        targetPostiton = {p.x, p.y, p.y};
        isMove = true;
        break;
    }
    case SonState::Idle:
        idleTime = kIdleSeconds;
        break;
    case SonState::Exiting: {
        state = SonState::Exiting;
        const engine::Vec2 p = ExitPoint();
        targetPostiton = {p.x, p.y, p.y};
        isMove = true;
        break;
    }
    case SonState::None:
        break;
    }
    if (spriteRenderer) {
        // Runs after Entering has put the follower at its exit; earlier, the facing would be
        // judged from its old place.
        spriteRenderer->flipX = targetPostiton.x - t.localPosition().x > 0.0f;
    }
    SetMoving();
    state = targetState;
}

void SonController::SetMoving() {
    if (ani) {
        ani->SetBool("isMoving", isMove);
    }
}

void SonController::SonUpdate() {
    switch (state) {
    case SonState::Entering:
        Move();
        if (!isMove) {
            SwitchState(SonState::Run);
        }
        break;
    case SonState::Run:
        Move();
        if (!isMove) {
            SwitchState(SonState::Idle);
        }
        break;
    case SonState::Idle:
        idleTime -= engine::Time::deltaTime();
        if (idleTime <= 0.0f) {
            SwitchState(SonState::Run);
        }
        break;
    case SonState::Exiting:
        if (isDead) {
            idleTime += engine::Time::deltaTime();
            if (idleTime < kDeadSeconds) {
                break;
            }
        } else {
            Move();
            if (isMove) {
                break;
            }
        }
        // The follower is still used after the callback, so a handler may pool or deactivate it
        // but must not delete it on the spot.
        if (ExitSceneEvent) {
            ExitSceneEvent(*this);
        }
        SwitchState(SonState::None);
        break;
    case SonState::None:
        break;
    }
}

void SonController::Move() {
    if (!isMove) {
        return;
    }
    const float step = moveSpeed * engine::Time::deltaTime();
    engine::Transform& t = transform();
    const engine::Vec3 p = t.localPosition();
    // Depth counts as distance too: a climb of 3 in y with z changing by 3 is about 4.24 long. At
    // speed 5 and a frame of 0.02 seconds the step is 0.1; the division below runs only when d is
    // larger than that, so d is not zero there.
    const float d = Distance(p, targetPostiton);
    if (d > step) {
        t.SetLocalPosition(p + (targetPostiton - p) * (step / d));
    } else {
        // Within one step: stop where it stands (no snap onto the target). The state switch
        // that follows tells the animator.
        isMove = false;
    }
}

void SonController::Dead() {
    isDead = true;
    idleTime = 0.0f;
    if (ani) {
        ani->Play("Dead");
    }
}
