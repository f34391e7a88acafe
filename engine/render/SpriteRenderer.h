// Draws a sprite at its object's transform, tinted, optionally mirrored, and optionally under
// the vertical reveal mask.
//
// The reveal mask shows only the lower part of the sprite: the visible fraction of its height,
// from the bottom, is clamp(maskEdge - maskOffset.y, 0, 1). With the default edge of 0.9 an
// offset of 0.8 shows the lowest tenth and an offset of -0.1 or less shows all of it. The mask
// is applied by cutting the quad and its texture coordinates (no blend mode needed), in the
// sprite's own space, so it follows the object's rotation.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

#include <memory>

namespace engine {

class SpriteRenderer : public Drawable {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;

    bool maskEnabled = false;
    Vec2 maskOffset{};
    float maskEdge = 0.9f;

    // Visible fraction of the height under the mask (1 when the mask is off).
    float VisibleFraction() const;
    // The drawn rectangle in the object's local space (the sprite's bounds; empty without one).
    Rect localBounds() const;

    void Draw(DrawList& list) override;
};

} // namespace engine
