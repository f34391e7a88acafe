// A skeletal figure on a scene object: its pose (Skeleton) driven by named animations on tracks
// (AnimationState), advanced every frame in LateUpdate by the frame delta. Skeleton units map
// to the object's local space, so the object's transform places and scales the figure.
#pragma once

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>
#include <string_view>

namespace engine {

class SkeletonAnimation : public Component {
public:
    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other);

    // Gives the figure its data, in the set-up pose with empty tracks. nullptr removes it.
    void SetData(std::shared_ptr<const SkeletonData> data);
    bool hasData() const { return skeleton_.has_value(); }
    // Available only with data.
    Skeleton& skeleton() { return *skeleton_; }
    const Skeleton& skeleton() const { return *skeleton_; }
    AnimationState& state() { return *state_; }
    const AnimationState& state() const { return *state_; }

    // Shorthands for the state's calls; without data they are logged and do nothing.
    bool SetAnimation(int track, std::string_view name, bool loop,
                      AnimationState::Completion onComplete = {});
    bool AddAnimation(int track, std::string_view name, bool loop, float delay = 0.0f,
                      AnimationState::Completion onComplete = {});
    bool IsPlaying() const { return state_ && state_->IsPlaying(); }
    bool IsPlaying(std::string_view animation) const {
        return state_ && state_->IsPlaying(animation);
    }
    float timeScale() const { return state_ ? state_->timeScale() : timeScale_; }
    void SetTimeScale(float scale);

    // Advances the tracks by `seconds` and poses the skeleton; LateUpdate calls it with the
    // frame delta. Never allocates by itself.
    void Advance(float seconds);

protected:
    void LateUpdate() override;

private:
    std::optional<Skeleton> skeleton_;
    std::optional<AnimationState> state_;
    float timeScale_ = 1.0f;
};

} // namespace engine
