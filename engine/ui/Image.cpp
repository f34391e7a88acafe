// Image geometry: simple, nine-sliced and filled (horizontal, vertical, radial); raw images.
#include "engine/ui/Image.h"

#include "engine/render/DrawList.h"
#include "engine/ui/RectTransform.h"

#include <SDL_render.h>
#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Turns a sprite or texture into textured geometry inside the object's rectangle. UvOf first finds
// the part of the texture a sprite covers; Image::Populate then fits the rectangle to the aspect
// if asked and branches by type into nine quads, a trimmed quad, a radial fan or one plain quad.
// Quads go through UiMesh::Quad, while the fan builds its own vertices and hands them to the draw
// list. Local space has y up and texture coordinates have v down, so vertical fractions are
// flipped on the way.
struct SpriteUv {
    SDL_Texture* texture = nullptr;
    Vec2 uv0{0, 0}; // top-left
    Vec2 uv1{1, 1}; // bottom-right
    Vec2 pixels{0, 0};
};

// Without a sprite or texture the defaults come back: null texture, full coordinate range and zero
// pixels, which switches off aspect fitting and slicing in Populate. An empty sprite rectangle
// means the whole texture. In a 256 x 256 texture, a rectangle at (64, 0) of 128 x 64 gives (0.25,
// 0) to (0.75, 0.25).
SpriteUv UvOf(const Sprite* sprite) {
    SpriteUv s;
    if (sprite == nullptr || !sprite->texture) {
        return s;
    }
    const float tw = static_cast<float>(sprite->texture->width());
    const float th = static_cast<float>(sprite->texture->height());
    Rect r = sprite->rect;
    if (r.width <= 0 || r.height <= 0) {
        r = {0, 0, tw, th};
    }
    s.texture = sprite->texture->sdl();
    s.uv0 = {r.x / tw, r.y / th};
    s.uv1 = {(r.x + r.width) / tw, (r.y + r.height) / th};
    s.pixels = {r.width, r.height};
    return s;
}

Vec2 Lerp(Vec2 a, Vec2 b, Vec2 f) {
    return {a.x + (b.x - a.x) * f.x, a.y + (b.y - a.y) * f.y};
}

} // namespace

void Image::Populate(UiMesh& mesh) {
    const Color c = FinalColor(mesh.alpha);
    Rect r = rectTransform().rect();
    const SpriteUv s = UvOf(sprite.get());
    // Shrinks the longer side and centres the result: a square sprite in 200 x 100 becomes 100 x
    // 100, moved 50 to the right. Sliced images keep the full rectangle, since their middle is
    // meant to stretch.
    if (preserveAspect && s.pixels.x > 0 && s.pixels.y > 0 && type != Type::Sliced) {
        const float aspect = s.pixels.x / s.pixels.y;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    if (type == Type::Sliced && s.texture != nullptr) {
        // Borders keep their pixel size (scaled down together when the image is too small).
        float l = border[0], b = border[1], rt = border[2], t = border[3];
        // With borders of 20 + 20 in a width of 30 the scale is 0.75: each takes 15 and the middle
        // column shrinks to nothing, which Quad skips.
        const float sx = (l + rt) > r.width ? r.width / (l + rt) : 1.0f;
        const float sy = (b + t) > r.height ? r.height / (b + t) : 1.0f;
        const float xs[4] = {r.x, r.x + l * sx, r.x + r.width - rt * sx, r.x + r.width};
        const float ys[4] = {r.y, r.y + b * sy, r.y + r.height - t * sy, r.y + r.height};
        // Fractions of the sprite, not of the texture; Lerp below maps them into the sprite's part
        // of it. They use the unscaled borders, so a squeezed border still shows all its art.
        const float us[4] = {0, l / s.pixels.x, 1 - rt / s.pixels.x, 1};
        const float vs[4] = {1, 1 - b / s.pixels.y, t / s.pixels.y, 0}; // v down, bottom first
        for (int iy = 0; iy < 3; ++iy) {
            for (int ix = 0; ix < 3; ++ix) {
                const Rect q{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]};
                // Rows run upward while v runs down, so a cell's top edge is at iy + 1.
                const Vec2 tl = Lerp(s.uv0, s.uv1, {us[ix], vs[iy + 1]});
                const Vec2 br = Lerp(s.uv0, s.uv1, {us[ix + 1], vs[iy]});
                mesh.Quad(s.texture, q, tl, br, c);
            }
        }
        return;
    }
    if (type == Type::Filled) {
        const float f = std::clamp(fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) {
            return;
        }
        if (fillMethod == FillMethod::Radial360) {
            PopulateRadial(mesh, r, c, s.texture, s.uv0, s.uv1);
            return;
        }
        // Rectangle and texture coordinates are cut by the same fraction, so the art is uncovered
        // rather than squeezed. At 0.25 from the right, a width of 200 leaves 50, shifted by 150,
        // and shows the last quarter of the sprite.
        Vec2 tl = s.uv0, br = s.uv1;
        if (fillMethod == FillMethod::Horizontal) {
            const float w = r.width * f;
            if (fillOrigin == 1) {
                r.x += r.width - w;
                tl.x = s.uv1.x - (s.uv1.x - s.uv0.x) * f;
            } else {
                br.x = s.uv0.x + (s.uv1.x - s.uv0.x) * f;
            }
            r.width = w;
        } else {
            const float h = r.height * f;
            // Origin 1 keeps the top part, so the lower texture edge moves up; other values keep
            // the bottom part and move the upper edge down.
            if (fillOrigin == 1) {
                r.y += r.height - h;
                br.y = s.uv0.y + (s.uv1.y - s.uv0.y) * f;
            } else {
                tl.y = s.uv1.y - (s.uv1.y - s.uv0.y) * f;
            }
            r.height = h;
        }
        mesh.Quad(s.texture, r, tl, br, c);
        return;
    }
    mesh.Quad(s.texture, r, s.uv0, s.uv1, c);
}

