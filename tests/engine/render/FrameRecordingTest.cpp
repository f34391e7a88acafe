// The recorded frame: drawn pixels match bare SDL drawing the same triangles (fills, copies at
// their size and at other sizes, hidden draws, shapes that are no rectangle), an unchanged frame
// is not drawn again yet still read back whole, and a change of a texture's pixels, a render
// texture drawn into or a texture freed and made again is always drawn.
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::shared_ptr<Texture> Svg(const std::string& body, int w, int h) {
    const std::string text =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">" + body + "</svg>";
    return Texture::LoadMemory({reinterpret_cast<const uint8_t*>(text.data()), text.size()}, w, h);
}

struct Quad {
    SDL_Texture* texture;
    SDL_FRect rect;
    SDL_Color color;
    SDL_FRect uv{0, 0, 1, 1};
    bool rotated = false; // a diamond instead of an upright rectangle
};

// DrawList's layout: corners top-left, top-right, bottom-right, bottom-left; 0-1-2 and 0-2-3.
void Append(const Quad& q, std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
    const int base = static_cast<int>(v.size());
    const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.w, y1 = q.rect.y + q.rect.h;
    const float u0 = q.uv.x, v0 = q.uv.y, u1 = q.uv.x + q.uv.w, v1 = q.uv.y + q.uv.h;
    if (q.rotated) {
        const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        v.push_back({{cx, y0}, q.color, {u0, v0}});
        v.push_back({{x1, cy}, q.color, {u1, v0}});
        v.push_back({{cx, y1}, q.color, {u1, v1}});
        v.push_back({{x0, cy}, q.color, {u0, v1}});
    } else {
        v.push_back({{x0, y0}, q.color, {u0, v0}});
        v.push_back({{x1, y0}, q.color, {u1, v0}});
        v.push_back({{x1, y1}, q.color, {u1, v1}});
        v.push_back({{x0, y1}, q.color, {u0, v1}});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) {
        idx.push_back(base + i);
    }
}

class FrameRecording : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer::CreateHeadless();
        ASSERT_NE(renderer, nullptr);
        // Rounded, half-transparent edges and an opaque middle: a picture that blends.
        art = Svg("<rect x=\"1\" y=\"1\" width=\"8\" height=\"8\" rx=\"3\" fill=\"#e04020\"/>"
                  "<rect x=\"3\" y=\"3\" width=\"4\" height=\"4\" fill=\"#2060e0\" "
                  "fill-opacity=\"0.5\"/>",
                  16, 16);
        opaque = Svg("<rect width=\"10\" height=\"10\" fill=\"#30a050\"/>"
                     "<circle cx=\"5\" cy=\"5\" r=\"3\" fill=\"#f0f0f0\"/>",
                     20, 20);
        ASSERT_NE(art, nullptr);
        ASSERT_NE(opaque, nullptr);
    }
    void TearDown() override {
        art.reset();
        opaque.reset();
        renderer.reset();
    }

    // One frame through the recording renderer; the canvas read back.
    std::vector<uint8_t> Engine(const std::vector<std::vector<Quad>>& batches) {
        renderer->BeginFrame(Color::Hex(0x406080FF));
        for (const auto& batch : batches) {
            std::vector<SDL_Vertex> v;
            std::vector<int> idx;
            for (const Quad& q : batch) {
                Append(q, v, idx);
            }
            renderer->DrawGeometry(batch.front().texture, v, idx);
        }
        renderer->Present();
        return Read();
    }
    // The same triangles straight through SDL, as the engine drew them before.
    std::vector<uint8_t> Bare(const std::vector<std::vector<Quad>>& batches) {
        SDL_Renderer* r = renderer->sdl();
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 0x40, 0x60, 0x80, 0xFF);
        SDL_RenderClear(r);
        for (const auto& batch : batches) {
            std::vector<SDL_Vertex> v;
            std::vector<int> idx;
            for (const Quad& q : batch) {
                Append(q, v, idx);
            }
            SDL_RenderGeometry(r, batch.front().texture, v.data(), static_cast<int>(v.size()),
                               idx.data(), static_cast<int>(idx.size()));
        }
        std::vector<uint8_t> out = Read();
        renderer->Invalidate(); // the canvas no longer holds what the renderer drew
        return out;
    }
    std::vector<uint8_t> Read() {
        SDL_Surface* s = renderer->ReadCanvas();
        EXPECT_NE(s, nullptr);
        std::vector<uint8_t> out(static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h));
        std::memcpy(out.data(), s->pixels, out.size());
        // The canvas's alpha is never shown (screenshots drop it): compare colours only.
        for (size_t i = 3; i < out.size(); i += 4) {
            out[i] = 255;
        }
        SDL_FreeSurface(s);
        return out;
    }

    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<Texture> art;
    std::shared_ptr<Texture> opaque;
};

