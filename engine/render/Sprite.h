// A sprite: a rectangle of a texture placed in the world around a pivot, at a number of texture
// pixels per world unit, with an optional outline polygon (for colliders and hit shapes).
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace engine {

struct Sprite {
    std::shared_ptr<Texture> texture;
    // Pixels of the texture, x right and y down from the top-left corner.
    Rect rect;
    // Fraction of the rectangle, from its bottom-left corner; (0.5, 0.5) is the centre.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    // World units relative to the pivot, counter-clockwise; empty when the sprite has none.
    std::vector<Vec2> outline;

    // The whole texture when `rect` is empty.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    // Size in world units.
    Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // The rectangle in world units relative to the pivot (x, y is the lower-left corner).
    Rect bounds() const {
        const Vec2 s = size();
        return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    }
    // Alpha at (u, v) of the sprite's own rectangle (0..1, v up), sampled bilinearly.
    float SampleAlpha(float u, float v) const;
};

} // namespace engine
