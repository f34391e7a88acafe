// An image whose touch area is the polygon collider on its object instead of its rectangle:
// taps outside the polygon fall through to whatever lies below.
#pragma once

#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {
class PolygonCollider2D;
}

class CustomImage : public engine::Image, public engine::RaycastFilter {
public:
    bool IsRaycastLocationValid(engine::Vec2 screenPoint,
                                const engine::Camera* eventCamera) override;

private:
    engine::Handle<engine::PolygonCollider2D> _polygon;
    bool lookedUp_ = false;
};
