// A slider: a value between minValue and maxValue set by pressing or dragging along its track;
// the fill rectangle grows with the value and the handle follows it. The track is the parent of
// the fill (or of the handle), else the slider's own rectangle.
#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    Slider() = default;
    Slider(const Slider& other);

    float value() const { return value_; }
    void SetValue(float v, bool notify = true);
    float normalizedValue() const;
    void SetNormalizedValue(float n, bool notify = true);

    void OnPointerDown(PointerEventData& data) override;
    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;

protected:
    void OnEnable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& data);
    RectTransform* Track() const;

    float value_ = 0.0f;
};

} // namespace engine
