// A scroll view: the content rectangle moves inside the viewport when dragged, keeps moving with
// inertia after release, and springs back (elastic) or stops (clamped) at its edges. The
// normalized position is 0..1 per axis (0 left/bottom, 1 right/top); onValueChanged reports it
// whenever the content moved. The viewport should carry a RectMask2D to clip the content.
#pragma once

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    // The visible area; the scroll view's own rectangle when unset.
    Handle<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the content takes to spring back (roughly).
    float elasticity = 0.1f;
    bool inertia = true;
    // Fraction of the speed kept after one second.
    float decelerationRate = 0.135f;
    UiEvent<Vec2> onValueChanged;

    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);

    Vec2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x);
    void SetVerticalNormalizedPosition(float y);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void LateUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    RectTransform* View() const;
    // Content and view bounds in the viewport's local space.
    bool Bounds(Rect& contentBounds, Rect& viewBounds) const;
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentPosition(Vec2 p);
    void SetAxisNormalized(int axis, float value);

    Vec2 velocity_{};
    Vec2 pointerStartLocal_{};
    Vec2 contentStart_{};
    Vec2 prevPosition_{};
    Vec2 lastReported_{-1, -1};
    bool dragging_ = false;
};

} // namespace engine
