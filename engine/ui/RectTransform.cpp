// Rect transform layout and coordinate conversions.
#include "engine/ui/RectTransform.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

RectTransform* RectTransform::parentRect() const {
    const Transform* parent = transform().parent();
    if (parent == nullptr) {
        return nullptr;
    }
    // The remembered address is only compared, never dereferenced. If the handle yields nothing,
    // the lookup below runs again on each call.
    if (parent == parentSeen_) {
        // Only a found one is kept: a parent may gain its rect transform later.
        if (RectTransform* cached = parentRect_.Get()) {
            return cached;
        }
    }
    RectTransform* found = parent->gameObject().GetComponent<RectTransform>();
    parentSeen_ = parent;
    parentRect_ = Handle<RectTransform>(found);
    return found;
}

// Works up the chain of parent rectangles on every call; nothing is cached. In a parent 400 wide,
// anchors 0 and 1 with a sizeDelta of -20 give 380, while equal anchors give the sizeDelta alone.
Vec2 RectTransform::size() const {
    const RectTransform* parent = parentRect();
    const Vec2 ps = parent ? parent->size() : Vec2{};
    return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

// The pivot is the origin of local space, so a 100 by 100 rectangle with a pivot of 0.5 starts at
// (-50, -50).
Rect RectTransform::rect() const {
    const Vec2 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSize(Vec2 s) {
    const RectTransform* parent = parentRect();
    const Vec2 ps = parent ? parent->size() : Vec2{};
    sizeDelta = {s.x - ps.x * (anchorMax.x - anchorMin.x),
                 s.y - ps.y * (anchorMax.y - anchorMin.y)};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    // Comes after the anchors are set, because the reference point it computes depends on them.
    SetAnchoredPosition({0, 0});
}

// The point in the parent's local space from which the anchored position is measured: the pivot's
// fraction of the way between the two anchors. With a centred parent 400 wide, anchors 0 and 1 and
// a pivot of 0.25, x is -200 + 400 * 0.25 = -100. Without a parent rectangle it is zero, so
// anchored and local position coincide.
Vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = parentRect();
    if (parent == nullptr) {
        return {};
    }
    const Rect pr = parent->rect();
    const Vec2 lo{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
    const Vec2 hi{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
    return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
}

void RectTransform::Reconcile() const {
    if (const RectTransform* parent = parentRect()) {
        parent->Reconcile();
    }
    ReconcileSelf();
}

// placedLocal_ is the local position last written or accepted here. If the transform differs from
// it, something else moved it and the anchored position follows; otherwise a shifted reference
// moves the transform. With anchored 10 and reference 0, moving the transform to 30 makes anchored
// 30; a reference of 50 instead moves the transform to 60. If both happened, the transform's move
// wins.
void RectTransform::ReconcileSelf() const {
    const Vec2 ref = AnchorReference();
    Transform& t = transform();
    Vec3 lp = t.localPosition();
    if (lp.x != placedLocal_.x || lp.y != placedLocal_.y) {
        anchored_ = {lp.x - ref.x, lp.y - ref.y};
    } else if (lp.x != ref.x + anchored_.x || lp.y != ref.y + anchored_.y) {
        lp.x = ref.x + anchored_.x;
        lp.y = ref.y + anchored_.y;
        t.SetLocalPosition(lp);
    }
    placedLocal_ = {lp.x, lp.y};
}

Vec2 RectTransform::anchoredPosition() const {
    Reconcile();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    const Vec2 ref = AnchorReference();
    anchored_ = p;
    Vec3 lp = transform().localPosition();
    lp.x = ref.x + p.x;
    lp.y = ref.y + p.y;
    transform().SetLocalPosition(lp);
    // Without this record the next ReconcileSelf would take the write above for an outside move.
    placedLocal_ = {lp.x, lp.y};
}

void RectTransform::GetWorldCorners(Vec2 (&corners)[4]) const {
    Reconcile();
    const Rect r = rect();
    const Affine2D m = transform().localToWorldMatrix();
    corners[0] = m.Apply({r.x, r.y});
    corners[1] = m.Apply({r.x, r.y + r.height});
    corners[2] = m.Apply({r.x + r.width, r.y + r.height});
    corners[3] = m.Apply({r.x + r.width, r.y});
}

Rect RectTransform::WorldRect() const {
    Vec2 c[4];
    GetWorldCorners(c);
    // Rotation can put any corner at an extreme, so all four are compared.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vec2 world) const {
    Reconcile();
    const Vec2 local = transform().InverseTransformPoint(world);
    return rect().Contains(local);
}

Vec2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vec2 world) {
    return camera ? camera->WorldToTargetPoint(world) : world;
}

Vec2 RectTransformUtility::ScreenToWorldPoint(const Camera* camera, Vec2 screen) {
    return camera ? camera->TargetToWorldPoint(screen) : screen;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              const Camera* camera, Vec2 screen,
                                                              Vec2& local) {
    // Unlike the two conversions above, which return the point unchanged without a camera, this
    // one reports failure.
    if (camera == nullptr) {
        return false;
    }
    const Affine2D m = rect.transform().localToWorldMatrix();
    // A zero determinant, as from a scale of 0 on one axis, has no inverse. The finite check at
    // the end catches results that overflow; local has been written by then, so its value counts
    // only when true is returned.
    if (m.a * m.d - m.b * m.c == 0.0f) {
        return false;
    }
    local = m.Inverse().Apply(camera->TargetToWorldPoint(screen));
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        const Camera* camera, Vec2 screen) {
    Vec2 local;
    if (!ScreenPointToLocalPointInRectangle(rect, camera, screen, local)) {
        return false;
    }
    rect.Reconcile();
    return rect.rect().Contains(local);
}

} // namespace engine
