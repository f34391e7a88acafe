// The geometry of one camera's pass: vertices in target pixels, batched by texture in the order
// they were added, and submitted with one SDL_RenderGeometry call per batch. Buffers keep their
// capacity from frame to frame, so a steady scene draws without allocating.
#pragma once

#include "engine/base/Math.h"

#include <SDL_render.h>
#include <vector>

namespace engine {

class Renderer;

// A colour as the 8-bit vertex colour SDL draws with.
SDL_Color ToSdlColor(Color c);

class DrawList {
public:
    // Starts a pass with the camera's world-to-target-pixels matrix.
    void Begin(const Affine2D& worldToTarget);
    const Affine2D& worldToTarget() const { return worldToTarget_; }

    // A quad with corners in world space (any order around the quad: 0-1-2 and 0-2-3 are the
    // triangles) and their texture coordinates (0..1, v down as in the texture).
    void AddQuad(SDL_Texture* texture, const Vec2 (&world)[4], const Vec2 (&uv)[4],
                 SDL_Color color);
    // Triangles with vertices already in target pixels; indices relative to `vertices`.
    void AddTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount);

    void Flush(Renderer& renderer);
    int batchCount() const { return static_cast<int>(batches_.size()); }

private:
    struct Batch {
        SDL_Texture* texture;
        int firstVertex;
        int vertexCount;
        int firstIndex;
        int indexCount;
    };
    Batch& BatchFor(SDL_Texture* texture);

    Affine2D worldToTarget_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Batch> batches_;
};

} // namespace engine
