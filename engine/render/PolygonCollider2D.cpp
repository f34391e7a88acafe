// PolygonCollider2D: shape, world corners and containment; Physics2D: the casts.
#include "engine/render/PolygonCollider2D.h"

#include "engine/render/Physics2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace engine {
namespace {

// Colliders join a global list when created and leave it when destroyed, and point and ray queries
// walk that list. Each query computes world corners afresh, so it follows the current transforms.
// Leaving swaps the last collider into the gap, so list order is not creation order and ties are
// settled by serial. All queries share one scratch vector, so they must not run at the same time
// on several threads.
std::vector<PolygonCollider2D*> g_colliders;
uint32_t g_serial = 0;
std::vector<Vec2> g_scratch; // world corners during a query; reused, no per-query allocation

bool Contains(const std::vector<Vec2>& poly, Vec2 p) {
    // Even-odd rule: works for concave polygons and either winding.
    bool inside = false;
    const size_t n = poly.size();
    // j trails i and starts at the last corner, so the closing edge is tested too.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 a = poly[i];
        const Vec2 b = poly[j];
        // Treating a corner level with p as not above counts a shared corner once, and it rules
        // out horizontal edges before the division. For a square from 0 to 2 and p at (1, 1), only
        // the right edge lies beyond p: one flip, so inside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return n >= 3 && inside;
}

bool Usable(const PolygonCollider2D* c, LayerMask mask) {
    // The mask has one bit per layer: layer 3 is tested with the value 8.
    return c->isActiveAndEnabled() && c->points.size() >= 3 &&
           (mask & (1u << c->gameObject().layer()));
}

} // namespace

void PolygonCollider2D::OnCreated() {
    slot_.Join(g_colliders, this, g_serial);
}

PolygonCollider2D::~PolygonCollider2D() {
    // The callback lets Leave correct the index of the collider that moves into this one's place.
    slot_.Leave(g_colliders, [](PolygonCollider2D& o) -> ListSlot& { return o.slot_; });
}

const std::vector<PolygonCollider2D*>& PolygonCollider2D::All() {
    return g_colliders;
}

void PolygonCollider2D::SetBox(Vec2 size, Vec2 center) {
    const Vec2 h = size * 0.5f;
    points = {center + Vec2{-h.x, -h.y}, center + Vec2{h.x, -h.y}, center + Vec2{h.x, h.y},
              center + Vec2{-h.x, h.y}};
}

void PolygonCollider2D::SetFromSprite(const Sprite& sprite) {
    if (sprite.outline.size() >= 3) {
        points = sprite.outline;
        return;
    }
    const Rect b = sprite.bounds();
    // Bounds start at a corner but SetBox wants the centre: x -1 and width 4 give centre 1.
    SetBox({b.width, b.height}, {b.x + b.width * 0.5f, b.y + b.height * 0.5f});
}

void PolygonCollider2D::WorldPoints(std::vector<Vec2>& out) const {
    out.clear();
    const Affine2D m = transform().localToWorldMatrix();
    for (const Vec2& p : points) {
        // The offset is added before the matrix, so it turns and scales with the object.
        out.push_back(m.Apply(p + offset));
    }
}

bool PolygonCollider2D::OverlapPoint(Vec2 world) const {
    WorldPoints(g_scratch);
    return Contains(g_scratch, world);
}

PolygonCollider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask layerMask) {
    PolygonCollider2D* best = nullptr;
    for (PolygonCollider2D* c : g_colliders) {
        if (Usable(c, layerMask) && c->OverlapPoint(point) &&
            (!best || c->creationSerial() < best->creationSerial())) {
            best = c;
        }
    }
    return best;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask layerMask) {
    const float len = direction.Length();
    if (len == 0.0f) {
        PolygonCollider2D* c = OverlapPoint(origin, layerMask);
        return c ? RaycastHit2D{c, origin, 0.0f, {}} : RaycastHit2D{};
    }
    // With a unit direction, t below is a world distance and can be compared with the limit.
    const Vec2 d = direction / len;
    RaycastHit2D best;
    float bestT = distance;
    auto better = [&](float t, PolygonCollider2D* c) {
        // Testing for no hit first keeps best.collider from being read while null, and accepts a
        // first hit exactly at the limit.
        return !best || t < bestT ||
               (t == bestT && c->creationSerial() < best.collider->creationSerial());
    };
    for (PolygonCollider2D* c : g_colliders) {
        if (!Usable(c, layerMask)) {
            continue;
        }
        c->WorldPoints(g_scratch);
        if (Contains(g_scratch, origin)) {
            if (better(0.0f, c)) {
                best = {c, origin, 0.0f, {}};
                bestT = 0.0f;
            }
            continue;
        }
        const size_t n = g_scratch.size();
        for (size_t i = 0; i < n; ++i) {
            const Vec2 a = g_scratch[i];
            const Vec2 b = g_scratch[(i + 1) % n];
            const Vec2 e = b - a;
            const float denom = Cross(d, e);
            if (denom == 0.0f) {
                continue; // parallel edge: the ray meets it only along its length, via others
            }
            const Vec2 ao = a - origin;
            // Solves origin + d * t = a + e * s. From (0, 0) along (1, 0), the edge (2, -1) to (2,
            // 1) gives denom 2, t = 2 and s = 0.5, a hit at its middle.
            const float t = Cross(ao, e) / denom; // along the ray
            const float s = Cross(ao, d) / denom; // along the edge
            if (t < 0.0f || t > distance || s < 0.0f || s > 1.0f) {
                continue;
            }
            if (better(t, c)) {
                Vec2 normal{e.y, -e.x};
                // The length is not zero here, since an edge without length has denom 0 and was
                // skipped.
                normal = normal / normal.Length();
                // Either winding is allowed, so the perpendicular may point along the ray; in the
                // example (1, 0) is turned to (-1, 0).
                if (Dot(normal, d) > 0.0f) {
                    normal = -normal;
                }
                best = {c, origin + d * t, t, normal};
                bestT = t;
            }
        }
    }
    return best;
}

} // namespace engine
