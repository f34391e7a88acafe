// The shared skeletal figure runtime.
#include "engine/anim/SkeletonPlayer.h"

#include "engine/anim/AnimSprites.h"
#include "engine/render/Texture.h"

namespace engine {

// Runs one figure: SetData builds the pose and the track state from the same data, Advance moves
// the tracks and then applies them to the pose, and ImageQuadAt turns one image of that pose into
// a textured quad. skeleton_ and state_ are filled and emptied together in SetData. Data set while
// the tracks update waits in deferredData_ until Advance has finished with them.
SkeletonPlayer::SkeletonPlayer(const SkeletonPlayer& other) : timeScale_(other.timeScale_) {
    if (other.skeleton_) {
        SetData(other.skeleton_->sharedData());
    }
}

void SkeletonPlayer::SetData(std::shared_ptr<const SkeletonData> data) {
    if (updating_) {
        // The state that runs the callback must outlive it.
        deferredData_ = std::move(data);
        dataDeferred_ = true;
        return;
    }
    skeleton_.reset();
    state_.reset();
    sprites_.clear();
    // No positive raster scale equals -1, so the next ImageQuadAt fetches sprites for the new
    // image list.
    spritesScale_ = -1.0f;
    if (!data) {
        return;
    }
    skeleton_.emplace(data);
    state_.emplace(std::move(data));
    state_->SetTimeScale(timeScale_);
}

void SkeletonPlayer::SetTimeScale(float scale) {
    timeScale_ = scale;
    if (state_) {
        state_->SetTimeScale(scale);
    }
}

void SkeletonPlayer::Advance(float seconds) {
    if (!state_) {
        return;
    }
    updating_ = true;
    state_->Update(seconds);
    updating_ = false;
    if (dataDeferred_) {
        // Both flags are down before this call, so SetData applies the change instead of deferring
        // it again. A flag marks the request because nullptr is itself a valid one.
        dataDeferred_ = false;
        SetData(std::move(deferredData_));
        deferredData_.reset();
    }
    // Tested again because the deferred change may have removed the data.
    if (state_ && skeleton_) {
        state_->Apply(*skeleton_);
    }
}

void SkeletonPlayer::StartIfIdle(std::string_view animation, bool loop) {
    if (!animation.empty() && state_ && state_->CurrentAnimation(0).empty()) {
        state_->SetAnimation(0, animation, loop);
        // Zero seconds moves no time but poses the figure now, before its first draw.
        Advance(0.0f);
    }
}

bool SkeletonPlayer::ImageQuadAt(int image, Color tint, float rasterScale, ImageQuad& out) {
    if (!skeleton_) {
        return false;
    }
    const SkeletonData& data = skeleton_->data();
    if (spritesScale_ != rasterScale) {
        spritesScale_ = rasterScale;
        sprites_.resize(data.images.size());
        for (size_t i = 0; i < data.images.size(); ++i) {
            // Rounds to the nearest pixel: size 1.2 at scale 100 gives 120.5, cut to 120.
            const int width = static_cast<int>(data.images[i].size.x * rasterScale + 0.5f);
            sprites_[i] = AnimSprites::Get(data.images[i].image, width > 0 ? width : 1);
        }
    }
    const Skeleton::ImagePose& pose = skeleton_->image(image);
    const Sprite* sprite = sprites_[static_cast<size_t>(image)].get();
    out.color = pose.color * tint;
    if (!pose.visible || out.color.a <= 0.0f || !sprite || !sprite->texture) {
        return false;
    }
    const auto corners = skeleton_->ImageCorners(image);
    for (int k = 0; k < 4; ++k) {
        out.corners[k] = corners[static_cast<size_t>(k)];
    }
    const Texture& tex = *sprite->texture;
    const float tw = static_cast<float>(tex.width());
    const float th = static_cast<float>(tex.height());
    const float u0 = sprite->rect.x / tw;
    const float u1 = (sprite->rect.x + sprite->rect.width) / tw;
    const float vTop = sprite->rect.y / th;
    const float vBottom = (sprite->rect.y + sprite->rect.height) / th;
    // Texture v grows downward, so the lower corners take vBottom.
    out.uv[0] = {u0, vBottom};
    out.uv[1] = {u1, vBottom};
    out.uv[2] = {u1, vTop};
    out.uv[3] = {u0, vTop};
    out.texture = tex.sdl();
    return true;
}

} // namespace engine
