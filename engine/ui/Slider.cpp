/*
 * Keeps one value in the slider's own units and derives the visuals from it. Pointer input becomes
 * a fraction of the track in SetFromPointer and passes through SetNormalizedValue to SetValue,
 * which limits it, stores it, moves the anchors and then raises onValueChanged. The range and
 * direction are plain public fields, so after writing them call SetValue, even with the current
 * value, to bring the visuals up to date.
 */
#include "engine/ui/Slider.h"

#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Listeners of onValueChanged are not copied.
Slider::Slider(const Slider& other)
    : Selectable(other), fillRect(other.fillRect), handleRect(other.handleRect),
      direction(other.direction), minValue(other.minValue), maxValue(other.maxValue),
      wholeNumbers(other.wholeNumbers), value_(other.value_) {}

// The copy constructor leaves both handles naming the source's rectangles; the map exchanges them
// for the clone's.
void Slider::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    fillRect = map.Remap(fillRect);
    handleRect = map.Remap(handleRect);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero.
    if (maxValue == minValue) {
        return 0.0f;
    }
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::SetValue(float v, bool notify) {
    // The limits are sorted because minValue may exceed maxValue: with 10 to 0, a value of 7.5
    // gives the fraction 0.25.
    float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    if (wholeNumbers) {
        clamped = std::round(clamped);
    }
    // An unchanged value raises no event, but the range or direction may have changed, so the
    // visuals are still refreshed.
    if (clamped == value_) {
        UpdateVisuals();
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Slider::SetNormalizedValue(float n, bool notify) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f), notify);
}

RectTransform* Slider::Track() const {
    for (const Handle<RectTransform>& h : {fillRect, handleRect}) {
        if (RectTransform* r = h.Get()) {
            if (RectTransform* p = r->parentRect()) {
                return p;
            }
        }
    }
    return gameObject().GetComponent<RectTransform>();
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const bool horizontal =
        direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed =
        direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    auto set = [](Vec2& v, int a, float x) { (a == 0 ? v.x : v.y) = x; };
    // Only the slider's axis of the anchors moves; the other axis keeps the layout's anchors.
    if (RectTransform* f = fillRect.Get()) {
        Vec2 lo = f->anchorMin, hi = f->anchorMax;
        set(lo, axis, reversed ? 1.0f - n : 0.0f);
        set(hi, axis, reversed ? 1.0f : n);
        // Read before the anchors move and written back after, so the layout's offset from them is
        // kept.
        const Vec2 pos = f->anchoredPosition();
        f->anchorMin = lo;
        f->anchorMax = hi;
        f->SetAnchoredPosition(pos);
    }
    if (RectTransform* h = handleRect.Get()) {
        Vec2 lo = h->anchorMin, hi = h->anchorMax;
        const float at = reversed ? 1.0f - n : n;
        set(lo, axis, at);
        set(hi, axis, at);
        const Vec2 pos = h->anchoredPosition();
        h->anchorMin = lo;
        h->anchorMax = hi;
        h->SetAnchoredPosition(pos);
    }
}

void Slider::SetFromPointer(const PointerEventData& data) {
    RectTransform* track = Track();
    Vec2 local;
    if (track == nullptr || !RectTransformUtility::ScreenPointToLocalPointInRectangle(
                                *track, data.eventCamera, data.position, local)) {
        return;
    }
    // The rectangle's x need not be 0: with x -100 and width 200, a local x of -50 gives 0.25.
    const Rect r = track->rect();
    float n = 0.0f;
    switch (direction) {
    case Direction::LeftToRight:
        n = (local.x - r.x) / r.width;
        break;
    case Direction::RightToLeft:
        n = 1.0f - (local.x - r.x) / r.width;
        break;
    case Direction::BottomToTop:
        n = (local.y - r.y) / r.height;
        break;
    case Direction::TopToBottom:
        n = 1.0f - (local.y - r.y) / r.height;
        break;
    }
    // A track of zero length gives infinity or NaN, which leaves the value alone.
    if (std::isfinite(n)) {
        SetNormalizedValue(n);
    }
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (IsInteractable()) {
        SetFromPointer(data);
    }
}

// Nothing to prepare: the press has set the value, and OnDrag uses the pointer's absolute
// position.
void Slider::OnInitializePotentialDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) {
        SetFromPointer(data);
    }
}

} // namespace engine
