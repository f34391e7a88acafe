// The root of an interface tree: a rectangle of the reference size (720 x 1280 canvas units)
// drawn by the interface camera, one canvas unit per canvas pixel. A root canvas draws its whole
// tree in hierarchy order (later siblings on top), applying canvas groups (alpha) and rectangle
// masks (clipping); canvases nested inside it draw as part of it.
//
// The interface camera is shared by every canvas: a persistent camera made with the first canvas,
// looking only at the interface layer (kUiLayer). Cameras of the game world should leave that
// layer out of their culling mask; a canvas ignores any camera but the interface camera.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/ListSlot.h"

#include <vector>

namespace engine {

class Camera;
class RectTransform;

constexpr int kUiLayer = 5;

class Canvas : public Drawable {
public:
    Vec2 referenceResolution{720.0f, 1280.0f};

    Canvas() = default;
    Canvas(const Canvas& other);
    ~Canvas() override;

    // True when no ancestor has a canvas.
    bool isRootCanvas() const;
    Canvas& rootCanvas();
    // The camera that draws this canvas and turns pointer positions into canvas points.
    Camera* worldCamera() const;
    RectTransform& rectTransform();

    void Draw(DrawList& list) override;

    // Every root-eligible canvas, in no particular order.
    static const std::vector<Canvas*>& All();
    // The shared interface camera, created when missing.
    static Camera& UiCamera();

protected:
    void Awake() override;

private:
    void OnCreatedCanvas();
    ListSlot canvasSlot_;
};

} // namespace engine

namespace engine {

class GameObject;
class Graphic;

// What a pointer at a screen point hits: the top-most graphic of the top-most canvas that takes
// ray casts there (raycastTarget on, inside every mask above it, no canvas group above it that
// lets pointers through, no ray-cast filter on its object that refuses the point).
struct UiHit {
    GameObject* object = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return object != nullptr; }
};
UiHit UiRaycast(Vec2 screenPoint);

// False when a canvas group above the object (up to one that ignores its parents) is not
// interactable.
bool UiGroupsAllowInteraction(const GameObject& object);

} // namespace engine
