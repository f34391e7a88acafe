// SpriteRenderer: the quad, its mirroring and the mask cut.
#include "engine/render/SpriteRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace engine {

// Turns a sprite into one textured quad: Draw cuts the sprite's bounds and texture rectangle by
// the visible fraction, mirrors the corners, moves them to world space and adds them to the draw
// list.
float SpriteRenderer::VisibleFraction() const {
    return maskEnabled ? std::clamp(maskEdge - maskOffset.y, 0.0f, 1.0f) : 1.0f;
}

// Ignores the mask and both flips, unlike the quad that Draw builds.
Rect SpriteRenderer::localBounds() const {
    return sprite ? sprite->bounds() : Rect{};
}

void SpriteRenderer::Draw(DrawList& list) {
    if (!sprite || !sprite->texture || color.a <= 0.0f) {
        return;
    }
    const float f = VisibleFraction();
    if (f <= 0.0f) {
        return;
    }
    const Rect b = sprite->bounds();
    const Texture& tex = *sprite->texture;
    const float tw = static_cast<float>(tex.width());
    const float th = static_cast<float>(tex.height());
    float u0 = sprite->rect.x / tw;
    float u1 = (sprite->rect.x + sprite->rect.width) / tw;
    const float vTop = sprite->rect.y / th;
    const float vBottom = (sprite->rect.y + sprite->rect.height) / th;
    // The mask keeps the bottom f of the height, in the sprite's own (unflipped) space.
    const float top = b.y + b.height * f;
    // Cut in the same proportion as the height, so the picture isn't squashed: vTop 0.2, vBottom
    // 0.6 and f 0.25 give 0.5.
    const float vCut = vBottom + (vTop - vBottom) * f;
    float x0 = b.x;
    float x1 = b.x + b.width;
    float y0 = b.y;
    float y1 = top;
    // Negating positions mirrors about the pivot, not the centre: x from -1 to 3 becomes 1 to -3.
    // Texture coordinates stay with their corners.
    if (flipX) {
        x0 = -x0;
        x1 = -x1;
    }
    if (flipY) {
        y0 = -y0;
        y1 = -y1;
    }
    const Affine2D m = transform().localToWorldMatrix();
    const Vec2 world[4] = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}),
                           m.Apply({x0, y1})};
    const Vec2 uv[4] = {{u0, vBottom}, {u1, vBottom}, {u1, vCut}, {u0, vCut}};
    list.AddQuad(tex.sdl(), world, uv, ToSdlColor(color));
}

} // namespace engine