TEST_F(FrameRecording, PixelsMatchBareSdlForEveryKindOfQuad) {
    SDL_Texture* a = art->sdl();
    SDL_Texture* o = opaque->sdl();
    const SDL_Color white{255, 255, 255, 255};
    const SDL_Color tint{200, 255, 120, 160};
    struct Case {
        const char* what;
        std::vector<std::vector<Quad>> batches;
    };
    const std::vector<Case> cases = {
        {"opaque and translucent fills",
         {{{nullptr, {0, 0, 720, 1280}, {250, 240, 230, 255}},
           {nullptr, {100, 100, 300, 200}, {20, 30, 200, 120}},
           {nullptr, {50, 400, 600, 300}, {90, 200, 90, 255}}}}},
        {"pictures at their own size, tinted",
         {{{a, {10, 10, 16, 16}, white}, {a, {40, 10, 16, 16}, tint}},
          {{o, {100, 10, 20, 20}, white}}}},
        {"pictures stretched and shrunk, part of a picture, off the edge",
         {{{a, {10, 100, 300, 180}, white},
           {a, {400, 100, 7, 9}, tint},
           {a, {20, 300, 500, 60}, white, {0.25f, 0.25f, 0.5f, 0.5f}},
           {a, {650, 1200, 200, 200}, white}},
          {{o, {0, 500, 720, 400}, white}, {o, {100, 950, 333, 77}, {255, 255, 255, 128}}}}},
        {"draws hidden by a later opaque fill, and a clear covered by it",
         {{{a, {100, 100, 200, 200}, white}},
          {{nullptr, {0, 0, 720, 1280}, {10, 10, 10, 255}}},
          {{a, {300, 300, 64, 64}, white}}}},
        {"fills and pictures off whole pixels (a window's scale)",
         {{{nullptr, {10.4f, 20.7f, 300.5f, 100.25f}, {90, 200, 90, 255}},
           {nullptr, {0.5f, 600.5f, 0.6f, 30.2f}, {200, 20, 20, 255}}},
          {{a, {12.375f, 140.625f, 33.75f, 20.25f}, white},
           {a, {400.9f, 300.1f, 16.0f, 16.0f}, tint},
           {a, {50.5f, 500.5f, 0.75f, 40.0f}, white}}}},
        {"mirrored pictures, at their size and scaled",
         {{{a, {10, 10, 16, 16}, white, {1, 0, -1, 1}},
           {a, {40, 10, 16, 16}, tint, {0, 1, 1, -1}},
           {a, {100, 100, 64, 48}, white, {1, 0, -1, 1}},
           {a, {300, 100, 37.5f, 30.25f}, white, {1, 1, -1, -1}}}}},
        {"opaque pictures over what they hide: at their size, tinted, scaled, and a part of a "
         "picture with transparent pixels elsewhere",
         {{{a, {100, 100, 200, 200}, white}, {nullptr, {0, 0, 720, 1280}, {10, 200, 90, 140}}},
          {{o, {0, 0, 720, 1280}, {200, 180, 255, 255}}},
          {{a, {30, 40, 16, 16}, white}, {a, {300, 300, 64, 64}, tint}},
          {{o, {20, 30, 20, 20}, white}, {o, {280, 290, 96, 96}, white}},
          {{a, {500, 500, 128, 128}, white, {0.375f, 0.375f, 0.25f, 0.25f}},
           {a, {520, 520, 40, 40}, white}}}},
        {"shapes that are no upright rectangle",
         {{{a, {100, 100, 200, 200}, white, {0, 0, 1, 1}, true},
           {nullptr, {300, 500, 200, 100}, {255, 0, 0, 200}, {0, 0, 1, 1}, true},
           {a, {200, 700, 100, 100}, white}}}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bare = Bare(c.batches);
        // The first frame stretches as SDL does; later ones use the copies scaled once.
        for (int frame = 0; frame < 3; ++frame) {
            renderer->Invalidate();
            EXPECT_TRUE(Engine(c.batches) == bare) << c.what << ", frame " << frame;
        }
    }
}

TEST_F(FrameRecording, OpaquePartsOfAPictureAreFoundByBlocks) {
    // 16 x 16, opaque but for one transparent pixel at (9, 9): in the block of pixels 8..11.
    std::vector<uint32_t> pixels(16 * 16, 0xFF3366AAu);
    pixels[9 * 16 + 9] = 0x003366AAu;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 16, 16, 32, 16 * 4,
                                                        SDL_PIXELFORMAT_ARGB8888);
    auto picture = Texture::FromSurface(s);
    SDL_FreeSurface(s);
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->opaque());
    EXPECT_EQ(Texture::Of(picture->sdl()), picture.get());
    struct Case {
        SDL_Rect rect;
        bool opaque;
    };
    const Case cases[] = {
        {{0, 0, 16, 16}, false}, // holds the pixel
        {{0, 0, 8, 16}, true},   // left of its block
        {{0, 0, 10, 8}, true},   // above its block
        {{12, 0, 4, 16}, true},  // right of it
        {{9, 9, 1, 1}, false},   // the pixel itself
        {{8, 8, 1, 1}, false},   // an opaque pixel in the same block: answered false
        {{0, 0, 17, 4}, false},  // past the edge
        {{-1, 0, 4, 4}, false},  {{0, 0, 0, 4}, false}, // empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(picture->OpaqueOver(c.rect), c.opaque)
            << c.rect.x << "," << c.rect.y << " " << c.rect.w << "x" << c.rect.h;
    }
    EXPECT_TRUE(opaque->opaque());
    EXPECT_FALSE(art->opaque());
}

