// DrawList: batching and submission.
#include "engine/render/DrawList.h"

#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace engine {

SDL_Color ToSdlColor(Color c) {
    auto byte = [](float v) {
        return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void DrawList::Begin(const Affine2D& worldToTarget) {
    worldToTarget_ = worldToTarget;
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

DrawList::Batch& DrawList::BatchFor(SDL_Texture* texture) {
    if (batches_.empty() || batches_.back().texture != texture) {
        batches_.push_back(
            {texture, static_cast<int>(vertices_.size()), 0, static_cast<int>(indices_.size()), 0});
    }
    return batches_.back();
}

void DrawList::AddQuad(SDL_Texture* texture, const Vec2 (&world)[4], const Vec2 (&uv)[4],
                       SDL_Color color) {
    Batch& b = BatchFor(texture);
    const int base = b.vertexCount;
    for (int i = 0; i < 4; ++i) {
        // Whole pixels: an upright quad then keeps its exact size and SDL's software renderer
        // copies it 1:1 rather than through its much slower scaling blit.
        const Vec2 p = worldToTarget_.Apply(world[i]);
        vertices_.push_back(
            {{std::floor(p.x + 0.5f), std::floor(p.y + 0.5f)}, color, {uv[i].x, uv[i].y}});
    }
    // Split along the diagonal from the top-left corner (smallest x + y in target pixels): SDL's
    // software renderer then recognises an upright quad as a rectangle and blits it instead of
    // rasterising two triangles (more than ten times faster).
    int topLeft = 0;
    float best = 3.4e38f;
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& p = vertices_[vertices_.size() - 4 + static_cast<size_t>(i)].position;
        if (p.x + p.y < best) {
            best = p.x + p.y;
            topLeft = i;
        }
    }
    const int a = topLeft & 1; // 0: diagonal 0-2, 1: diagonal 1-3
    const int order[6] = {a, a + 1, a + 2, a, a + 2, (a + 3) & 3};
    for (int i : order) {
        indices_.push_back(base + i);
    }
    b.vertexCount += 4;
    b.indexCount += 6;
}

void DrawList::AddTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                            const int* indices, int indexCount) {
    Batch& b = BatchFor(texture);
    const int base = b.vertexCount;
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (int i = 0; i < indexCount; ++i) {
        indices_.push_back(base + indices[i]);
    }
    b.vertexCount += vertexCount;
    b.indexCount += indexCount;
}

void DrawList::Flush(Renderer& renderer) {
    for (const Batch& b : batches_) {
        renderer.DrawGeometry(b.texture,
                              std::span<const SDL_Vertex>(vertices_.data() + b.firstVertex,
                                                          static_cast<size_t>(b.vertexCount)),
                              std::span<const int>(indices_.data() + b.firstIndex,
                                                   static_cast<size_t>(b.indexCount)));
    }
    vertices_.clear();
    indices_.clear();
    batches_.clear();
}

} // namespace engine
