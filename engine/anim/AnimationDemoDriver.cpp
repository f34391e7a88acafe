// The animation demo's timetable.
#include "engine/anim/AnimationDemoDriver.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace engine {

namespace {
// Runs every act from one clock that adds up frame deltas. Start puts the figures into their loops
// and hooks the boss's exit from "Dead"; Update then compares the clock with a due time per act
// and starts what is due. A due time moves on by a fixed period, not from the current clock, so a
// late frame does not shift the acts after it. The follower instead alternates between a walk and
// a stand timer. An act whose handle yields no object is skipped.
constexpr float kWalkSpeed = 1.6f; // units per second
constexpr float kWalkLeft = -1.0f;
constexpr float kWalkRight = 2.6f;
} // namespace

void AnimationDemoDriver::Start() {
    if (auto* r = role.Get()) {
        r->SetAnimation(0, "animation", true);
    }
    if (auto* r = room.Get()) {
        r->SetAnimation(0, "idle", true);
    }
    if (auto* b = boss.Get()) {
        // The boss leaves "Dead" by exit time into an empty state; like the game's boss hook,
        // this reacts to that exit (here by bringing it back as the next kind instead of
        // removing it).
        b->OnStateExit("Dead", [this](Animator& a, std::string_view) {
            ++bossRevivals;
            if (!bossKinds.empty()) {
                // The count has already gone up, so with three kinds the revivals take index 1, 2,
                // 0 and so on.
                a.SetController(bossKinds[static_cast<size_t>(bossRevivals) % bossKinds.size()]);
            }
            // Must come after SetController, whose reset drops any pending state change. As a hook
            // is running, this Play is carried out once the hook returns.
            a.Play("Idle");
        });
    }
}

void AnimationDemoDriver::Update() {
    const float dt = Time::deltaTime();
    clock_ += dt;

    if (auto* r = role.Get(); r && clock_ >= nextTap_) {
        nextTap_ += 2.5f;
        ++taps;
        // A tap: the reaction once, then back to the idle loop.
        r->SetAnimation(0, "dianji", false);
        r->AddAnimation(0, "animation", true);
    }
    if (auto* r = room.Get(); r && clock_ >= nextLove_) {
        nextLove_ += 3.0f;
        // While "love" is still playing this turn is passed over, yet the due time has already
        // moved on.
        if (!r->IsPlaying("love")) {
            r->SetAnimation(0, "love", false);
            r->AddAnimation(0, "idle", true);
        }
    }

    if (auto* f = follower.Get()) {
        Transform& t = f->transform();
        Vec3 p = t.localPosition();
        if (clock_ < standUntil_) {
            f->SetBool("isMoving", false);
        } else {
            const float step = kWalkSpeed * dt;
            const float gap = walkTarget_ - p.x;
            // A remaining gap no longer than one step is closed exactly, so the figure cannot
            // overshoot and jitter about its target. The target's sign then picks the other end:
            // 2.6 gives -1.0.
            if (std::fabs(gap) <= step) {
                p.x = walkTarget_;
                walkTarget_ = walkTarget_ > 0.0f ? kWalkLeft : kWalkRight;
                standUntil_ = clock_ + 0.8f;
                f->SetBool("isMoving", false);
            } else {
                p.x += gap > 0.0f ? step : -step;
                f->SetBool("isMoving", true);
                if (auto* s = followerSprite.Get()) {
                    s->flipX = gap > 0.0f;
                }
            }
            t.SetLocalPosition(p);
        }
    }

    if (auto* b = boss.Get(); b && clock_ >= nextStrike_) {
        nextStrike_ += 2.0f;
        ++strikes_;
        // Strikes 1 and 2 attack, strike 3 dies, and so on in threes.
        if (strikes_ % 3 == 0) {
            b->Play("Dead");
        } else {
            b->Play("Attack");
            if (auto* h = hit.Get()) {
                h->Play("Idle", 0.0f);
            }
        }
    }

    if (auto* f = finger.Get(); f && clock_ >= nextFinger_) {
        nextFinger_ += 1.6f;
        static constexpr const char* kStates[] = {"Down", "Up", "Idle"};
        f->Play(kStates[fingerStep_ % 3]);
        ++fingerStep_;
    }
}

} // namespace engine
