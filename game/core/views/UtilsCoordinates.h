// Coordinate helpers of the interface and the town scene: screen points to rectangle-local
// points, world points to canvas points, the preview image of the town camera's render texture to
// scene points and back, the hit test of a tap through that preview, and whether the first touch
// is over the interface.
//
// These are the interface half of the game's helpers. They live apart from Utils (which game
// logic uses and which must not depend on the interface or drawing layers) in a class of their own
// in the views library; a class cannot be reopened, so they cannot be static members of Utils
// itself without pulling those layers into game logic.
//
// Points: a "screen" point is a pixel of the camera's target, x right and y down (what Input
// reports for the interface camera); canvas and rectangle points are local coordinates, y up; a
// viewport point runs from (0, 0) at the lower left to (1, 1) at the upper right of a camera's
// view.
#pragma once

#include "engine/base/Math.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
} // namespace engine

class UIRectPosition;

class UtilsCoordinates {
public:
    // Length of the ray cast into the scene by GetRenderTextureHit.
    static constexpr float kHitRayLength = 100.0f;

    // The screen point in the local coordinates of `parent` (relative to its pivot), seen
    // through `camera`; false (uiPos untouched) when it cannot be mapped: no camera, or a
    // degenerate transform.
    static bool ScreenPositionToUIposition(const engine::RectTransform& parent,
                                           const engine::Camera* camera, engine::Vec2 screenPos,
                                           engine::Vec2& uiPos);
    // The world point projected to the screen through `camera` (the camera that draws the
    // canvas), then mapped into the canvas's rectangle as above.
    static bool WorldPositionToUIposition(engine::Canvas& canvas, const engine::Camera* camera,
                                          engine::Vec3 worldPosition, engine::Vec2& uiPos);

    // The scene point that `previewCamera` shows under the lower-left corner of `ui`, a marker
    // over `previewImage` (both measured on the same canvas).
    static engine::Vec2 GetRenderTexturePositionByUIPositon(const UIRectPosition& ui,
                                                            const UIRectPosition& previewImage,
                                                            const engine::Camera& previewCamera);
    // The canvas point of `previewImage` that shows the scene point `pos`. Not clamped: a point
    // outside the camera's view maps outside the preview.
    static engine::Vec2 GetUIPositonByRenderTexturePosition(engine::Vec3 pos,
                                                            const UIRectPosition& previewImage,
                                                            const engine::Camera& previewCamera);

    // The scene object whose collider, on a layer of the mask `layer`, lies under the screen
    // point `mousePosition` (x and y; z is unused) as the preview shows the scene; nullptr when
    // nothing is hit, when the point cannot be mapped onto `canvas` through `uiCamera`, or when
    // it falls outside the preview. Unless `isStatic`, the preview's corner is measured again
    // first (it may have moved since it was created).
    static engine::GameObject*
    GetRenderTextureHit(engine::Canvas& canvas, engine::Vec3 mousePosition,
                        UIRectPosition& previewImage, const engine::Camera& previewCamera,
                        const engine::Camera* uiCamera, int layer, bool isStatic);

    // Whether the first touch (the lowest pointer that is down, or that lifted during this
    // frame) is over an interface element that takes ray casts. False when no pointer touches.
    static bool isTouchUI();
};
