// A picture stretched to another size with the bilinear rule of SDL 2.26's software scaler
// (SDL_SoftStretchLinear as it runs with SSE2): 7-bit fixed-point weights, the first and last
// output pixels padded with the edge texels, the vertical sums kept whole and the result cut
// with one shift. Any part of the output can be computed on its own (a pixel depends only on
// where it is), mirrored as SDL mirrors a scaled copy (stretched first, then flipped), so a draw
// clipped to part of the target stretches only what shows.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class LinearStretch {
public:
    // ARGB8888 pixels (any channel order: every byte is weighted alike); `pitch` in pixels.
    struct Source {
        const uint32_t* pixels;
        int pitch;
        int width;
        int height;
    };
    struct Output {
        uint32_t* pixels;
        int pitch;
    };

    // Plans the stretch of a srcWidth x srcHeight picture to dstWidth x dstHeight (all >= 1,
    // at most 65535 as SDL allows). Keeps its tables for the next plan of the same sizes.
    void Plan(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
    // Writes the output pixels of columns [x, x + w) and rows [y, y + h) of the stretched picture,
    // mirrored left to right and/or top to bottom first, to `out` (its top-left pixel is (x, y)).
    void Run(const Source& src, Output out, int x, int y, int w, int h, bool flipX,
             bool flipY) const;

    int dstWidth() const { return dstWidth_; }
    int dstHeight() const { return dstHeight_; }

private:
    // One output row or column: the two texels it mixes and the weight of the second (0..128).
    struct Tap {
        int first;
        int second;
        int weight;
    };
    static void Taps(int src, int dst, std::vector<Tap>& taps);

    int srcWidth_ = 0;
    int srcHeight_ = 0;
    int dstWidth_ = 0;
    int dstHeight_ = 0;
    std::vector<Tap> columns_;
    std::vector<Tap> rows_;
};

} // namespace engine
