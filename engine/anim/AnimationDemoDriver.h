// The script of the animation demo scene: on a fixed timetable it taps the role figure, plays
// the room's animation, walks the follower, makes the boss strike and die, and moves the
// finger between its states. See AnimationDemo.h.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <memory>
#include <vector>

namespace engine {

class Animator;
class AnimatorController;
class SkeletonAnimation;
class SpriteRenderer;

class AnimationDemoDriver : public Component {
public:
    Handle<SkeletonAnimation> role;
    Handle<SkeletonAnimation> room;
    Handle<Animator> follower;
    Handle<SpriteRenderer> followerSprite;
    Handle<Animator> boss;
    // The boss's animation set per kind; each revival takes the next kind.
    std::vector<std::shared_ptr<const AnimatorController>> bossKinds;
    Handle<Animator> hit;
    Handle<Animator> finger;

    // Role taps so far, and boss deaths that the exit hook has seen (tests read them).
    int taps = 0;
    int bossRevivals = 0;

protected:
    void Start() override;
    void Update() override;

private:
    float clock_ = 0.0f;
    float nextTap_ = 1.0f;
    float nextLove_ = 0.5f;
    float nextStrike_ = 1.3f;
    int strikes_ = 0;
    int fingerStep_ = 0;
    float nextFinger_ = 1.2f;
    float walkTarget_ = 2.6f;
    float standUntil_ = 0.0f;
};

} // namespace engine
