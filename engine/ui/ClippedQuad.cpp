// Polygon clipping of a quad against the mask rectangle (one pass per edge of the rectangle).
#include "engine/ui/ClippedQuad.h"

#include "engine/render/DrawList.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Adds a textured quad to a mesh's draw list, cut to the mesh's clip rectangle if it has one.
// Unclipped and fully inside quads take a shortcut, and quads wholly beyond one edge are dropped.
// The rest run through ClipAgainst once per edge, position and texture coordinate moving together,
// and the remaining polygon is sent as a triangle fan.
struct ClipVertex {
    Vec2 p;
    Vec2 uv;
};

// A convex quad cut by four half-planes has at most 8 corners.
constexpr int kMaxVertices = 8;

// Keeps the part of `in` where side(p) >= 0; side is linear, so the cut is exact.
template <class Side>
int ClipAgainst(const ClipVertex* in, int n, ClipVertex* out, Side side) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        const float sa = side(a.p);
        const float sb = side(b.p);
        if (sa >= 0.0f && m < kMaxVertices) {
            out[m++] = a;
        }
        // The edge from a to b crosses the border, so the crossing point is added. With sa = 3 and
        // sb = -1, t = 3 / 4, three quarters of the way to b. The signs differ here, so the
        // divisor is never zero.
        if ((sa >= 0.0f) != (sb >= 0.0f) && m < kMaxVertices) {
            const float t = sa / (sa - sb);
            out[m++] = {a.p + (b.p - a.p) * t, a.uv + (b.uv - a.uv) * t};
        }
    }
    return m;
}

} // namespace

void AddClippedQuad(UiMesh& mesh, SDL_Texture* texture, const Vec2 (&world)[4], const Vec2 (&uv)[4],
                    Color color) {
    if (color.a <= 0.0f) {
        return;
    }
    const SDL_Color c = ToSdlColor(color);
    if (!mesh.clipped) {
        mesh.list->AddQuad(texture, world, uv, c);
        return;
    }
    const Rect& r = mesh.clip;
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    bool allInside = true;
    bool left = true, right = true, below = true, above = true;
    for (const Vec2& p : world) {
        allInside = allInside && p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1;
        left = left && p.x < x0;
        right = right && p.x > x1;
        below = below && p.y < y0;
        above = above && p.y > y1;
    }
    // All four corners must lie beyond the same edge. A quad passing diagonally outside a corner
    // of the rectangle fails this test and is left to the cutting below.
    if (left || right || below || above) {
        return;
    }
    if (allInside) {
        mesh.list->AddQuad(texture, world, uv, c);
        return;
    }
    ClipVertex a[kMaxVertices], b[kMaxVertices];
    for (int i = 0; i < 4; ++i) {
        a[i] = {world[i], uv[i]};
    }
    int n = 4;
    // The two buffers swap roles on each pass, so after four passes the result is back in a, which
    // the code below reads.
    n = ClipAgainst(a, n, b, [x0](Vec2 p) { return p.x - x0; });
    n = ClipAgainst(b, n, a, [x1](Vec2 p) { return x1 - p.x; });
    n = ClipAgainst(a, n, b, [y0](Vec2 p) { return p.y - y0; });
    n = ClipAgainst(b, n, a, [y1](Vec2 p) { return y1 - p.y; });
    if (n < 3) {
        return;
    }
    const Affine2D& toTarget = mesh.list->worldToTarget();
    SDL_Vertex vertices[kMaxVertices];
    int indices[(kMaxVertices - 2) * 3];
    for (int i = 0; i < n; ++i) {
        const Vec2 t = toTarget.Apply(a[i].p);
        vertices[i].position = {t.x, t.y};
        vertices[i].color = c;
        vertices[i].tex_coord = {a[i].uv.x, a[i].uv.y};
    }
    int k = 0;
    // The polygon stays convex, so a fan from corner 0 covers it: n = 5 gives 3 triangles and 9
    // indices.
    for (int i = 1; i + 1 < n; ++i) {
        indices[k++] = 0;
        indices[k++] = i;
        indices[k++] = i + 1;
    }
    mesh.list->AddTriangles(texture, vertices, n, indices, k);
}

} // namespace engine
