// The skeletal figure component.
#include "engine/anim/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Component(other), timeScale_(other.timeScale()) {
    // A copy starts in the set-up pose with empty tracks: callbacks of the original's entries
    // belong to the original.
    if (other.skeleton_) {
        SetData(other.skeleton_->sharedData());
    }
}

void SkeletonAnimation::SetData(std::shared_ptr<const SkeletonData> data) {
    skeleton_.reset();
    state_.reset();
    if (!data) {
        return;
    }
    skeleton_.emplace(data);
    state_.emplace(std::move(data));
    state_->SetTimeScale(timeScale_);
}

bool SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop,
                                     AnimationState::Completion onComplete) {
    if (!state_) {
        Log::Warning("SkeletonAnimation: no data on " + gameObject().name());
        return false;
    }
    return state_->SetAnimation(track, name, loop, std::move(onComplete));
}

bool SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay,
                                     AnimationState::Completion onComplete) {
    if (!state_) {
        Log::Warning("SkeletonAnimation: no data on " + gameObject().name());
        return false;
    }
    return state_->AddAnimation(track, name, loop, delay, std::move(onComplete));
}

void SkeletonAnimation::SetTimeScale(float scale) {
    timeScale_ = scale;
    if (state_) {
        state_->SetTimeScale(scale);
    }
}

void SkeletonAnimation::Advance(float seconds) {
    if (!state_) {
        return;
    }
    state_->Update(seconds);
    // A completion callback may have removed the data.
    if (state_ && skeleton_) {
        state_->Apply(*skeleton_);
    }
}

void SkeletonAnimation::LateUpdate() {
    Advance(Time::deltaTime());
}

} // namespace engine
