// The skeletal figure component.
#include "engine/anim/SkeletonAnimation.h"

#include "engine/anim/AnimSprites.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"

namespace engine {

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Drawable(other), color(other.color), rasterScale(other.rasterScale),
      startAnimation(other.startAnimation), startLoop(other.startLoop),
      timeScale_(other.timeScale()) {
    // A copy starts in the set-up pose with empty tracks: callbacks of the original's entries
    // belong to the original.
    if (other.skeleton_) {
        SetData(other.skeleton_->sharedData());
    }
}

void SkeletonAnimation::SetData(std::shared_ptr<const SkeletonData> data) {
    if (updating_) {
        // The state that runs the callback must outlive it.
        deferredData_ = std::move(data);
        dataDeferred_ = true;
        return;
    }
    skeleton_.reset();
    state_.reset();
    sprites_.clear();
    spritesResolved_ = false;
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
    updating_ = true;
    state_->Update(seconds);
    updating_ = false;
    if (dataDeferred_) {
        dataDeferred_ = false;
        SetData(std::move(deferredData_));
        deferredData_.reset();
    }
    if (state_ && skeleton_) {
        state_->Apply(*skeleton_);
    }
}

void SkeletonAnimation::Start() {
    if (!startAnimation.empty() && state_ && state_->CurrentAnimation(0).empty()) {
        state_->SetAnimation(0, startAnimation, startLoop);
        Advance(0.0f);
    }
}

void SkeletonAnimation::LateUpdate() {
    Advance(Time::deltaTime());
}

} // namespace engine

namespace engine {

void SkeletonAnimation::Draw(DrawList& list) {
    if (!skeleton_ || color.a <= 0.0f) {
        return;
    }
    const SkeletonData& data = skeleton_->data();
    if (!spritesResolved_) {
        spritesResolved_ = true;
        sprites_.resize(data.images.size());
        for (size_t i = 0; i < data.images.size(); ++i) {
            const int width = static_cast<int>(data.images[i].size.x * rasterScale + 0.5f);
            sprites_[i] = AnimSprites::Get(data.images[i].image, width > 0 ? width : 1);
        }
    }
    const Affine2D toWorld = transform().localToWorldMatrix();
    for (int i = 0; i < skeleton_->imageCount(); ++i) {
        const Skeleton::ImagePose& pose = skeleton_->image(i);
        const Sprite* sprite = sprites_[static_cast<size_t>(i)].get();
        const Color tint = pose.color * color;
        if (!pose.visible || tint.a <= 0.0f || !sprite || !sprite->texture) {
            continue;
        }
        const auto corners = skeleton_->ImageCorners(i);
        const Vec2 world[4] = {toWorld.Apply(corners[0]), toWorld.Apply(corners[1]),
                               toWorld.Apply(corners[2]), toWorld.Apply(corners[3])};
        const Texture& tex = *sprite->texture;
        const float tw = static_cast<float>(tex.width());
        const float th = static_cast<float>(tex.height());
        const float u0 = sprite->rect.x / tw;
        const float u1 = (sprite->rect.x + sprite->rect.width) / tw;
        const float vTop = sprite->rect.y / th;
        const float vBottom = (sprite->rect.y + sprite->rect.height) / th;
        const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vTop}, {u0, vTop}};
        list.AddQuad(tex.sdl(), world, uv, ToSdlColor(tint));
    }
}

} // namespace engine
