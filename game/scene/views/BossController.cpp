// A boss actor: hunting, strikes, hit points, death and removal.
#include "game/scene/views/BossController.h"

#include "engine/anim/Animator.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "game/core/Boss.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"
#include "game/core/views/GameController.h"
#include "game/guide/GuideManager.h"
#include "game/platform/AudioManager.h"
#include "game/scene/views/SonController.h"
#include "game/scene/views/SpawnController.h"

#include <algorithm>
#include <cmath>

namespace {
// Drives one boss actor from Init to its removal. Init ties it to a Boss record and a spawner,
// subscribes to the boss events, places it and picks a follower to hunt. Update then runs the
// strike clock and, while the scene is active, the movement. Hit points live in the record and are
// only read here: OnHurt redraws the bar, OnDead freezes the actor and plays its death, and
// DisAppear destroys it and creates the reward. The event handlers compare the record's address,
// so they react to their own boss alone.
constexpr int kDeathSound = 3;
// The hit effect shows this far above the struck follower.
constexpr float kHitEffectRise = 1.0f;
constexpr float kKillTextRise = 0.35f;
constexpr float kKillTextSeconds = 0.9f;
// Hunting aims at a point this close around the follower, so bosses do not sit on it exactly.
constexpr float kAimJitter = 0.1f;

float Distance(engine::Vec3 a, engine::Vec3 b) {
    const engine::Vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

// A random point inside the ball of `radius` (rejection sampling on the seeded source).
engine::Vec3 InsideBall(float radius) {
    // About 52 percent of the points in the cube lie inside the unit ball, so two draws are enough
    // on average.
    for (;;) {
        const engine::Vec3 p{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                             engine::Random::Range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) {
            return p * radius;
        }
    }
}

// Moves `t` toward `to` by at most `step`, never past it.
void MoveTowards(engine::Transform& t, engine::Vec3 to, float step) {
    const engine::Vec3 p = t.localPosition();
    const float d = Distance(p, to);
    // With 5 left to go and a step of 2, it covers 2/5 of the way. Landing exactly on `to` within
    // one step prevents overshoot and keeps a zero distance out of the division.
    t.SetLocalPosition(d <= step || d <= 0.0f ? to : p + (to - p) * (step / d));
}
} // namespace

// Copies the template's bindings only. The boss record, target, subscription and death flags start
// at their defaults, so a copy does nothing until Init.
BossController::BossController(const BossController& other)
    : Component(other), controllers(other.controllers), ani(other.ani), render(other.render),
      hpRender(other.hpRender), killSonEffect(other.killSonEffect), killAni(other.killAni),
      hpText(other.hpText) {}

void BossController::RemapReferences(const engine::CloneMap& map) {
    ani = map.Remap(ani);
    render = map.Remap(render);
    hpRender = map.Remap(hpRender);
    killSonEffect = map.Remap(killSonEffect);
    killAni = map.Remap(killAni);
    hpText = map.Remap(hpText);
}

void BossController::Awake() {
    if (hpRender) {
        engine::Transform& t = hpRender->transform();
        hpFillPosition_ = t.localPosition();
        hpFillScale_ = t.localScale();
        // The full bar's geometry is kept because UpdateHp computes from it each time; working
        // from the current scale would shrink the bar further with every hit.
        hpFillWidth_ = hpRender->localBounds().width * hpFillScale_.x;
    }
}

// The two pointers are set first because Appear and TakeTarget use them. TakeTarget comes after
// Appear, since it searches from the position chosen there.
void BossController::Init(Boss& boss, SpawnController& owner) {
    spawnController = &owner;
    _currentBoss = &boss;
    Appear();
    TakeTarget();
    _size = {1.0f, 1.0f};
    UpdateHp();
}

void BossController::TakeTarget() {
    target = spawnController->GetNearliestSon(transform().localPosition());
    // With no follower found, target stays null and Move wanders instead of hunting.
    if (target != nullptr) {
        targetPostiton = target->transform().localPosition();
        target->hurtCount = 1;
    }
}

void BossController::Appear() {
    GameEvents& e = GameMgr::instance().events();
    e.BossHurtEvent.Subscribe<&BossController::OnHurt>(this);
    e.BossDieEvent.Subscribe<&BossController::OnDead>(this);
    subscribed_ = true;
    // Boss id 1 uses controllers[0]. An id of 0 turns into a huge unsigned value, fails the range
    // check and keeps the present controller.
    const auto kind = static_cast<size_t>(_currentBoss->id - 1);
    if (ani && kind < controllers.size()) {
        ani->SetController(controllers[kind]);
    }
    const PlayerVo* player = GameMgr::instance().playerVo();
    engine::Vec2 p;
    if (player != nullptr && player->currentGuidId == 1) {
        // The tutorial's boss waits in the middle of the road.
        p = spawnController->gameController ? spawnController->gameController->roadCenter
                                            : engine::Vec2{};
    } else {
        p = spawnController->GetSceneRandomPosition();
    }
    transform().SetLocalPosition({p.x, p.y, 0.0f});
    if (ani) {
        ani->Play("Idle");
        ani->SetSpeed(1.0f);
    }
    if (render) {
        render->SetEnabled(true);
    }
    SetMove(false);
}

void BossController::UpdateHp() {
    const Boss& b = *_currentBoss;
    // 30 of 120 hit points give 0.25. The floor of 0.02 keeps a sliver visible at zero and also
    // covers a maxHp of 0.
    _size.x = std::max(b.maxHp > 0.0f ? b.hp / b.maxHp : 0.0f, 0.02f);
    if (hpRender) {
        // The bar shrinks toward its left end.
        engine::Transform& t = hpRender->transform();
        t.SetLocalScale({hpFillScale_.x * _size.x, hpFillScale_.y * _size.y});
        // Moving the centre by half the lost width holds the left end still: a bar 2 wide at 0.25
        // moves left by 0.75.
        t.SetLocalPosition({hpFillPosition_.x - hpFillWidth_ * (1.0f - _size.x) * 0.5f,
                            hpFillPosition_.y, hpFillPosition_.z});
    }
    if (hpText) {
        hpText->SetText(Utils::SetStringBuilderNumber(b.hp));
    }
}

void BossController::Update() {
    if (dying_ || _currentBoss == nullptr || spawnController == nullptr) {
        return;
    }
    // The strike clock runs whether the scene is shown or not.
    const int64_t killed = timer.Update(*_currentBoss, engine::Time::deltaTime());
    // A result of 0 is still a strike that gets its animation; only -1 means that none was made.
    if (killed >= 0) {
        AttackSon(killed);
    }
    if (spawnController->isActive && !dying_ && _currentBoss->hp > 0.0f) {
        Move();
    }
}

void BossController::AttackSon(int64_t killed) {
    // Hidden, the sons die in the record only: no follower is touched.
    if (!spawnController->isActive) {
        return;
    }
    // The boss stands still for the blow, and Move takes no hunting step while the "Attack" state
    // lasts.
    SetMove(false);
    if (ani) {
        ani->Play("Attack");
    }
    if (target == nullptr) {
        return;
    }
    // World position, because the effects are placed in world space, while hunting works with
    // local positions.
    const engine::Vec3 at = target->transform().position();
    if (killSonEffect) {
        engine::GameObject& text = killSonEffect->gameObject();
        // Stops a rise still running from an earlier strike, whose completion would otherwise hide
        // the new number.
        engine::Tweens::Kill(text);
        text.SetActive(true);
        killSonEffect->transform().SetPosition(at);
        killSonEffect->SetText(Utils::SetStringToShort(killed));
        // The number rises a little over the follower, then goes.
        engine::Tweens::Move(text.transform(), {at.x, at.y + kKillTextRise, at.z}, kKillTextSeconds)
            .OnComplete([&text] { text.SetActive(false); });
    }
    if (killAni) {
        killAni->gameObject().SetActive(true);
        killAni->transform().SetPosition({at.x, at.y + kHitEffectRise, at.z});
        killAni->Play("Idle", 0.0f);
    }
    spawnController->AttackSon(*target);
    // The same follower is struck again until its count reaches the deadly value; only then is a
    // new one chosen.
    if (target->hurtCount >= SonController::kDeadHurtCount) {
        TakeTarget();
    }
}

void BossController::FaceTowards(float x) {
    if (render) {
        render->flipX = x - transform().localPosition().x > 0.0f;
    }
}

void BossController::Move() {
    // The tutorial's boss stands still until the tutorial lets it go.
    if (GuideManager::instance().currentGuideId == 1) {
        return;
    }
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = transform();
    // Three cases follow: a walking follower is chased, a standing one makes the boss stand as
    // well, and without a follower the boss wanders.
    if (target != nullptr && target->isMove) {
        if (!isMove) {
            SetMove(true);
            // The boss turns once, when the chase begins, and toward the follower's destination
            // rather than its present place.
            FaceTowards(target->targetPostiton.x);
        }
        if (!(ani && ani->IsInState("Attack"))) {
            // The jitter is drawn anew each frame, so the aim point keeps shifting slightly around
            // the follower.
            MoveTowards(t, target->transform().localPosition() + InsideBall(kAimJitter),
                        kHuntSpeed * dt);
        }
        return;
    }
    if (target != nullptr) {
        if (isMove) {
            SetMove(false);
        }
        return;
    }
    if (isMove) {
        const float step = kWanderSpeed * dt;
        const engine::Vec3 p = t.localPosition();
        const float d = Distance(p, targetPostiton);
        // The last partial step is not taken: the boss stops within one step of its goal.
        if (d > step) {
            t.SetLocalPosition(p + (targetPostiton - p) * (step / d));
        } else {
            SetMove(false);
        }
    } else if (timer.timer > kWanderPause) {
        // The strike clock doubles as the pause: after each strike it has to pass kWanderPause
        // again before a new walk starts.
        const engine::Vec2 q = spawnController->GetSceneRandomPosition();
        targetPostiton = {q.x, q.y, 0.0f};
        FaceTowards(q.x);
        SetMove(true);
    }
}

void BossController::SetMove(bool moving) {
    isMove = moving;
    if (ani) {
        ani->SetBool("isMoving", moving);
    }
}

void BossController::OnHurt(BossAttackType attType, Boss& boss) {
    if (&boss != _currentBoss || dying_) {
        return;
    }
    UpdateHp();
    if (attType == BossAttackType::ElectricAtt && spawnController != nullptr) {
        spawnController->UseFlashToKillBoss(*this);
    }
}

void BossController::OnDead(Boss& boss) {
    if (&boss != _currentBoss || dying_) {
        return;
    }
    // Stops Update, and with it the strikes, and makes further hurt or death events do nothing.
    // The object stays until BossAniController calls DisAppear on leaving the death state.
    dying_ = true;
    if (ani) {
        ani->Play("Dead");
    }
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->DataPlay(kDeathSound);
    }
}

void BossController::Unsubscribe() {
    GameMgr* mgr = GameMgr::existingInstance();
    if (subscribed_ && mgr != nullptr) {
        GameEvents& e = mgr->events();
        e.BossHurtEvent.Unsubscribe<&BossController::OnHurt>(this);
        e.BossDieEvent.Unsubscribe<&BossController::OnDead>(this);
    }
    // Clearing the flag lets OnDestroy call this again after DisAppear without a second removal.
    subscribed_ = false;
}

void BossController::OnDestroy() {
    Unsubscribe();
}

void BossController::DisAppear() {
    // Guards the reward: a repeated call must not create it twice.
    if (gone_) {
        return;
    }
    gone_ = true;
    Unsubscribe();
    // The position is read before the object is destroyed, since the reward is created there.
    const engine::Vec3 at = transform().localPosition();
    engine::Destroy(gameObject());
    GameMgr::instance().CreateBossReward(at);
}
