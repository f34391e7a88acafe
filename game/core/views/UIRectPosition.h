// Marks an interface rectangle with its place on the root canvas: its size and its lower-left
// corner in the canvas's local coordinates (canvas units from the canvas's centre, y up). The
// town scene's preview image and the markers over it carry one, so that taps and scene points can
// be mapped between the preview and the scene (UtilsCoordinates).
//
// The corner is measured when the component wakes and again on UpdatePos; the size only when it
// wakes. Whatever the rectangle's pivot, x and y are its lower-left corner, never its pivot.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Canvas;
}

class UIRectPosition : public engine::Component {
public:
    float width = 0.0f;
    float heigth = 0.0f;
    // Lower-left corner in the local coordinates of `parent`.
    float x = 0.0f;
    float y = 0.0f;
    // The root canvas: the top-most canvas among the object and its ancestors.
    engine::Handle<engine::Canvas> parent;

    // Measures the corner again at the current world position. When the position cannot be
    // mapped (no canvas above, no camera drawing it) x and y keep their values.
    void UpdatePos();

protected:
    void Awake() override;
};
