// The bilinear stretch gives SDL's own scaler's pixels: whole pictures and parts of pictures, up
// and down, to and from one pixel, any part of the output on its own, and mirrored.
#include "engine/render/LinearStretch.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace engine;

namespace {

SDL_Surface* RandomPicture(int w, int h, std::mt19937& rng) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            row[x] = static_cast<uint32_t>(rng());
        }
    }
    return s;
}

// SDL's stretch of `part` of `src` to w x h.
std::vector<uint32_t> SdlStretch(SDL_Surface* src, SDL_Rect part, int w, int h) {
    SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Rect to{0, 0, w, h};
    EXPECT_EQ(SDL_SoftStretchLinear(src, &part, dst, &to), 0) << SDL_GetError();
    std::vector<uint32_t> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        std::memcpy(out.data() + static_cast<size_t>(y) * w,
                    static_cast<uint8_t*>(dst->pixels) + y * dst->pitch,
                    4 * static_cast<size_t>(w));
    }
    SDL_FreeSurface(dst);
    return out;
}

LinearStretch::Source SourceOf(SDL_Surface* s, SDL_Rect part) {
    const int pitch = s->pitch / 4;
    return {static_cast<const uint32_t*>(s->pixels) + part.y * pitch + part.x, pitch, part.w,
            part.h};
}

} // namespace

TEST(LinearStretch, MatchesSdlsScalerForManySizes) {
    std::mt19937 rng(7);
    struct Size {
        int sw, sh, dw, dh;
    };
    std::vector<Size> sizes = {{16, 16, 300, 180}, {16, 16, 7, 9},   {1, 1, 5, 5},
                               {1, 8, 9, 3},       {8, 1, 3, 9},     {2, 2, 1, 1},
                               {200, 120, 1, 1},   {64, 64, 65, 63}, {100, 37, 37, 100}};
    std::uniform_int_distribution<int> side(1, 140);
    for (int i = 0; i < 300; ++i) {
        sizes.push_back({side(rng), side(rng), side(rng), side(rng)});
    }
    LinearStretch stretch;
    for (const Size& s : sizes) {
        // A part of a larger picture, so the pitch and the offset are exercised too.
        SDL_Surface* src = RandomPicture(s.sw + 3, s.sh + 2, rng);
        const SDL_Rect part{2, 1, s.sw, s.sh};
        const std::vector<uint32_t> expected = SdlStretch(src, part, s.dw, s.dh);
        stretch.Plan(s.sw, s.sh, s.dw, s.dh);
        std::vector<uint32_t> got(expected.size(), 0xDEADBEEF);
        stretch.Run(SourceOf(src, part), {got.data(), s.dw}, 0, 0, s.dw, s.dh, false, false);
        EXPECT_EQ(got, expected) << s.sw << "x" << s.sh << " -> " << s.dw << "x" << s.dh;
        SDL_FreeSurface(src);
    }
}

TEST(LinearStretch, PartsOfTheOutputAndMirrorsMatchTheWhole) {
    std::mt19937 rng(11);
    SDL_Surface* src = RandomPicture(23, 17, rng);
    const SDL_Rect all{0, 0, 23, 17};
    const int dw = 61, dh = 40;
    const std::vector<uint32_t> whole = SdlStretch(src, all, dw, dh);
    LinearStretch stretch;
    stretch.Plan(23, 17, dw, dh);
    for (bool flipX : {false, true}) {
        for (bool flipY : {false, true}) {
            // Columns 5..49 and rows 3..30 only.
            const int x = 5, y = 3, w = 45, h = 28;
            std::vector<uint32_t> got(static_cast<size_t>(w) * h);
            stretch.Run(SourceOf(src, all), {got.data(), w}, x, y, w, h, flipX, flipY);
            for (int r = 0; r < h; ++r) {
                for (int c = 0; c < w; ++c) {
                    const int sx = flipX ? dw - 1 - (x + c) : x + c;
                    const int sy = flipY ? dh - 1 - (y + r) : y + r;
                    ASSERT_EQ(got[static_cast<size_t>(r) * w + c],
                              whole[static_cast<size_t>(sy) * dw + sx])
                        << "flip " << flipX << flipY << " at " << c << "," << r;
                }
            }
        }
    }
    SDL_FreeSurface(src);
}

TEST(LinearStretch, TheSameSizeIsACopy) {
    std::mt19937 rng(3);
    SDL_Surface* src = RandomPicture(19, 13, rng);
    LinearStretch stretch;
    stretch.Plan(19, 13, 19, 13);
    std::vector<uint32_t> got(19 * 13);
    stretch.Run(SourceOf(src, {0, 0, 19, 13}), {got.data(), 19}, 0, 0, 19, 13, false, false);
    for (int y = 0; y < 13; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(src->pixels) + y * src->pitch);
        for (int x = 0; x < 19; ++x) {
            ASSERT_EQ(got[static_cast<size_t>(y) * 19 + x], row[x]);
        }
    }
    SDL_FreeSurface(src);
}
