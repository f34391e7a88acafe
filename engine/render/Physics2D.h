// 2D ray casts against polygon colliders, filtered by layer mask. A ray that starts inside a
// collider hits it at its origin (distance 0). A ray with a zero direction is a point query:
// it hits the colliders that contain its origin (this is how a tap through an orthographic
// camera, which looks along z, is cast).
#pragma once

#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"

namespace engine {

class PolygonCollider2D;

struct RaycastHit2D {
    PolygonCollider2D* collider = nullptr;
    Vec2 point{};
    float distance = 0.0f;
    // Unit normal of the edge that was hit, facing the ray; zero for hits at the origin.
    Vec2 normal{};

    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    // The nearest hit within `distance` along `direction` (normalised here), or no hit. Ties
    // go to the collider created first.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e30f,
                                LayerMask layerMask = AllLayers);
    // The first collider (in creation order) containing the point.
    static PolygonCollider2D* OverlapPoint(Vec2 point, LayerMask layerMask = AllLayers);
};

} // namespace engine
