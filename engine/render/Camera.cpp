// Camera: the view matrices and the camera list.
#include "engine/render/Camera.h"

#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Raw pointers shared by all cameras: OnCreated joins this list and the destructor leaves it, both
// through the camera's own slot_.
std::vector<Camera*> g_cameras;
uint32_t g_serial = 0;

} // namespace

const std::vector<Camera*>& Camera::All() {
    return g_cameras;
}

void Camera::OnCreated() {
    slot_.Join(g_cameras, this, g_serial);
}

Camera::~Camera() {
    // The lambda gives Leave access to the private slot_ of whichever camera it asks about.
    slot_.Leave(g_cameras, [](Camera& o) -> ListSlot& { return o.slot_; });
}

Vec2 Camera::targetSize() const {
    if (targetTexture) {
        return {static_cast<float>(targetTexture->width()),
                static_cast<float>(targetTexture->height())};
    }
    return {static_cast<float>(Renderer::CanvasWidth), static_cast<float>(Renderer::CanvasHeight)};
}

Affine2D Camera::WorldToTargetMatrix() const {
    const Vec2 size = targetSize();
    // Pixels per world unit come from the height alone: on the canvas, size 6.4 gives 1280 / 12.8
    // = 100. orthographicSize must not be 0.
    const float ppu = size.y / (2.0f * orthographicSize);
    const Vec3 p = transform().position();
    // The camera's own rotation turns the view; its scale is ignored, as for any camera.
    const Affine2D view = Affine2D::Trs({p.x, p.y}, transform().rotation(), {1, 1}).Inverse();
    // The negative y scale flips world y (up) to pixel y (down); the offset puts the camera's
    // position at the target's centre, (360, 640) on the canvas.
    const Affine2D toPixels{ppu, 0, 0, -ppu, size.x * 0.5f, size.y * 0.5f};
    return toPixels * view;
}

Vec2 Camera::ViewportToWorldPoint(Vec2 viewport) const {
    const Vec2 size = targetSize();
    // Viewport y runs up and target y runs down, so (0, 0) becomes pixel (0, 1280) on the canvas.
    return TargetToWorldPoint({viewport.x * size.x, (1.0f - viewport.y) * size.y});
}

Vec2 Camera::WorldToViewportPoint(Vec2 world) const {
    const Vec2 size = targetSize();
    const Vec2 p = WorldToTargetPoint(world);
    return {p.x / size.x, 1.0f - p.y / size.y};
}

Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    const Vec2 p = ViewportToWorldPoint(viewport);
    return {{p.x, p.y, transform().position().z}, {0.0f, 0.0f, 1.0f}};
}

} // namespace engine
