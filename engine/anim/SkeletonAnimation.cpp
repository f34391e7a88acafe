// The skeletal figure component.
#include "engine/anim/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"

namespace engine {

// A copy starts in the set-up pose with empty tracks (see SkeletonPlayer).
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : Drawable(other), color(other.color), rasterScale(other.rasterScale),
      startAnimation(other.startAnimation), startLoop(other.startLoop), player_(other.player_) {}

void SkeletonAnimation::SetData(std::shared_ptr<const SkeletonData> data) {
    player_.SetData(std::move(data));
}

// Without data the completion callback is dropped uncalled, so callers waiting for it must check
// the returned value.
bool SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop,
                                     AnimationState::Completion onComplete) {
    if (!player_.hasData()) {
        Log::Warning("SkeletonAnimation: no data on " + gameObject().name());
        return false;
    }
    return player_.state().SetAnimation(track, name, loop, std::move(onComplete));
}

bool SkeletonAnimation::AddAnimation(int track, std::string_view name, bool loop, float delay,
                                     AnimationState::Completion onComplete) {
    if (!player_.hasData()) {
        Log::Warning("SkeletonAnimation: no data on " + gameObject().name());
        return false;
    }
    return player_.state().AddAnimation(track, name, loop, delay, std::move(onComplete));
}

void SkeletonAnimation::Start() {
    player_.StartIfIdle(startAnimation, startLoop);
}

// Takes the same path as the public Advance, so calling that as well in a frame moves the tracks
// by both amounts.
void SkeletonAnimation::LateUpdate() {
    player_.Advance(Time::deltaTime());
}

// A fully transparent tint skips the whole figure before any image is looked at.
void SkeletonAnimation::Draw(DrawList& list) {
    if (!player_.hasData() || color.a <= 0.0f) {
        return;
    }
    // One matrix serves every image, since the quads all arrive in skeleton space.
    const Affine2D toWorld = transform().localToWorldMatrix();
    SkeletonPlayer::ImageQuad q;
    for (int i = 0; i < player_.skeleton().imageCount(); ++i) {
        // `q` is reused between images and is read only when the call returned true; an image it
        // declines adds no quad.
        if (!player_.ImageQuadAt(i, color, rasterScale, q)) {
            continue;
        }
        // The corners keep their order, because each one pairs with the texture coordinate at the
        // same index in `q.uv`.
        const Vec2 world[4] = {toWorld.Apply(q.corners[0]), toWorld.Apply(q.corners[1]),
                               toWorld.Apply(q.corners[2]), toWorld.Apply(q.corners[3])};
        list.AddQuad(q.texture, world, q.uv, ToSdlColor(q.color));
    }
}

} // namespace engine