void Image::PopulateRadial(UiMesh& mesh, Rect r, Color c, SDL_Texture* tex, Vec2 uv0, Vec2 uv1) {
    // A fan from the centre: the arc starts at the origin side and runs clockwise (or not).
    constexpr int kSteps = 48;
    const float f = std::clamp(fillAmount, 0.0f, 1.0f);
    const float startAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f}; // bottom, right, top, left
    // Clamped because fillOrigin is a plain number used here as an index.
    const float a0 = startAngle[std::clamp(fillOrigin, 0, 3)] * 0.017453292f;
    // With y up, growing angles turn counterclockwise, hence the minus for clockwise.
    const float dir = fillClockwise ? -1.0f : 1.0f;
    // Segments scale with the fill: 0.25 uses 12 of the 48, each 7.5 degrees. The arrays are sized
    // for a full circle: the centre plus one more arc point than there are segments.
    const int steps = std::max(1, static_cast<int>(std::ceil(kSteps * f)));
    const Vec2 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    SDL_Vertex verts[kSteps + 2];
    int indices[kSteps * 3];
    const SDL_Color col = ToSdlColor(c);
    auto vertexAt = [&](Vec2 local) {
        // Project the direction onto the rectangle's edge so the fan covers the corners.
        const float fx = (local.x - r.x) / r.width;
        const float fy = (local.y - r.y) / r.height;
        // Vertices are taken to target space here, whereas Quad gives the draw list world
        // positions.
        const Vec2 p = mesh.list->worldToTarget().Apply(mesh.localToWorld.Apply(local));
        const Vec2 uv{uv0.x + (uv1.x - uv0.x) * fx, uv1.y + (uv0.y - uv1.y) * fy};
        return SDL_Vertex{{p.x, p.y}, col, {uv.x, uv.y}};
    };
    verts[0] = vertexAt(centre);
    for (int i = 0; i <= steps; ++i) {
        const float a =
            a0 + dir * (6.2831853f * f) * static_cast<float>(i) / static_cast<float>(steps);
        const float dx = std::cos(a), dy = std::sin(a);
        // Stretches the unit direction until its larger component is 1. At 45 degrees k is about
        // 1.414, which lands exactly on a corner.
        const float k = 1.0f / std::max(std::fabs(dx), std::fabs(dy));
        verts[i + 1] =
            vertexAt({centre.x + dx * k * r.width * 0.5f, centre.y + dy * k * r.height * 0.5f});
    }
    for (int i = 0; i < steps; ++i) {
        indices[i * 3] = 0;
        indices[i * 3 + 1] = i + 1;
        indices[i * 3 + 2] = i + 2;
    }
    if (c.a > 0.0f) {
        mesh.list->AddTriangles(tex, verts, steps + 2, indices, steps * 3);
    }
}

bool Image::HitLocal(Vec2 local) const {
    const Rect r = rectTransform().rect();
    if (!r.Contains(local)) {
        return false;
    }
    // A threshold of zero, the absence of a sprite, or both make the whole rectangle hit without
    // sampling. Otherwise the point becomes a fraction of the rectangle, and an alpha equal to the
    // threshold still counts as a hit.
    if (alphaHitTestMinimumThreshold <= 0.0f || !sprite) {
        return true;
    }
    const float u = (local.x - r.x) / r.width;
    const float v = (local.y - r.y) / r.height;
    return sprite->SampleAlpha(u, v) >= alphaHitTestMinimumThreshold;
}

void RawImage::Populate(UiMesh& mesh) {
    // Unlike Image, which still issues its quad without a texture, a raw image then draws nothing.
    if (!texture) {
        return;
    }
    const Rect r = rectTransform().rect();
    // uvRect has y up from the bottom; texture coordinates run down from the top.
    const Vec2 tl{uvRect.x, 1.0f - (uvRect.y + uvRect.height)};
    const Vec2 br{uvRect.x + uvRect.width, 1.0f - uvRect.y};
    mesh.Quad(texture->sdl(), r, tl, br, FinalColor(mesh.alpha));
}

} // namespace engine
