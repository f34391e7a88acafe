// The blended fill gives SDL's own blended rectangle fill's pixels, alpha included.
#include "engine/render/BlendFill.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using namespace engine;

TEST(BlendFill, MatchesSdlsBlendedFill) {
    std::mt19937 rng(5);
    const int w = 37, h = 9; // rows of a length that leaves pixels past the last group of four
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(sdl, nullptr);
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Color> colours = {{0, 0, 0, 0},   {255, 255, 255, 1}, {255, 255, 255, 254},
                                      {0, 0, 0, 128}, {255, 0, 128, 77},  {12, 200, 99, 255}};
    for (int i = 0; i < 200; ++i) {
        const uint32_t v = static_cast<uint32_t>(rng());
        colours.push_back({static_cast<Uint8>(v), static_cast<Uint8>(v >> 8),
                           static_cast<Uint8>(v >> 16), static_cast<Uint8>(v >> 24)});
    }
    std::vector<uint32_t> mine(static_cast<size_t>(w) * h);
    for (const SDL_Color& c : colours) {
        auto* px = static_cast<uint32_t*>(surface->pixels);
        const int pitch = surface->pitch / 4;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                px[y * pitch + x] = static_cast<uint32_t>(rng());
                mine[static_cast<size_t>(y) * w + x] = px[y * pitch + x];
            }
        }
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        const SDL_Rect all{0, 0, w, h};
        SDL_RenderFillRect(sdl, &all);
        SDL_RenderFlush(sdl);
        BlendFill(mine.data(), w, w, h, c.r, c.g, c.b, c.a);
        for (int y = 0; y < h; ++y) {
            ASSERT_EQ(std::memcmp(mine.data() + static_cast<size_t>(y) * w, px + y * pitch, 4 * w),
                      0)
                << "colour " << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a)
                << " row " << y;
        }
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
