// A skeletal figure on a scene object: its pose (Skeleton) driven by named animations on tracks
// (AnimationState), advanced every frame in LateUpdate by the frame delta, and drawn by the
// cameras like any sprite: each visible image as a rotated, tinted quad, in the data's order
// (first at the back). Skeleton units map to the object's local space, so the object's
// transform places, scales and mirrors the figure; a camera with a render texture draws it
// into that texture.
#pragma once

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SkeletonAnimation : public Drawable {
public:
    // Tints every image.
    Color color = Color::White();
    // Raster density of the images: pixels per skeleton unit (vector images are rasterised at
    // their width in units times this).
    float rasterScale = 100.0f;
    // Set on track 0 when the component starts, if nothing was set before (templates use it).
    std::string startAnimation;
    bool startLoop = true;

    SkeletonAnimation() = default;
    SkeletonAnimation(const SkeletonAnimation& other);

    // Gives the figure its data, in the set-up pose with empty tracks. nullptr removes it.
    // Asked from a completion callback, the change waits until the tracks' update is over.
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

    void Draw(DrawList& list) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::optional<Skeleton> skeleton_;
    std::optional<AnimationState> state_;
    float timeScale_ = 1.0f;
    bool updating_ = false; // the tracks are running callbacks
    bool dataDeferred_ = false;
    std::shared_ptr<const SkeletonData> deferredData_;
    // Sprites of the images, looked up on the first draw.
    std::vector<std::shared_ptr<Sprite>> sprites_;
    bool spritesResolved_ = false;
};

} // namespace engine
