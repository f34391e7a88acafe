// Scroll view dragging, inertia, elastic edges and normalized positions.
#include "engine/ui/ScrollRect.h"

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Turns drags into content movement and keeps the content covering the view. OnBeginDrag stores
// the finger and content start points, OnDrag places the content from them, and LateUpdate takes
// over after release with spring-back or inertia. Both measure overshoot through CalculateOffset,
// which relies on Bounds for content and view rectangles in the view's local space. LateUpdate
// also samples the velocity during a drag, so it has to run between drag events for a release to
// coast, and it is where onValueChanged is raised.
float RubberDelta(float overStretching, float viewSize) {
    // Grows more slowly the further the pull goes and approaches viewSize without reaching it,
    // keeping the sign. A pull of 100 in a view of 400 gives (1 - 1/1.1375) * 400, about 48.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// A critically damped spring towards `target` (the usual smooth-damp form).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A rational approximation of e^-x. It stays between 0 and 1 for x >= 0, so a long frame
    // cannot make the spring blow up.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // True when the step went past the target. Landing on it and dropping the velocity prevents
    // oscillation around the edge.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

// Returns a reference into the vector so that per-axis loops can write through it; AxisOf is the
// counterpart for temporaries and constants.
float& Axis(Vec2& v, int a) {
    return a == 0 ? v.x : v.y;
}
float AxisOf(Vec2 v, int a) {
    return a == 0 ? v.x : v.y;
}

} // namespace

// Copies settings and handles only. Listeners, velocity and drag state start at their defaults, so
// a copy made in mid-drag is at rest.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other), content(other.content), viewport(other.viewport),
      horizontal(other.horizontal), vertical(other.vertical), movementType(other.movementType),
      elasticity(other.elasticity), inertia(other.inertia),
      decelerationRate(other.decelerationRate) {}

void ScrollRect::RemapReferences(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

RectTransform* ScrollRect::View() const {
    if (RectTransform* v = viewport.Get()) {
        return v;
    }
    return gameObject().GetComponent<RectTransform>();
}

// Boxes the four transformed corners, so a rotated or scaled content still yields an axis-aligned
// rectangle. Returns false, with the outputs not to be used, when the content or the view is
// missing.
bool ScrollRect::Bounds(Rect& cb, Rect& vb) const {
    RectTransform* c = content.Get();
    RectTransform* v = View();
    if (c == nullptr || v == nullptr) {
        return false;
    }
    vb = v->rect();
    Vec2 corners[4];
    c->GetWorldCorners(corners);
    const Affine2D toView = v->transform().worldToLocalMatrix();
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vec2& w : corners) {
        const Vec2 p = toView.Apply(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    cb = {x0, y0, x1 - x0, y1 - y0};
    // Content smaller than the view behaves as if it filled it, around its pivot.
    const Vec2 pivot = c->pivot;
    // With height 100 in a view of 300 and pivot y 1, the bottom edge moves down by 200 and the
    // top stays, so short content is held to the top of the view. Afterwards the content is at
    // least as large as the view on both axes.
    if (cb.width < vb.width) {
        cb.x -= (vb.width - cb.width) * pivot.x;
        cb.width = vb.width;
    }
    if (cb.height < vb.height) {
        cb.y -= (vb.height - cb.height) * pivot.y;
        cb.height = vb.height;
    }
    return true;
}

// Returns the correction that brings the content back to the view's edge once it has moved by
// delta; zero means no gap. View 0..400 and content -600..400 moved by -50 end at 350, so the
// correction is +50.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset{};
    Rect cb, vb;
    if (movementType == MovementType::Unrestricted || !Bounds(cb, vb)) {
        return offset;
    }
    const bool on[2] = {horizontal, vertical};
    for (int a = 0; a < 2; ++a) {
        if (!on[a]) {
            continue;
        }
        const float cmin = (a == 0 ? cb.x : cb.y) + AxisOf(delta, a);
        const float cmax = cmin + (a == 0 ? cb.width : cb.height);
        const float vmin = a == 0 ? vb.x : vb.y;
        const float vmax = vmin + (a == 0 ? vb.width : vb.height);
        // One correction per axis is enough: Bounds makes the content at least as large as the
        // view, so it cannot leave a gap at both ends.
        if (cmin > vmin) {
            Axis(offset, a) = vmin - cmin;
        } else if (cmax < vmax) {
            Axis(offset, a) = vmax - cmax;
        }
    }
    return offset;
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    Vec2 now = c->anchoredPosition();
    // An axis that is switched off keeps its present coordinate, whatever the drag or inertia
    // asked for.
    if (!horizontal) {
        p.x = now.x;
    }
    if (!vertical) {
        p.y = now.y;
    }
    if (p != now) {
        c->SetAnchoredPosition(p);
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Stops coasting before a drag starts. An elastic overshoot still springs back, because
    // LateUpdate tests the offset separately from the velocity.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (v == nullptr || c == nullptr || !isActiveAndEnabled()) {
        return;
    }
    // From where the finger went down, so the content stays under it past the drag threshold.
    RectTransformUtility::ScreenPointToLocalPointInRectangle(
        *v, data.eventCamera, data.pressPosition, pointerStartLocal_);
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    RectTransform* v = View();
    RectTransform* c = content.Get();
    if (!dragging_ || v == nullptr || c == nullptr) {
        return;
    }
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, data.eventCamera,
                                                                  data.position, local)) {
        return;
    }
    // Computed from the stored start rather than added up per event, so edge corrections do not
    // accumulate and the content meets the finger again on the way back.
    Vec2 position = contentStart_ + (local - pointerStartLocal_);
    // Bounds describes the content where it is now, so the target has to be passed as a difference
    // from the current position.
    const Vec2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    // The offset has already put the content on the edge; this lets it out again by the damped
    // amount. A pull of 100 past the edge of a 400 view has offset -100 and ends about 48 past it.
    if (movementType == MovementType::Elastic) {
        const Rect vb = v->rect();
        if (offset.x != 0.0f) {
            position.x -= RubberDelta(offset.x, vb.width);
        }
        if (offset.y != 0.0f) {
            position.y -= RubberDelta(offset.y, vb.height);
        }
    }
    SetContentPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (c == nullptr) {
        return;
    }
    // Measures the content as it will be drawn (a list whose entries changed this frame).
    LayoutRebuilder::Run();
    const float dt = Time::deltaTime();
    const Vec2 offset = CalculateOffset({});
    Vec2 position = c->anchoredPosition();
    // While a finger holds the content OnDrag alone positions it. A zero dt, as in a paused game,
    // leaves it untouched.
    if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{}) && dt > 0.0f) {
        for (int a = 0; a < 2; ++a) {
            float& v = Axis(velocity_, a);
            if (movementType == MovementType::Elastic && AxisOf(offset, a) != 0.0f) {
                Axis(position, a) =
                    SmoothDamp(AxisOf(position, a), AxisOf(position, a) + AxisOf(offset, a), v,
                               elasticity, dt);
                // Cuts off a crawl below one unit per second. The spring still continues next
                // frame if an offset remains.
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, one step of a
                // second or two of half a second both leave 13.5% of the speed.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1.0f) {
                    v = 0.0f;
                }
                Axis(position, a) += v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Checked after the move, so a fast step that would cross the edge ends exactly on it.
            const Vec2 clampOffset = CalculateOffset(position - c->anchoredPosition());
            position += clampOffset;
        }
        SetContentPosition(position);
    }
    // Read back, since SetContentPosition may have held one axis in place.
    position = c->anchoredPosition();
    if (dragging_ && inertia && dt > 0.0f) {
        const Vec2 newVelocity = (position - prevPosition_) / dt;
        // Smooths uneven finger movement. At dt 0.02, a move of 10 units is 500 per second and k
        // is 0.2, so a velocity of 0 becomes 100. The cap keeps frames over 0.1 s from
        // overshooting the sample.
        const float k = std::min(1.0f, dt * 10.0f);
        velocity_ = velocity_ + (newVelocity - velocity_) * k;
    }
    // Has to follow the velocity estimate, which needs last frame's position.
    if (position != prevPosition_) {
        prevPosition_ = position;
    }
    const Vec2 n = normalizedPosition();
    // Compares the normalized value, so a change in content or view size can raise the event too,
    // as can the first frame, because lastReported_ starts at -1, -1.
    if (n != lastReported_) {
        lastReported_ = n;
        onValueChanged.Invoke(n);
    }
}

