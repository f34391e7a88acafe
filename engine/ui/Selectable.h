// Interactive controls: the selectable base (interactable state and the press transition, a tint
// of its target graphic), buttons (tap, repeated tap, long press, press and release), toggles
// and toggle groups.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISubmitHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    struct ColorBlock {
        Color normalColor = Color::White();
        Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
        Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        // Seconds the pressed look stays after a submit.
        float fadeDuration = 0.1f;
    };

    Handle<Graphic> targetGraphic;
    ColorBlock colors;
    // Scale of the object while pressed (1: none); a cartoon "squish" for buttons.
    float pressedScale = 1.0f;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Interactable itself and allowed by every canvas group above it.
    bool IsInteractable() const;
    State currentState() const { return state_; }
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSubmit() override;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;
    // Re-applies the look for the current state.
    void Refresh();

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool lastInteractable_ = true;
    float submitUntil_ = -1.0f;
    State state_ = State::Normal;
    Vec2 baseScale_{1, 1};
    bool scaled_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    // A tap (also a submit). When onDoubleClick has listeners, repeated taps go there instead.
    UiEvent<> onClick;
    // The second and later of rapid taps on the same control.
    UiEvent<> onDoubleClick;
    // The press lasted longer than longPressTime without leaving the control; that press then
    // gives no click. Only timed when it has listeners.
    UiEvent<> onLongPress;
    UiEvent<> onPointerDown;
    UiEvent<> onPointerUp;
    float longPressTime = 0.8f;

    Button() = default;
    // Copies settings; listeners belong to the original (they capture it), so a copy starts
    // without any.
    Button(const Button& other);

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit() override;

protected:
    void Update() override;

private:
    float pressStart_ = 0.0f;
    bool pressTiming_ = false;
    bool longPressFired_ = false;
};

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    // Shown while on (a check mark).
    Handle<Graphic> graphic;
    Handle<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    Toggle() = default;
    Toggle(const Toggle& other);

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on, bool notify = true);

    void OnPointerClick(PointerEventData& data) override;
    void OnSubmit() override;

protected:
    void OnEnable() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void ApplyGraphic();
    bool isOn_ = false;
};

// At most one toggle of the group is on; with allowSwitchOff false, one always is.
class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;
    void NotifyOn(Toggle& toggle);
    bool CanSwitchOff(const Toggle& toggle) const;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);

private:
    std::vector<Handle<Toggle>> toggles_;
};

} // namespace engine
