// A skeletal figure on a scene object: its pose (Skeleton) driven by named animations on tracks
// (AnimationState) through the shared runtime (SkeletonPlayer; SkeletonGraphic is the same
// figure inside the interface), advanced every frame in LateUpdate by the frame delta, and
// drawn by the cameras like any sprite: each visible image as a rotated, tinted quad, in the data's
// order (first at the back). Skeleton units map to the object's local space, so the object's
// transform places, scales and mirrors the figure; a camera with a render texture draws it
// into that texture.
#pragma once

#include "engine/anim/SkeletonPlayer.h"
#include "engine/render/Drawable.h"

#include <memory>
#include <string>
#include <string_view>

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
    bool hasData() const { return player_.hasData(); }
    // Available only with data.
    Skeleton& skeleton() { return player_.skeleton(); }
    const Skeleton& skeleton() const { return player_.skeleton(); }
    AnimationState& state() { return player_.state(); }
    const AnimationState& state() const { return player_.state(); }

    // Shorthands for the state's calls; without data they are logged and do nothing.
    bool SetAnimation(int track, std::string_view name, bool loop,
                      AnimationState::Completion onComplete = {});
    bool AddAnimation(int track, std::string_view name, bool loop, float delay = 0.0f,
                      AnimationState::Completion onComplete = {});
    bool IsPlaying() const { return player_.IsPlaying(); }
    bool IsPlaying(std::string_view animation) const { return player_.IsPlaying(animation); }
    float timeScale() const { return player_.timeScale(); }
    void SetTimeScale(float scale) { player_.SetTimeScale(scale); }

    // Advances the tracks by `seconds` and poses the skeleton; LateUpdate calls it with the
    // frame delta. Never allocates by itself.
    void Advance(float seconds) { player_.Advance(seconds); }

    void Draw(DrawList& list) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    SkeletonPlayer player_;
};

} // namespace engine
