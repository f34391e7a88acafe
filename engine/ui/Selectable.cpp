// Selectables, buttons and toggles.
#include "engine/ui/Selectable.h"

#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {

// Turns pointer and submit events into control states, looks and callbacks. Handlers in Selectable
// change the pointer flags or the submit time and then call Refresh, which derives the state
// afresh and applies tint and scale; Update catches changes that arrive without an event. Button
// adds click, repeated-tap and long-press callbacks on top, and Toggle flips a value that its
// ToggleGroup may refuse or pass on to the other toggles.
void Selectable::Awake() {
    if (!targetGraphic) {
        targetGraphic = Handle<Graphic>(gameObject().GetComponent<Graphic>());
    }
    baseScale_ = transform().localScale();
}

void Selectable::OnEnable() {
    Refresh();
}

void Selectable::OnDisable() {
    // A control disabled in mid-press would otherwise come back looking pressed or highlighted if
    // the release or exit never reached it.
    pointerDown_ = false;
    pointerInside_ = false;
    Refresh();
}

void Selectable::RemapReferences(const CloneMap& map) {
    targetGraphic = map.Remap(targetGraphic);
}

void Selectable::SetInteractable(bool on) {
    interactable_ = on;
    Refresh();
}

bool Selectable::IsInteractable() const {
    return interactable_ && UiGroupsAllowInteraction(gameObject());
}

void Selectable::Refresh() {
    State s = State::Normal;
    const bool inter = IsInteractable();
    // Update compares against this to notice a canvas group changing the answer.
    lastInteractable_ = inter;
    // The order sets the priority: disabled beats pressed, and pressed beats highlighted. A press
    // whose pointer has slid off shows Normal, and Pressed again if it returns before release.
    if (!inter) {
        s = State::Disabled;
    } else if ((pointerDown_ && pointerInside_) || Time::time() < submitUntil_) {
        s = State::Pressed;
    } else if (pointerInside_) {
        s = State::Highlighted;
    }
    state_ = s;
    if (Graphic* g = targetGraphic.Get()) {
        switch (s) {
        case State::Normal:
            g->tint = colors.normalColor;
            break;
        case State::Highlighted:
            g->tint = colors.highlightedColor;
            break;
        case State::Pressed:
            g->tint = colors.pressedColor;
            break;
        case State::Disabled:
            g->tint = colors.disabledColor;
            break;
        }
    }
    if (pressedScale != 1.0f) {
        // scaled_ lets the scale be applied once per press. Without it each further Refresh would
        // multiply again, 0.9 becoming 0.81.
        if (s == State::Pressed && !scaled_) {
            // Taken at the moment of the press, so a scale set since Awake is what the release
            // restores.
            baseScale_ = transform().localScale();
            transform().SetLocalScale(baseScale_ * pressedScale);
            scaled_ = true;
        } else if (s != State::Pressed && scaled_) {
            transform().SetLocalScale(baseScale_);
            scaled_ = false;
        }
    }
}

void Selectable::Update() {
    // Canvas groups can change interactability from outside; the submit look times out.
    if (IsInteractable() != lastInteractable_ ||
        (submitUntil_ >= 0.0f && Time::time() >= submitUntil_)) {
        if (Time::time() >= submitUntil_) {
            // Back to the idle value, so the timeout branch does not run again every frame.
            submitUntil_ = -1.0f;
        }
        Refresh();
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) {
        return;
    }
    pointerDown_ = true;
    Refresh();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Done without an interactable check, so a control that was disabled during the press still
    // drops the flag.
    pointerDown_ = false;
    Refresh();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    Refresh();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    Refresh();
}

void Selectable::OnSubmit() {
    if (!IsInteractable() || !isActiveAndEnabled()) {
        return;
    }
    // A submit has no release event, so the pressed look is timed: at time 5.0 with 0.1 s it lasts
    // until the first Update at 5.1 or later.
    submitUntil_ = Time::time() + colors.fadeDuration;
    Refresh();
}

Button::Button(const Button& other) : Selectable(other), longPressTime(other.longPressTime) {}

void Button::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    if (!IsInteractable()) {
        return;
    }
    pressStart_ = Time::time();
    pressTiming_ = true;
    // Cleared on the next press and not on release, because OnPointerClick still needs it to
    // suppress the click that ends a long press.
    longPressFired_ = false;
    onPointerDown.Invoke();
}

