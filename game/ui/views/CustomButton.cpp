// The clicking button.
#include "game/ui/views/CustomButton.h"

#include "game/ui/views/UiSound.h"

// Runs the base click handling, then plays the sound without any condition.
void CustomButton::OnPointerClick(engine::PointerEventData& data) {
    engine::Button::OnPointerClick(data);
    PlayUiSound(0);
}
