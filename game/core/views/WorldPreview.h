// A raw image that shows a camera's render texture (the town on the spawn panel, the map on the
// battle panel) and forwards taps into the world: a tap on the image is mapped through the
// image's rectangle marker (UIRectPosition) into the camera's view and cast against the colliders
// on the layers of `hitMask` (UtilsCoordinates::GetRenderTextureHit).
//
// In a window template, on the object of the raw image (a UIRectPosition is added when missing):
//   {"name": "Preview", "components": [
//     {"type": "RectTransform", "sizeDelta": [720, 471]},
//     {"type": "RawImage"},
//     {"type": "WorldPreview", "hitMask": ["Boss"]}]}
// and in the view:
//   preview->onWorldTap.AddListener([](engine::GameObject* hit, engine::Vec2 world) { ... });
//
// Without a `camera` binding the preview shows the game scene's main camera (GameCamera::Main);
// the texture is put into the raw image each time the preview is enabled, or by Show.
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Camera;
class Canvas;
class RawImage;
} // namespace engine

class UIRectPosition;

class WorldPreview : public engine::Component, public engine::IPointerClickHandler {
public:
    // The camera shown; none: the main camera of the game scene.
    engine::Handle<engine::Camera> camera;
    // The layers a tap hits (template: a layer name or a list of names).
    engine::LayerMask hitMask = engine::AllLayers;
    // True when the preview never moves: its place is then not measured again before each tap.
    bool isStatic = false;
    // Every tap (click) on the preview: the collider's object under it on `hitMask` (nullptr when
    // none) and the world point under the tap.
    engine::UiEvent<engine::GameObject*, engine::Vec2> onWorldTap;

    WorldPreview() = default;
    // Copies start without listeners: a copy's taps are its own.
    WorldPreview(const WorldPreview& other)
        : Component(other), camera(other.camera), hitMask(other.hitMask), isStatic(other.isStatic) {
    }

    // The camera the preview shows: `camera`, or the main camera; nullptr when there is none.
    engine::Camera* shownCamera() const;
    // Shows that camera's render texture in the raw image and makes it the preview's camera.
    void Show(engine::Camera* shown);
    // The marker of the image's place on the root canvas (for the coordinate helpers).
    UIRectPosition* rect() const;

    // What a tap at `screenPoint` (a pixel of the interface camera's target, y down, as pointer
    // events report it) hits on the layers of `mask`; nullptr when nothing, or when the point
    // is beside the preview.
    engine::GameObject* HitAt(engine::Vec2 screenPoint, engine::LayerMask mask);
    // The world point the preview shows under `screenPoint`; false beside the preview or when
    // nothing can be mapped (no canvas, no camera).
    bool ScreenToWorld(engine::Vec2 screenPoint, engine::Vec2& world);
    // The root canvas point at which the preview shows world point `world` (not clamped); false
    // when nothing can be mapped.
    bool WorldToCanvas(engine::Vec3 world, engine::Vec2& canvasPoint) const;

    void OnPointerClick(engine::PointerEventData& data) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Canvas* rootCanvas() const;
    engine::Handle<UIRectPosition> rect_;
};