Vec2 ScrollRect::normalizedPosition() const {
    Rect cb, vb;
    if (!Bounds(cb, vb)) {
        return {};
    }
    Vec2 n{};
    const float hx = cb.width - vb.width;
    const float hy = cb.height - vb.height;
    // Content starting at -150 with 600 hidden gives 150 / 600 = 0.25. Overscroll gives values
    // outside 0..1. With nothing hidden the result is 0 or 1, which avoids a division by zero.
    n.x = hx > 0.0f ? (vb.x - cb.x) / hx : (vb.x > cb.x ? 1.0f : 0.0f);
    n.y = hy > 0.0f ? (vb.y - cb.y) / hy : (vb.y > cb.y ? 1.0f : 0.0f);
    return n;
}

// The inverse of normalizedPosition: value 0.25 with 600 hidden puts the content's minimum 150
// before the view's. The value is not clamped, and the horizontal and vertical switches do not
// apply here.
void ScrollRect::SetAxisNormalized(int axis, float value) {
    RectTransform* c = content.Get();
    Rect cb, vb;
    if (c == nullptr || !Bounds(cb, vb)) {
        return;
    }
    const float hidden = axis == 0 ? cb.width - vb.width : cb.height - vb.height;
    const float cmin = axis == 0 ? cb.x : cb.y;
    const float vmin = axis == 0 ? vb.x : vb.y;
    const float want = vmin - value * hidden; // content min for this value
    Vec2 p = c->anchoredPosition();
    Axis(p, axis) += want - cmin;
    c->SetAnchoredPosition(p);
    // Otherwise leftover inertia would carry the content away from the position just set.
    Axis(velocity_, axis) = 0.0f;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetAxisNormalized(0, p.x);
    SetAxisNormalized(1, p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float x) {
    SetAxisNormalized(0, x);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetAxisNormalized(1, y);
}

} // namespace engine
