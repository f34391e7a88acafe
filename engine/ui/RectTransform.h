// A rectangle laid out inside its parent's rectangle: anchors (fractions of the parent), a pivot
// (fraction of itself), an anchored position (pivot relative to the anchors) and a size delta
// (size beyond the anchors' span). It places the object's Transform: the local position is the
// pivot's place in the parent, so tweens and code may move either the transform or the anchored
// position and the two stay in step.
//
// Coordinates: local space of an object has y up; its rectangle is rect() around the pivot. A
// "screen" point is a pixel of the camera's target (x right, y down), as Input reports them.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Camera;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // The pivot's offset from the anchor reference point.
    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // The rectangle in local space (x, y is the lower-left corner, relative to the pivot).
    Rect rect() const;
    Vec2 size() const;
    // Sets sizeDelta so that the rectangle has this size (given the current anchors).
    void SetSize(Vec2 size);
    // Stretches over the whole parent (anchors 0..1, no size delta, centred).
    void Stretch();

    // The parent's RectTransform, or nullptr at a root.
    RectTransform* parentRect() const;
    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec2 (&corners)[4]) const;
    // The world-space bounding box of the corners.
    Rect WorldRect() const;
    bool ContainsWorldPoint(Vec2 world) const;

    // Brings the local position in line with the anchors after the parent changed size, or
    // takes the anchored position over from a transform that was moved directly.
    void Reconcile() const;
    // The same for this rectangle alone, for passes that walk the tree from the top (its
    // parent is already reconciled).
    void ReconcileSelf() const;

private:
    Vec2 AnchorReference() const;

    mutable Vec2 anchored_{};
    mutable Vec2 placedLocal_{};
    // The parent's rect transform, looked up again when the parent changes.
    mutable const Transform* parentSeen_ = nullptr;
    mutable Handle<RectTransform> parentRect_;
};

// Conversions between screen points (camera target pixels), world points and rectangle-local
// points.
class RectTransformUtility {
public:
    static Vec2 WorldToScreenPoint(const Camera* camera, Vec2 world);
    static Vec2 ScreenToWorldPoint(const Camera* camera, Vec2 screen);
    // The screen point in the rectangle's local space; false when it cannot be mapped (no
    // camera, degenerate transform).
    static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, const Camera* camera,
                                                   Vec2 screen, Vec2& local);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, const Camera* camera,
                                             Vec2 screen);
};

} // namespace engine
