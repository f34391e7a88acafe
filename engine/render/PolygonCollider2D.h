// A polygon that 2D ray casts can hit, in its object's local space (it follows the transform).
// Points go around the polygon in either direction; the polygon may be concave.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/ListSlot.h"
#include "engine/scene/Component.h"

#include <vector>

namespace engine {

struct Sprite;

class PolygonCollider2D : public Component {
public:
    std::vector<Vec2> points;
    Vec2 offset{};

    ~PolygonCollider2D() override;

    // A rectangle of `size` centred on `center` (local units).
    void SetBox(Vec2 size, Vec2 center = {});
    // The sprite's outline when it has one, else its bounds rectangle.
    void SetFromSprite(const Sprite& sprite);

    // The polygon's corners in world space, into `out` (cleared first).
    void WorldPoints(std::vector<Vec2>& out) const;
    bool OverlapPoint(Vec2 world) const;

    static const std::vector<PolygonCollider2D*>& All();
    uint32_t creationSerial() const { return slot_.serial; }

private:
    void OnCreated() override;
    ListSlot slot_;
};

} // namespace engine
