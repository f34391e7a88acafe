// The phone's back button (Escape on the desktop): closes the top dialog; over a full-screen
// panel it asks whether to quit the game. A text tip on top closes by itself and is left alone.
// While a guide step shows, the guide holds it like any touch outside the highlighted control.
#pragma once

#include "engine/scene/Component.h"

class BackButton : public engine::Component {
public:
    // What one press does, on the window stack as it is.
    static void OnBack();

protected:
    void Update() override;
};
