// Textured triangles drawn on the processor by the rule of SDL's software renderer, so that the
// pixels come out as SDL's own: corners in whole pixels with one bit of sub-pixel precision, pixel
// centres tested against the three edges with the top-left fill rule, the nearest texel found by
// the same integer interpolation and blended with the same integer arithmetic. SDL does that with
// two 64-bit divisions and a generic pixel unpacking per pixel; here each row's span is solved
// once and the texel coordinates are stepped, which is several times faster.
#pragma once

#include <SDL_pixels.h>
#include <SDL_rect.h>
#include <cstdint>

namespace engine {

class TriangleRaster {
public:
    // 32-bit pixels in SDL's ARGB8888 layout; `pitch` counts pixels from one row to the next.
    struct Image {
        uint32_t* pixels = nullptr;
        int pitch = 0;
        int width = 0;
        int height = 0;
    };
    // A corner as SDL's software renderer queues it: target position truncated to whole pixels,
    // texel truncated from the texture coordinate times the texture's size.
    struct Corner {
        int x = 0;
        int y = 0;
        int u = 0;
        int v = 0;
    };
    enum class Blend : uint8_t { None, Blend };
    enum class Kind : uint8_t {
        Empty,       // SDL draws nothing (a flat triangle)
        Ready,       // Draw reproduces SDL
        Unsupported, // outside what this reproduces (SDL must draw it)
    };

    // One triangle set up for drawing from a texture of `textureWidth` x `textureHeight` texels.
    // Unsupported: corners so far out that SDL's 32-bit arithmetic would overflow, or texels
    // SDL would read outside the texture.
    TriangleRaster(const Corner (&corners)[3], SDL_Color color, Blend blend, int textureWidth,
                   int textureHeight);

    Kind kind() const { return kind_; }
    // The target pixels the triangle can touch (before clipping).
    const SDL_Rect& bounds() const { return bounds_; }

    // Draws into `target`, whose pixel (0, 0) is target pixel `origin`, only inside `clip` (target
    // pixels, within the image). Does nothing unless Ready. `source` is the texture's pixels.
    void Draw(const Image& source, Image& target, SDL_Point origin, const SDL_Rect& clip) const;

    // The corners SDL's software renderer derives from a vertex (its position, no render scale,
    // no viewport offset) for a texture of that size.
    static Corner FromVertex(float x, float y, float u, float v, int textureWidth,
                             int textureHeight);

private:
    struct Edge {
        int64_t atOrigin = 0; // the edge function at the centre of pixel (0, 0)
        int64_t stepX = 0;    // per pixel to the right
        int64_t stepY = 0;    // per pixel down
        int64_t least = 0;    // a pixel is inside where the function is at least this (0 or 1)
    };

    Kind kind_ = Kind::Empty;
    SDL_Rect bounds_{0, 0, 0, 0};
    Edge edges_[3];
    int64_t area_ = 0;
    // Texel coordinates times the area, at pixel (0, 0) and their steps.
    int64_t uAtOrigin_ = 0, uStepX_ = 0, uStepY_ = 0;
    int64_t vAtOrigin_ = 0, vStepX_ = 0, vStepY_ = 0;
    SDL_Color color_{255, 255, 255, 255};
    Blend blend_ = Blend::Blend;
};

} // namespace engine
