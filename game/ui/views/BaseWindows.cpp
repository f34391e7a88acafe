// The window protocol's default steps.
#include "game/ui/views/BaseWindows.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

// Supplies the steps that show, hide, pause and resume a window, which subclasses extend by
// calling them first. Visibility is the object's active state and input is the canvas group's
// blocksRaycasts; pausing changes only the second. The group is looked up or added on first use,
// then kept in the handle.
void BaseWindows::SetTakesInput(bool on) {
    if (!canvasGroup) {
        canvasGroup = engine::Handle<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
        if (!canvasGroup) {
            canvasGroup = engine::Handle<engine::CanvasGroup>(
                &gameObject().AddComponent<engine::CanvasGroup>());
        }
    }
    canvasGroup->blocksRaycasts = on;
}

void BaseWindows::OnResume(std::string_view /*data*/) {
    SetTakesInput(true);
}

void BaseWindows::OnExit() {
    gameObject().SetActive(false);
    SetTakesInput(false);
}

void BaseWindows::OnPause() {
    SetTakesInput(false);
}

void BaseWindows::Register() {
    SetTakesInput(false);
    gameObject().SetActive(false);
}

void BaseWindows::OnEnter(int /*order*/, std::string_view /*data*/) {
    gameObject().SetActive(true);
    // A window opened again draws above the windows created after it.
    transform().SetAsLastSibling();
    SetTakesInput(true);
}

// A subclass with handles of its own overrides this, calls it, then remaps its own.
void BaseWindows::RemapReferences(const engine::CloneMap& map) {
    canvas = map.Remap(canvas);
    canvasGroup = map.Remap(canvasGroup);
}
