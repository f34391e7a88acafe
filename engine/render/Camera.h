// An orthographic camera looking down the z axis. It draws the drawables on the layers of its
// mask into its target texture, or onto the canvas when it has none. Cameras with a target
// texture draw first (so what they draw can be shown by others), then by depth.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/ListSlot.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <memory>
#include <vector>

namespace engine {

// A half-line in world space; `direction` has unit length.
struct Ray {
    Vec3 origin;
    Vec3 direction;
};

class Camera : public Component {
public:
    // Half the visible height in world units. 6.4 shows the canvas at 100 pixels per unit.
    float orthographicSize = 6.4f;
    LayerMask cullingMask = AllLayers;
    bool clearColor = true;
    Color backgroundColor = Color::Black();
    int depth = 0;
    std::shared_ptr<Texture> targetTexture;

    ~Camera() override;

    // Pixels of the target: the texture's, or the canvas's 720 x 1280.
    Vec2 targetSize() const;
    float aspect() const {
        const Vec2 s = targetSize();
        return s.x / s.y;
    }
    // World size of the view.
    Vec2 viewSize() const { return {2.0f * orthographicSize * aspect(), 2.0f * orthographicSize}; }

    // World to target pixels (x right, y down from the top-left), and back.
    Affine2D WorldToTargetMatrix() const;
    Vec2 WorldToTargetPoint(Vec2 world) const { return WorldToTargetMatrix().Apply(world); }
    Vec2 TargetToWorldPoint(Vec2 pixel) const {
        return WorldToTargetMatrix().Inverse().Apply(pixel);
    }
    // Viewport points: (0, 0) bottom-left to (1, 1) top-right of the view.
    Vec2 ViewportToWorldPoint(Vec2 viewport) const;
    Vec2 WorldToViewportPoint(Vec2 world) const;
    // The ray through a viewport point: it starts at that point on the camera's own plane (the
    // camera's z) and runs along the view direction, +z (smaller z is nearer).
    Ray ViewportPointToRay(Vec2 viewport) const;

    // Every attached camera, in no particular order.
    static const std::vector<Camera*>& All();
    uint32_t creationSerial() const { return slot_.serial; }

private:
    void OnCreated() override;

    ListSlot slot_;
};

} // namespace engine
