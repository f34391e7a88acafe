// The interface's skeletal figure: quads through the canvas' mesh, hit tests on the pose.
#include "engine/ui/SkeletonGraphic.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/ClippedQuad.h"

#include <algorithm>

namespace engine {
namespace {

// Draws an animated skeleton's images into a canvas mesh and tests points against the same pose.
// LateUpdate advances the player; Populate, PoseBounds and HitLocal then read the pose it left.
// Image corners are in skeleton units, and skeletonScale converts them to the graphic's local
// space, so drawing and hit testing both have to apply it.
float Cross(Vec2 o, Vec2 a, Vec2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Inside a convex quad given in order (either winding), edges included.
bool InQuad(const std::array<Vec2, 4>& q, Vec2 p) {
    // The point is inside when it lies on the same side of all four edges. In a unit square (0.5,
    // 0.5) gives four equal signs, while (2, 0.5) gives both and is outside. Zero sets neither
    // flag, which is what includes the edges.
    bool pos = false, neg = false;
    for (size_t i = 0; i < 4; ++i) {
        const float c = Cross(q[i], q[(i + 1) % 4], p);
        pos = pos || c > 0.0f;
        neg = neg || c < 0.0f;
    }
    return !(pos && neg);
}

// Hidden and fully transparent images count neither for the bounds nor for hits.
bool Shown(const Skeleton& s, int image) {
    const Skeleton::ImagePose& pose = s.image(image);
    return pose.visible && pose.color.a > 0.0f;
}

} // namespace

SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : Graphic(other), skeletonScale(other.skeletonScale), startAnimation(other.startAnimation),
      startLoop(other.startLoop), hitTest(other.hitTest), player_(other.player_) {}

bool SkeletonGraphic::SetAnimation(int track, std::string_view name, bool loop,
                                   AnimationState::Completion onComplete) {
    // Without data the completion callback is dropped uncalled; false is the caller's only signal
    // besides the log.
    if (!player_.hasData()) {
        Log::Warning("SkeletonGraphic: no data on " + gameObject().name());
        return false;
    }
    return player_.state().SetAnimation(track, name, loop, std::move(onComplete));
}

bool SkeletonGraphic::AddAnimation(int track, std::string_view name, bool loop, float delay,
                                   AnimationState::Completion onComplete) {
    if (!player_.hasData()) {
        Log::Warning("SkeletonGraphic: no data on " + gameObject().name());
        return false;
    }
    return player_.state().AddAnimation(track, name, loop, delay, std::move(onComplete));
}

void SkeletonGraphic::Start() {
    player_.StartIfIdle(startAnimation, startLoop);
}

void SkeletonGraphic::LateUpdate() {
    player_.Advance(Time::deltaTime());
}

engine::Rect SkeletonGraphic::PoseBounds() const {
    if (!player_.hasData()) {
        return {};
    }
    const Skeleton& s = player_.skeleton();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (int i = 0; i < s.imageCount(); ++i) {
        if (!Shown(s, i)) {
            continue;
        }
        for (const Vec2& p : s.ImageCorners(i)) {
            // Scaled before comparing, so a negative, mirroring scale still gives a positive width
            // and height.
            const Vec2 l = p * skeletonScale;
            // The first corner seeds the box. Starting from zero would always include the origin,
            // turning an extent of 10..20 into 0..20. With no image shown the result is an empty
            // rectangle.
            if (!any) {
                x0 = x1 = l.x;
                y0 = y1 = l.y;
                any = true;
            }
            x0 = std::min(x0, l.x);
            x1 = std::max(x1, l.x);
            y0 = std::min(y0, l.y);
            y1 = std::max(y1, l.y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void SkeletonGraphic::Populate(UiMesh& mesh) {
    if (!player_.hasData()) {
        return;
    }
    const Color tint = FinalColor(mesh.alpha);
    // A fully transparent figure adds no quads.
    if (tint.a <= 0.0f) {
        return;
    }
    const Affine2D& m = mesh.localToWorld;
    SkeletonPlayer::ImageQuad q;
    // Ascending order puts later images in front, which is why HitLocal walks backwards.
    for (int i = 0; i < player_.skeleton().imageCount(); ++i) {
        if (!player_.ImageQuadAt(i, tint, skeletonScale, q)) {
            continue;
        }
        // The skeleton scale comes first, then the graphic's own transform to world space.
        const Vec2 world[4] = {
            m.Apply(q.corners[0] * skeletonScale), m.Apply(q.corners[1] * skeletonScale),
            m.Apply(q.corners[2] * skeletonScale), m.Apply(q.corners[3] * skeletonScale)};
        AddClippedQuad(mesh, q.texture, world, q.uv, q.color);
    }
}

bool SkeletonGraphic::HitLocal(Vec2 local) const {
    // Without data there is no pose to test, so the plain rectangle decides in every mode.
    if (hitTest == HitTest::Rect || !player_.hasData()) {
        return Graphic::HitLocal(local);
    }
    if (hitTest == HitTest::Bounds) {
        const engine::Rect b = PoseBounds();
        // An empty box, as when no image is shown, is never hit.
        return b.width > 0.0f && b.height > 0.0f && b.Contains(local);
    }
    // Nothing is visible at zero scale, and the division below needs a nonzero value.
    if (skeletonScale == 0.0f) {
        return false;
    }
    // Moves the point into skeleton units once instead of scaling every corner: local (50, 100) at
    // scale 0.5 is tested as (100, 200).
    const Vec2 p = local / skeletonScale;
    const Skeleton& s = player_.skeleton();
    // The front-most image first; any image hit is a hit on the figure.
    for (int i = s.imageCount() - 1; i >= 0; --i) {
        if (Shown(s, i) && InQuad(s.ImageCorners(i), p)) {
            return true;
        }
    }
    return false;
}

} // namespace engine
