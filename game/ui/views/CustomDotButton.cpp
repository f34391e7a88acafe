// Tap, repeated tap, long press and release.
#include "game/ui/views/CustomDotButton.h"

#include "engine/base/Time.h"

CustomDotButton::CustomDotButton(const CustomDotButton& other)
    : engine::Selectable(other), my_longPressTime(other.my_longPressTime) {}

void CustomDotButton::OnPointerDown(engine::PointerEventData& data) {
    engine::Selectable::OnPointerDown(data);
    my_curPointDownTime = engine::Time::time();
    my_longPressTrigger = false;
    my_isStartPress = true;
}

void CustomDotButton::Update() {
    engine::Selectable::Update();
    if (my_isStartPress && !my_longPressTrigger &&
        engine::Time::time() > my_curPointDownTime + my_longPressTime) {
        my_isStartPress = false;
        my_longPressTrigger = true;
        m_onLongPress.Invoke();
    }
}

void CustomDotButton::OnPointerUp(engine::PointerEventData& data) {
    engine::Selectable::OnPointerUp(data);
    m_ButtonUp.Invoke();
    my_isStartPress = false;
}

void CustomDotButton::OnPointerExit(engine::PointerEventData& data) {
    engine::Selectable::OnPointerExit(data);
    my_isStartPress = false;
}

void CustomDotButton::OnPointerClick(engine::PointerEventData& data) {
    if (my_longPressTrigger) {
        return;
    }
    if (data.clickCount > 1) {
        // Only the double-tap listeners hear a repeated tap; there is no fallback to the tap.
        m_onDoubleClick.Invoke();
    } else if (data.clickCount == 1) {
        m_OnClick.Invoke();
    }
}

void CustomDotButton::OnSubmit() {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    m_OnClick.Invoke();
    // The selectable shows the pressed look for the colour fade and then the current state.
    engine::Selectable::OnSubmit();
}
