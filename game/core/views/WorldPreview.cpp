// The world preview: a camera's render texture in a raw image, and taps into the world.
#include "game/core/views/WorldPreview.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/views/GameCamera.h"
#include "game/core/views/UIRectPosition.h"
#include "game/core/views/UtilsCoordinates.h"

// Shows a scene camera's render texture in a raw image and turns taps on it into scene points and
// objects. Waking secures a rectangle marker on the same object, which supplies both the preview's
// place and the root canvas. Enabling picks the camera, the one set or else the main game camera,
// and puts its texture into the image. A click is first mapped to a scene point, then tested for a
// collider, and listeners get both.
void WorldPreview::Awake() {
    UIRectPosition* marker = GetComponent<UIRectPosition>();
    if (marker == nullptr) {
        marker = &gameObject().AddComponent<UIRectPosition>();
    }
    rect_ = engine::Handle<UIRectPosition>(marker);
}

void WorldPreview::OnEnable() {
    Show(shownCamera());
}

engine::Camera* WorldPreview::shownCamera() const {
    if (engine::Camera* c = camera.Get()) {
        return c;
    }
    GameCamera* main = GameCamera::Main();
    return main ? main->cam : nullptr;
}

void WorldPreview::Show(engine::Camera* shown) {
    // Kept so that later taps and conversions go through the same camera as the picture.
    camera = engine::Handle<engine::Camera>(shown);
    if (auto* raw = GetComponent<engine::RawImage>()) {
        // The texture is taken at this moment; a targetTexture assigned to the camera later
        // appears only after another Show or enable.
        raw->texture = shown ? shown->targetTexture : nullptr;
    }
}

UIRectPosition* WorldPreview::rect() const {
    return rect_.Get();
}

engine::Canvas* WorldPreview::rootCanvas() const {
    UIRectPosition* marker = rect_.Get();
    return marker ? marker->parent.Get() : nullptr;
}

engine::GameObject* WorldPreview::HitAt(engine::Vec2 screenPoint, engine::LayerMask mask) {
    engine::Canvas* canvas = rootCanvas();
    engine::Camera* shown = shownCamera();
    // A canvas can only come from a living marker, so this check also covers the dereference of
    // rect_ below.
    if (canvas == nullptr || shown == nullptr) {
        return nullptr;
    }
    return UtilsCoordinates::GetRenderTextureHit(*canvas, {screenPoint.x, screenPoint.y, 0.0f},
                                                 *rect_.Get(), *shown, canvas->worldCamera(),
                                                 static_cast<int>(mask), isStatic);
}

bool WorldPreview::ScreenToWorld(engine::Vec2 screenPoint, engine::Vec2& world) {
    engine::Canvas* canvas = rootCanvas();
    engine::Camera* shown = shownCamera();
    UIRectPosition* marker = rect_.Get();
    engine::Vec2 local;
    // The canvas test must stay first, as it proves the marker exists before its size is read. The
    // size must be positive because it divides below.
    if (canvas == nullptr || shown == nullptr || marker->width <= 0.0f || marker->heigth <= 0.0f ||
        !UtilsCoordinates::ScreenPositionToUIposition(canvas->rectTransform(),
                                                      canvas->worldCamera(), screenPoint, local)) {
        return false;
    }
    if (!isStatic) {
        marker->UpdatePos();
    }
    const engine::Vec2 viewport{(local.x - marker->x) / marker->width,
                                (local.y - marker->y) / marker->heigth};
    if (viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f) {
        return false;
    }
    world = shown->ViewportToWorldPoint(viewport);
    return true;
}

// Uses the corner as last measured, without UpdatePos, and does not reject points outside the
// view.
bool WorldPreview::WorldToCanvas(engine::Vec3 world, engine::Vec2& canvasPoint) const {
    engine::Camera* shown = shownCamera();
    UIRectPosition* marker = rect_.Get();
    if (shown == nullptr || marker == nullptr) {
        return false;
    }
    canvasPoint = UtilsCoordinates::GetUIPositonByRenderTexturePosition(world, *marker, *shown);
    return true;
}

void WorldPreview::OnPointerClick(engine::PointerEventData& data) {
    engine::Vec2 world;
    if (!ScreenToWorld(data.position, world)) {
        return;
    }
    // The object is null when the tap meets no collider in hitMask; listeners are still called,
    // with the scene point.
    onWorldTap.Invoke(HitAt(data.position, hitMask), world);
}
