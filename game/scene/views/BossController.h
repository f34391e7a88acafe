// A boss actor of the town scene: it takes a free follower as its target and follows it (or
// wanders when none is free), every 2 seconds kills its share of all the player's sons through
// the rules (and, while the scene is shown, strikes its follower with a hit effect and the number
// killed), shows its hit points, is struck by taps and flashes, and when its record dies plays
// its death; BossAniController removes it when the death animation ends, which pays the reward.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/BossAttackType.h"
#include "game/scene/BossStrikeTimer.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AnimatorController;
class SpriteRenderer;
class WorldText;
} // namespace engine
struct Boss;
class SonController;
class SpawnController;

class BossController : public engine::Component {
public:
    static constexpr float kHuntSpeed = 2.0f;   // units per second, following a follower
    static constexpr float kWanderSpeed = 3.0f; // units per second, without a target
    static constexpr float kWanderPause = 1.8f; // strike-clock seconds before a new road point

    // One animation set per boss kind; kind id uses entry id - 1.
    std::vector<std::shared_ptr<const engine::AnimatorController>> controllers;
    engine::Handle<engine::Animator> ani;
    engine::Handle<engine::SpriteRenderer> render;
    // The hit-point bar's fill, scaled along x with the hit points left (from its left edge).
    engine::Handle<engine::SpriteRenderer> hpRender;
    engine::Handle<engine::WorldText> killSonEffect;
    engine::Handle<engine::Animator> killAni;
    engine::Handle<engine::WorldText> hpText;
    SpawnController* spawnController = nullptr;
    SonController* target = nullptr;
    engine::Vec2 _size{1.0f, 1.0f};
    BossStrikeTimer timer;
    engine::Vec3 targetPostiton{};
    bool isMove = false;

    BossController() = default;
    BossController(const BossController& other);

    void Init(Boss& boss, SpawnController& owner);
    Boss& data() const { return *_currentBoss; }
    bool initialized() const { return _currentBoss != nullptr; }
    // Its record has died: the death plays and no rule reads the record again.
    bool isDying() const { return dying_; }
    // Removes the actor and asks for its coin reward at its position.
    void DisAppear();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Appear();
    void UpdateHp();
    void OnHurt(BossAttackType attType, Boss& boss);
    void OnDead(Boss& boss);
    void AttackSon(int64_t killed);
    void Move();
    void SetMove(bool moving);
    void Unsubscribe();
    void TakeTarget();
    void FaceTowards(float x);

    Boss* _currentBoss = nullptr;
    bool subscribed_ = false;
    bool dying_ = false;
    bool gone_ = false;
    // The fill's place and scale as the template sets them: the full bar.
    engine::Vec3 hpFillPosition_{};
    engine::Vec2 hpFillScale_{1.0f, 1.0f};
    float hpFillWidth_ = 0.0f;
};
