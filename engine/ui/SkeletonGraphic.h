// A skeletal figure drawn as an interface graphic (the role figures in their panel and cards,
// the rooms): it draws in the canvas' order among the other graphics, is clipped by the masks
// above it (a scroll view's viewport), faded by the canvas groups above it, and takes taps like
// any graphic. Tracks, queues, completion callbacks and data changes are those of the world's
// SkeletonAnimation: both run on SkeletonPlayer.
//
// Placement: the skeleton's origin sits at the rectangle's pivot, one skeleton unit is
// skeletonScale canvas units, y up; the object's transform scales and mirrors it further. The
// images are rasterised at skeletonScale pixels per unit (one pixel per canvas unit).
//
// Taps: by default a tap hits only where a visible image of the current pose is (the figure,
// not the empty corners of its box); Bounds takes the box around those images, Rect the
// graphic's whole rectangle.
#pragma once

#include "engine/anim/SkeletonPlayer.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class SkeletonGraphic : public Graphic {
public:
    enum class HitTest { Rect, Bounds, Images };

    // Canvas units per skeleton unit.
    float skeletonScale = 100.0f;
    // Set on track 0 when the component starts, if nothing was set before (templates use it).
    std::string startAnimation;
    bool startLoop = true;
    HitTest hitTest = HitTest::Images;

    SkeletonGraphic() = default;
    // A copy starts in the set-up pose with empty tracks.
    SkeletonGraphic(const SkeletonGraphic& other);

    // As SkeletonAnimation's: data in the set-up pose with empty tracks (nullptr removes it;
    // from a completion callback the change waits until the tracks' update is over).
    void SetData(std::shared_ptr<const SkeletonData> data) { player_.SetData(std::move(data)); }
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
    // Advances the tracks and poses the figure; LateUpdate calls it with the frame delta.
    void Advance(float seconds) { player_.Advance(seconds); }

    // The box around the visible images of the current pose, in the graphic's local space
    // (canvas units around the pivot); empty (zero size) when nothing is visible.
    engine::Rect PoseBounds() const;

    void Populate(UiMesh& mesh) override;
    bool HitLocal(Vec2 local) const override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    SkeletonPlayer player_;
};

} // namespace engine
