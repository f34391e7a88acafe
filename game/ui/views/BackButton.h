// The phone's back button (Escape on the desktop): closes the top dialog; over a full-screen
// panel it asks whether to quit the game. A text tip on top closes by itself and is left alone.
// While a guide step shows, the guide holds it like any touch outside the highlighted control.
// A view inside the top window may take the press first (a room of the town leaves to the town,
// as its own back control does): it registers a handler that answers whether it used the press.
#pragma once

#include "engine/scene/Component.h"

#include <functional>

class BackButton : public engine::Component {
public:
    // Answers true when it used the press; false lets the window have it.
    using Handler = std::function<bool()>;

    // What one press does, on the window stack as it is.
    static void OnBack();

    // Offers the press to `view`'s handler before the window does, whenever `view` is active and
    // enabled inside the top window. One handler per view: adding again replaces it. The
    // handler goes when RemoveHandler is called or `view` is destroyed. The handler added last
    // is asked first.
    static void AddHandler(engine::Component& view, Handler handler);
    static void RemoveHandler(const engine::Component& view);

protected:
    void Update() override;
};
