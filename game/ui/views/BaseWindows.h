// The base of every window: a scene object with its own canvas group, created once from its
// template by the window manager and kept for the rest of the run. The manager calls, in the
// order of a window's life: Register (once, after creation), OnEnter, then OnPause/OnResume while
// windows open and close above it, and OnExit when it leaves the stack.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <string_view>

namespace engine {
class Canvas;
class CanvasGroup;
} // namespace engine

class BaseWindows : public engine::Component {
public:
    // The window's own canvas (a scene setting; the manager does not use it).
    engine::Handle<engine::Canvas> canvas;
    // Whether the window takes pointer input (blocksRaycasts). Found or added by Register when
    // the template sets none.
    engine::Handle<engine::CanvasGroup> canvasGroup;

    // Takes input again.
    virtual void OnResume(std::string_view data);
    // Deactivates the window's object and stops taking input.
    virtual void OnExit();
    // Stops taking input; the window stays visible.
    virtual void OnPause();
    // Deactivates the window's object. Subclasses subscribe their lasting handlers here.
    virtual void Register();
    // Activates the window's object, puts it above its siblings and takes input. `order` is the
    // number of windows below it on the stack.
    virtual void OnEnter(int order, std::string_view data);

    // The name of the window's class, compared with a window type's name when the same window
    // is asked for while on top.
    virtual std::string_view ClassName() const = 0;

protected:
    BaseWindows() = default;
    BaseWindows(const BaseWindows&) = default;
    void SetTakesInput(bool on);
    void RemapReferences(const engine::CloneMap& map) override;
};
