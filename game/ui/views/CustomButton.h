// A button that plays the click sound (effect 0) after its click.
#pragma once

#include "engine/ui/Selectable.h"

class CustomButton : public engine::Button {
public:
    void OnPointerClick(engine::PointerEventData& data) override;
};