TEST_F(FrameRecording, AnUnchangedFrameIsNotDrawnAgainButReadsBackWhole) {
    const std::vector<std::vector<Quad>> picture = {
        {{art->sdl(), {10, 100, 300, 180}, {255, 255, 255, 255}}}};
    const std::vector<uint8_t> first = Engine(picture);
    const int64_t drawn = renderer->framesDrawn();
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(Engine(picture) == first);
    }
    EXPECT_EQ(renderer->framesDrawn(), drawn);
    EXPECT_EQ(renderer->framesSkipped(), 3);

    // Any change is drawn, and reading back shows it.
    const std::vector<std::vector<Quad>> moved = {
        {{art->sdl(), {11, 100, 300, 180}, {255, 255, 255, 255}}}};
    const std::vector<uint8_t> second = Engine(moved);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 1);
    EXPECT_FALSE(second == first);
    EXPECT_TRUE(second == Bare(moved));
}

TEST_F(FrameRecording, ChangedTexturesAndRenderTexturesAreAlwaysDrawn) {
    // A render texture drawn into every frame and shown stretched on the canvas: the stretched
    // copy follows what was drawn into it.
    auto target = Texture::CreateRenderTexture(50, 50);
    ASSERT_NE(target, nullptr);
    auto frame = [&](SDL_Color fill) {
        renderer->BeginFrame(Color::Hex(0x000000FF));
        renderer->SetTarget(target.get());
        renderer->Clear(Color::Hex(0x00000000));
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        Append({nullptr, {0, 0, 50, 50}, fill}, v, idx);
        renderer->DrawGeometry(nullptr, v, idx);
        renderer->SetTarget(nullptr);
        v.clear();
        idx.clear();
        Append({target->sdl(), {0, 0, 400, 400}, {255, 255, 255, 255}}, v, idx);
        renderer->DrawGeometry(target->sdl(), v, idx);
        renderer->Present();
        const std::vector<uint8_t> pixels = Read();
        const size_t at = (200u * 720u + 200u) * 4u; // RGBA
        return SDL_Color{pixels[at], pixels[at + 1], pixels[at + 2], 255};
    };
    const SDL_Color colours[] = {
        {255, 0, 0, 255}, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};
    for (const SDL_Color& c : colours) {
        renderer->Invalidate(); // drawn in full every time, as when the picture inside moves
        const SDL_Color got = frame(c);
        EXPECT_EQ(got.r, c.r);
        EXPECT_EQ(got.g, c.g);
        EXPECT_EQ(got.b, c.b);
    }

    // A texture freed and another made in its place with the same draw: drawn again.
    const std::vector<std::vector<Quad>> one = {
        {{art->sdl(), {0, 0, 720, 1280}, {255, 255, 255, 255}}}};
    const std::vector<uint8_t> before = Engine(one);
    art.reset();
    art = Svg("<rect width=\"10\" height=\"10\" fill=\"#ffff00\"/>", 16, 16);
    const std::vector<std::vector<Quad>> again = {
        {{art->sdl(), {0, 0, 720, 1280}, {255, 255, 255, 255}}}};
    const int64_t drawn = renderer->framesDrawn();
    const std::vector<uint8_t> after = Engine(again);
    EXPECT_EQ(renderer->framesDrawn(), drawn + 1);
    EXPECT_FALSE(after == before);

    // Pixels changed in place (as the text atlas does): drawn again.
    Engine(again);
    const int64_t steady = renderer->framesDrawn();
    Renderer::TextureChanged(art->sdl());
    Engine(again);
    EXPECT_EQ(renderer->framesDrawn(), steady + 1);
}

