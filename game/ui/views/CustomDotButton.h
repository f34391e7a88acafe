// The rooms' input surface: tells a single tap, rapid repeated taps, a long press and the
// release apart. A long press fires once, strictly after my_longPressTime seconds of game clock
// while the pointer stays on the control; that press then gives its release but no tap.
#pragma once

#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

class CustomDotButton : public engine::Selectable, public engine::IPointerClickHandler {
public:
    engine::UiEvent<> m_OnClick;       // single tap, and submit
    engine::UiEvent<> m_ButtonUp;      // the pressing pointer was released
    engine::UiEvent<> m_onLongPress;   // the press outlasted my_longPressTime
    engine::UiEvent<> m_onDoubleClick; // the second and later of rapid taps
    engine::UiEvent<>& onClick() { return m_OnClick; }
    engine::UiEvent<>& onLongPress() { return m_onLongPress; }
    engine::UiEvent<>& OnDoubleClick() { return m_onDoubleClick; }

    bool my_isStartPress = false;
    float my_curPointDownTime = 0.0f;
    float my_longPressTime = 2.0f;
    bool my_longPressTrigger = false;

    CustomDotButton() = default;
    // Copies settings; listeners capture the original, so a copy starts without any.
    CustomDotButton(const CustomDotButton& other);

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
    void OnPointerClick(engine::PointerEventData& data) override;
    void OnSubmit() override;

protected:
    void Update() override;
};
