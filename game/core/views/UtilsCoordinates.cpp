// Interface and town-scene coordinate helpers.
#include "game/core/views/UtilsCoordinates.h"

#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/render/Physics2D.h"
#include "engine/render/PolygonCollider2D.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/core/views/UIRectPosition.h"

#include <cstdio>

namespace {

// The preview-relative viewport point of a canvas point.
engine::Vec2 PreviewViewport(engine::Vec2 canvasPoint, const UIRectPosition& preview) {
    // Offset from the lower-left corner over the size: with the preview at x -300 and 600 wide,
    // canvas x -150 gives 150 / 600 = 0.25.
    return {(canvasPoint.x - preview.x) / preview.width,
            (canvasPoint.y - preview.y) / preview.heigth};
}

// The edges count as inside. A preview of zero size makes the division yield infinity or NaN,
// which fails these comparisons and so counts as outside.
bool InView(engine::Vec2 viewport) {
    return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
}

void LogRay(const engine::Ray& ray) {
    // Leaves before the text is formatted, so a tap costs nothing here while logging is off.
    if (!engine::Log::IsEnabled()) {
        return;
    }
    char line[160];
    const int n =
        std::snprintf(line, sizeof line,
                      "ray origin (%.2f, %.2f, %.2f) direction "
                      "(%.2f, %.2f, %.2f)",
                      static_cast<double>(ray.origin.x), static_cast<double>(ray.origin.y),
                      static_cast<double>(ray.origin.z), static_cast<double>(ray.direction.x),
                      static_cast<double>(ray.direction.y), static_cast<double>(ray.direction.z));
    if (n > 0) {
        // snprintf returns the length the full text would have had, not what it stored; a longer
        // line is cut to the 159 characters that fit before the terminator.
        engine::Log::Info({line, static_cast<size_t>(n) < sizeof line ? static_cast<size_t>(n)
                                                                      : sizeof line - 1});
    }
}

} // namespace

bool UtilsCoordinates::ScreenPositionToUIposition(const engine::RectTransform& parent,
                                                  const engine::Camera* camera,
                                                  engine::Vec2 screenPos, engine::Vec2& uiPos) {
    return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, camera,
                                                                            screenPos, uiPos);
}

bool UtilsCoordinates::WorldPositionToUIposition(engine::Canvas& canvas,
                                                 const engine::Camera* camera,
                                                 engine::Vec3 worldPosition, engine::Vec2& uiPos) {
    if (camera == nullptr) {
        return false;
    }
    // Projection and mapping back must use the same camera, because the screen point is a pixel of
    // that camera's target. The world z is dropped.
    const engine::Vec2 screen =
        engine::RectTransformUtility::WorldToScreenPoint(camera, worldPosition.xy());
    return ScreenPositionToUIposition(canvas.rectTransform(), camera, screen, uiPos);
}

engine::Vec2
UtilsCoordinates::GetRenderTexturePositionByUIPositon(const UIRectPosition& ui,
                                                      const UIRectPosition& previewImage,
                                                      const engine::Camera& previewCamera) {
    // Only the marker's corner counts, not its size. There is no InView test, so a marker beside
    // the preview gives a scene point outside the camera's view.
    return previewCamera.ViewportToWorldPoint(PreviewViewport({ui.x, ui.y}, previewImage));
}

engine::Vec2 UtilsCoordinates::GetUIPositonByRenderTexturePosition(
    engine::Vec3 pos, const UIRectPosition& previewImage, const engine::Camera& previewCamera) {
    // The inverse of PreviewViewport: a viewport x of 0.25 on a preview at x -300, 600 wide, gives
    // -300 + 0.25 * 600 = -150.
    const engine::Vec2 v = previewCamera.WorldToViewportPoint(pos.xy());
    return {previewImage.x + v.x * previewImage.width, previewImage.y + v.y * previewImage.heigth};
}

// Takes the tap from screen to canvas, from canvas to preview viewport, and from there to a ray of
// the scene camera. Each step that fails ends the search with nullptr before physics is asked.
engine::GameObject* UtilsCoordinates::GetRenderTextureHit(
    engine::Canvas& canvas, engine::Vec3 mousePosition, UIRectPosition& previewImage,
    const engine::Camera& previewCamera, const engine::Camera* uiCamera, int layer, bool isStatic) {
    engine::Vec2 local;
    if (!ScreenPositionToUIposition(canvas.rectTransform(), uiCamera, mousePosition.xy(), local)) {
        return nullptr;
    }
    // Must come before the viewport is computed, which reads the corner. UpdatePos leaves the size
    // as it was when the marker woke.
    if (!isStatic) {
        previewImage.UpdatePos();
    }
    const engine::Vec2 viewport = PreviewViewport(local, previewImage);
    // A tap beside the preview is on some other part of the interface, not on the scene, even
    // where the scene goes on beyond the camera's view.
    if (!InView(viewport)) {
        return nullptr;
    }
    const engine::Ray ray = previewCamera.ViewportPointToRay(viewport);
    LogRay(ray);
    // The camera looks along z, so the ray's x and y make a point query at the origin.
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(
        ray.origin.xy(), ray.direction.xy(), kHitRayLength, static_cast<engine::LayerMask>(layer));
    // The collider is read only after the hit tests true.
    return hit ? &hit.collider->gameObject() : nullptr;
}

// Pointers are tried from id 0 upward and the first one touching decides alone: if pointer 0 is
// over the scene and pointer 1 over a button, the answer is false.
bool UtilsCoordinates::isTouchUI() {
    for (int id = 0; id < engine::Input::MaxPointers; ++id) {
        bool touching = engine::Input::IsPointerDown(id);
        for (const engine::PointerEvent& e : engine::Input::Events()) {
            // A lifted pointer is no longer down, so its Up event is looked for as well; without
            // it the frame in which a tap ends would count as untouched.
            touching = touching || (e.pointerId == id && e.phase == engine::PointerPhase::Up);
        }
        if (touching) {
            return engine::EventSystem::IsPointerOverUI(id);
        }
    }
    return false;
}