void Button::OnPointerUp(PointerEventData& data) {
    Selectable::OnPointerUp(data);
    pressTiming_ = false;
    onPointerUp.Invoke();
}

void Button::OnPointerExit(PointerEventData& data) {
    Selectable::OnPointerExit(data);
    // Leaving the control ends the timing for this press; coming back does not restart it.
    pressTiming_ = false;
}

void Button::Update() {
    Selectable::Update();
    // Without listeners the flag stays unset, so a press held for any length can still end in a
    // click.
    if (pressTiming_ && !longPressFired_ && Time::time() > pressStart_ + longPressTime &&
        onLongPress.HasListeners()) {
        pressTiming_ = false;
        longPressFired_ = true;
        onLongPress.Invoke();
    }
}

void Button::OnPointerClick(PointerEventData& data) {
    if (!IsInteractable() || longPressFired_) {
        return;
    }
    // With double-click listeners, the first tap raises onClick and the second onDoubleClick;
    // without them both raise onClick.
    if (data.clickCount > 1 && onDoubleClick.HasListeners()) {
        onDoubleClick.Invoke();
    } else {
        onClick.Invoke();
    }
}

void Button::OnSubmit() {
    // Repeated from the base class, whose OnSubmit returns nothing and so cannot tell that it
    // refused.
    if (!IsInteractable() || !isActiveAndEnabled()) {
        return;
    }
    Selectable::OnSubmit();
    onClick.Invoke();
}

Toggle::Toggle(const Toggle& other)
    : Selectable(other), graphic(other.graphic), group(other.group), isOn_(other.isOn_) {}

void Toggle::RemapReferences(const CloneMap& map) {
    Selectable::RemapReferences(map);
    graphic = map.Remap(graphic);
    group = map.Remap(group);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group.Get()) {
        g->Register(*this);
    }
    ApplyGraphic();
}

void Toggle::ApplyGraphic() {
    if (Graphic* g = graphic.Get()) {
        g->SetEnabled(isOn_);
    }
}

// Does nothing when the value is unchanged. The new value is stored before the group is told, and
// the other toggles are switched off before this one's own listeners run, so those listeners see
// the group settled.
void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) {
        return;
    }
    ToggleGroup* g = group.Get();
    // Refuses to turn off the last toggle that is on, unless the group allows it.
    if (!on && g != nullptr && !g->CanSwitchOff(*this)) {
        return;
    }
    isOn_ = on;
    ApplyGraphic();
    if (g != nullptr) {
        // Covers a toggle given its group after OnEnable ran; Register ignores one it already
        // holds.
        g->Register(*this);
    }
    if (on && g != nullptr) {
        g->NotifyOn(*this);
    }
    if (notify) {
        onValueChanged.Invoke(on);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) {
        SetIsOn(!isOn_);
    }
}

void Toggle::OnSubmit() {
    if (IsInteractable()) {
        Selectable::OnSubmit();
        SetIsOn(!isOn_);
    }
}

void ToggleGroup::Register(Toggle& toggle) {
    for (const Handle<Toggle>& h : toggles_) {
        if (h.Get() == &toggle) {
            return;
        }
    }
    // Drops handles of destroyed toggles before adding, so the list does not grow as toggles come
    // and go.
    std::erase_if(toggles_, [](const Handle<Toggle>& h) { return h.Get() == nullptr; });
    toggles_.push_back(Handle<Toggle>(&toggle));
}

void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(toggles_, [&](const Handle<Toggle>& h) { return h.Get() == &toggle; });
}

void ToggleGroup::NotifyOn(Toggle& toggle) {
    for (const Handle<Toggle>& h : toggles_) {
        if (Toggle* t = h.Get(); t != nullptr && t != &toggle && t->isOn()) {
            // Detached during the call, so SetIsOn skips CanSwitchOff and does not touch toggles_
            // while this loop walks it. The toggle's listeners hear the change even when the
            // triggering SetIsOn had notify false.
            t->group.Reset();
            t->SetIsOn(false);
            t->group = Handle<ToggleGroup>(this);
        }
    }
}

// Without allowSwitchOff a toggle may go off only while another one is on.
bool ToggleGroup::CanSwitchOff(const Toggle& toggle) const {
    if (allowSwitchOff) {
        return true;
    }
    for (const Handle<Toggle>& h : toggles_) {
        if (const Toggle* t = h.Get(); t != nullptr && t != &toggle && t->isOn()) {
            return true;
        }
    }
    return false;
}

} // namespace engine