// Frames that change in part are drawn only where they change, and read back as a full draw
// would: a sprite walking over a picture, one that leaves, one that comes, on the canvas and
// inside a render texture shown on it.
TEST_F(FrameRecording, FramesChangedInPartAreDrawnOnlyThereAndMatchAFullDraw) {
    SDL_Texture* a = art->sdl();
    SDL_Texture* o = opaque->sdl();
    const SDL_Color white{255, 255, 255, 255};
    auto scene = [&](int step) {
        std::vector<std::vector<Quad>> b = {
            {{o, {0, 0, 720, 1280}, white}},
            {{a, {100.0f + 7.0f * step, 300, 48, 48}, white},
             {a, {500, 900.0f - 5.0f * step, 64, 64}, white, {1, 0, -1, 1}}},
            {{nullptr, {0, 1200, 720, 80}, {40, 40, 40, 255}}}};
        if (step % 3 != 2) {
            b[1].push_back({a, {600, 100, 32, 32}, {255, 255, 255, 200}});
        }
        return b;
    };
    std::vector<std::vector<uint8_t>> full;
    for (int step = 0; step < 6; ++step) {
        full.push_back(Bare(scene(step)));
    }
    renderer->Invalidate();
    Engine(scene(0));
    const int64_t partial = renderer->framesPartial();
    for (int step = 1; step < 6; ++step) {
        EXPECT_TRUE(Engine(scene(step)) == full[static_cast<size_t>(step)]) << "step " << step;
        EXPECT_LT(renderer->lastPixelsDrawn(), 720 * 1280 / 4) << "step " << step;
    }
    EXPECT_EQ(renderer->framesPartial(), partial + 5);

    // Inside a render texture shown on the canvas, at its size and scaled.
    auto target = Texture::CreateRenderTexture(360, 240);
    ASSERT_NE(target, nullptr);
    auto frame = [&](int step, float scale) {
        renderer->BeginFrame(Color::Hex(0x000000FF));
        renderer->SetTarget(target.get());
        renderer->Clear(Color::Hex(0x203040FF));
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        Append({o, {0, 0, 360, 120}, white}, v, idx);
        renderer->DrawGeometry(o, v, idx);
        v.clear();
        idx.clear();
        Append({a, {20.0f + 9.0f * step, 150, 40, 40}, white}, v, idx);
        renderer->DrawGeometry(a, v, idx);
        renderer->SetTarget(nullptr);
        v.clear();
        idx.clear();
        Append({target->sdl(), {0, 400, 360 * scale, 240 * scale}, white}, v, idx);
        renderer->DrawGeometry(target->sdl(), v, idx);
        renderer->Present();
        return Read();
    };
    for (float scale : {1.0f, 1.5f}) {
        std::vector<std::vector<uint8_t>> whole;
        for (int step = 0; step < 4; ++step) {
            renderer->Invalidate();
            whole.push_back(frame(step, scale));
        }
        renderer->Invalidate();
        frame(0, scale);
        frame(0, scale); // the scaled copy settles
        for (int step = 1; step < 4; ++step) {
            const int64_t before = renderer->framesPartial();
            const std::vector<uint8_t> got = frame(step, scale);
            EXPECT_EQ(renderer->framesPartial(), before + 1) << "scale " << scale;
            // Scaled again only where it changed, a copy may differ from one scaled whole at the
            // edges of what moved (the filter starts elsewhere): a few pixels, a little, never a
            // stale picture (which would differ by far over a whole sprite).
            size_t differ = 0;
            int worst = 0;
            const std::vector<uint8_t>& want = whole[static_cast<size_t>(step)];
            for (size_t k = 0; k < got.size(); k += 4) {
                int d = 0;
                for (size_t c = 0; c < 3; ++c) {
                    d = std::max(d, std::abs(int(got[k + c]) - int(want[k + c])));
                }
                differ += d != 0;
                worst = std::max(worst, d);
            }
            if (scale == 1.0f) {
                EXPECT_EQ(differ, 0u) << "step " << step;
            } else {
                EXPECT_LT(differ, 1500u) << "step " << step;
                EXPECT_LT(worst, 128) << "step " << step;
            }
        }
    }
}

} // namespace
