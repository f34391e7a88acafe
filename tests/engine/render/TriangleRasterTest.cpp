// Rotated and sheared pictures drawn by the processor: every pixel (alpha included) the same as
// SDL's software triangle path draws, for random triangles over random pixels, tinted, faded,
// blended or copied, clipped, off the edge, of either winding; and through the recording renderer
// (waddling sprites inside a render texture and on the canvas, drawn in full and in part, mixed
// with the rectangles SDL copies and pictures only SDL can draw) the same picture as bare SDL.
#include "engine/render/TriangleRaster.h"

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Every full-target pixel buffer in these tests is kTargetW * kTargetH values, row by row without
// padding. The SDL calls take the row length in bytes (160 * 4 = 640), while TriangleRaster::Image
// gets it in pixels.
constexpr int kTargetW = 160;
constexpr int kTargetH = 120;

// Random ARGB pixels with alpha 0, 255 and in between (about a third each).
std::vector<uint32_t> Noise(int w, int h, std::mt19937& rng) {
    // The generator is passed by reference, so each call moves the caller's random sequence on. An
    // extra draw here would change every picture and triangle produced after it.
    std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::uniform_int_distribution<uint32_t> any(0, 0xFFFFFF);
    std::uniform_int_distribution<int> kind(0, 2);
    std::uniform_int_distribution<uint32_t> alpha(1, 254);
    for (uint32_t& p : out) {
        const int k = kind(rng);
        // Colour bits stay random even when alpha is 0, so a path that wrongly lets a transparent
        // texel's colour through shows up as a difference. `any` stops at 0xFFFFFF and leaves the
        // top byte free for alpha.
        const uint32_t a = k == 0 ? 0u : k == 1 ? 255u : alpha(rng);
        p = (a << 24) | any(rng);
    }
    return out;
}

// Runs one triangle through two paths from the same start: Sdl() draws with the `picture` texture,
// Ours() reads `texels` directly. Both must hold the same 37 x 23 picture, so `texels` may not
// change after SetUp.
class TriangleRasterTest : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer::CreateHeadless();
        ASSERT_NE(renderer, nullptr);
        // The expected pixels come from SDL's software triangle code; a hardware renderer rounds
        // and filters its own way and could not be matched bit for bit.
        ASSERT_TRUE(renderer->software());
        std::mt19937 rng(7);
        texels = Noise(37, 23, rng);
        // The surface borrows the memory of `texels` instead of copying it, so freeing the surface
        // leaves the vector intact for Ours() to read later. The pitch is in bytes: 37 * 4 = 148.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), 37, 23, 32, 37 * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        picture = Texture::FromSurface(s);
        SDL_FreeSurface(s);
        ASSERT_NE(picture, nullptr);
        target = Texture::CreateRenderTexture(kTargetW, kTargetH);
        ASSERT_NE(target, nullptr);
        background = SDL_CreateTexture(renderer->sdl(), SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, kTargetW, kTargetH);
        ASSERT_NE(background, nullptr);
        // Without blending, the copy in Sdl() overwrites the target, alpha included. With
        // blending, the noise would mix with what the previous triangle left there.
        SDL_SetTextureBlendMode(background, SDL_BLENDMODE_NONE);
    }
    void TearDown() override {
        // Textures go before the renderer, because destroying an SDL renderer also destroys the
        // textures made with it and would leave these handles dangling.
        SDL_DestroyTexture(background);
        picture.reset();
        target.reset();
        renderer.reset();
    }

    // The render texture filled with `pixels`, then one triangle drawn by SDL; read back.
    std::vector<uint32_t> Sdl(const std::vector<uint32_t>& pixels, const SDL_Vertex (&v)[3],
                              const SDL_Rect* clip) {
        // There is no blend argument: SDL takes the mode from the picture's texture, so the caller
        // must have set it to the mode it passes to Ours().
        SDL_Renderer* r = renderer->sdl();
        SDL_UpdateTexture(background, nullptr, pixels.data(), kTargetW * 4);
        SDL_SetRenderTarget(r, target->sdl());
        // The clip is lifted for the background copy so that the whole target is reset; a clip
        // left on would keep old pixels outside it.
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderCopy(r, background, nullptr, nullptr);
        SDL_RenderSetClipRect(r, clip);
        SDL_RenderGeometry(r, picture->sdl(), v, 3, nullptr, 0);
        SDL_RenderSetClipRect(r, nullptr);
        std::vector<uint32_t> out(pixels.size());
        // Reading takes pixels from the current render target, so it has to come before the target
        // is set back to the default one.
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), kTargetW * 4);
        SDL_SetRenderTarget(r, nullptr);
        return out;
    }

    // The same triangle drawn by TriangleRaster into a copy of `pixels`; `kind` says whether it
    // took it.
    std::vector<uint32_t> Ours(const std::vector<uint32_t>& pixels, const SDL_Vertex (&v)[3],
                               const SDL_Rect* clip, SDL_BlendMode mode,
                               TriangleRaster::Kind* kind = nullptr) {
        TriangleRaster::Corner corners[3];
        for (int k = 0; k < 3; ++k) {
            corners[k] = TriangleRaster::FromVertex(v[k].position.x, v[k].position.y,
                                                    v[k].tex_coord.x, v[k].tex_coord.y, 37, 23);
        }
        // One colour serves the whole triangle, taken from the first corner. The comparison with
        // SDL, which blends between corner colours, holds only if the three vertices share one
        // colour.
        const TriangleRaster tri(corners, v[0].color,
                                 mode == SDL_BLENDMODE_NONE ? TriangleRaster::Blend::None
                                                            : TriangleRaster::Blend::Blend,
                                 37, 23);
        if (kind != nullptr) {
            *kind = tri.kind();
        }
        std::vector<uint32_t> out = pixels;
        TriangleRaster::Image image{out.data(), kTargetW, kTargetW, kTargetH};
        TriangleRaster::Image source{texels.data(), 37, 37, 23};
        SDL_Rect area{0, 0, kTargetW, kTargetH};
        if (clip != nullptr) {
            // Keeps the drawing area inside the buffer. A clip with x 79 and width 99 would end at
            // 178; cut to the 160 wide target it keeps 81 columns. A clip that misses the target
            // leaves an empty area.
            SDL_IntersectRect(clip, &area, &area);
        }
        tri.Draw(source, image, {0, 0}, area);
        return out;
    }

    std::unique_ptr<Renderer> renderer;
    std::vector<uint32_t> texels;
    std::shared_ptr<Texture> picture;
    std::shared_ptr<Texture> target;
    SDL_Texture* background = nullptr;
};

// How many pixels differ, and the first one that does.
std::string Differences(const std::vector<uint32_t>& want, const std::vector<uint32_t>& got) {
    // Both vectors must have the same length. An index becomes a position through the row length:
    // 325 is x 5, y 2, as 325 = 2 * 160 + 5.
    size_t count = 0;
    std::string first;
    for (size_t i = 0; i < want.size(); ++i) {
        if (want[i] != got[i]) {
            if (count++ == 0) {
                char buf[96];
                std::snprintf(buf, sizeof buf, " first at (%zu, %zu): SDL %08x, ours %08x",
                              i % kTargetW, i / kTargetW, want[i], got[i]);
                first = buf;
            }
        }
    }
    return std::to_string(count) + " pixels differ" + first;
}

TEST_F(TriangleRasterTest, RandomTrianglesMatchSdlPixelForPixel) {
    // The fixed seed makes a failing triangle number reproducible, as long as the number and order
    // of random draws in the loop stay the same.
    std::mt19937 rng(11);
    // Corners may lie up to 30 pixels outside the target on each side, so many triangles are cut
    // by its edge.
    std::uniform_real_distribution<float> px(-30.0f, kTargetW + 30.0f);
    std::uniform_real_distribution<float> py(-30.0f, kTargetH + 30.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_int_distribution<int> pick(0, 7);
    const SDL_Color colours[] = {{255, 255, 255, 255}, {200, 120, 255, 255}, {255, 255, 255, 140},
                                 {90, 255, 30, 60},    {255, 255, 255, 0},   {0, 0, 0, 255}};
    int drawnSomething = 0;
    int unsupported = 0;
    for (int i = 0; i < 600; ++i) {
        const std::vector<uint32_t> pixels = Noise(kTargetW, kTargetH, rng);
        SDL_Vertex v[3];
        // The colour repeats every 6 rounds, shrinking every 4, copying every 5 and clipping every
        // 3, so the features meet in changing combinations. All three corners get the same colour,
        // as Ours() needs.
        const SDL_Color c = colours[static_cast<size_t>(i) % std::size(colours)];
        for (SDL_Vertex& p : v) {
            // Whole pixels most of the time (as DrawList gives them), else anywhere; texture
            // coordinates on the edges now and then.
            float x = px(rng), y = py(rng);
            if (pick(rng) != 0) {
                x = std::floor(x);
                y = std::floor(y);
            }
            // One draw settles both coordinates: 0 and 1 put u on an edge, 2 and 3 put the other
            // coordinate there, and 4 to 7 leave both random.
            const int edge = pick(rng);
            const float u = edge == 0 ? 0.0f : edge == 1 ? 1.0f : unit(rng);
            const float w = edge == 2 ? 0.0f : edge == 3 ? 1.0f : unit(rng);
            p = {{x, y}, c, {u, w}};
        }
        // Small triangles too: the corners pulled together around the first.
        if (i % 4 == 1) {
            // The first corner is its own anchor: its offset is zero, so it stays put while the
            // others are scaled towards it. A corner 100 pixels away ends up 5 away, often at a
            // fraction of a pixel.
            for (SDL_Vertex& p : v) {
                p.position.x = v[0].position.x + (p.position.x - v[0].position.x) * 0.05f;
                p.position.y = v[0].position.y + (p.position.y - v[0].position.y) * 0.05f;
            }
        }
        const SDL_BlendMode mode = i % 5 == 3 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        SDL_SetTextureBlendMode(picture->sdl(), mode);
        // Drawn in every round, even when unused, so clipping does not alter the random sequence
        // of later triangles.
        SDL_Rect clip{static_cast<int>(unit(rng) * 80), static_cast<int>(unit(rng) * 60),
                      static_cast<int>(unit(rng) * 100), static_cast<int>(unit(rng) * 80)};
        const SDL_Rect* clipped = i % 3 == 2 ? &clip : nullptr;
        TriangleRaster::Kind kind = TriangleRaster::Kind::Empty;
        const std::vector<uint32_t> got = Ours(pixels, v, clipped, mode, &kind);
        if (kind == TriangleRaster::Kind::Unsupported) {
            ++unsupported; // SDL would read texels outside the picture: left to it
            continue;
        }
        const std::vector<uint32_t> want = Sdl(pixels, v, clipped);
        // Counts the rounds in which SDL changed at least one pixel. Triangles off the target,
        // clipped away or fully transparent compare equal without proving much.
        drawnSomething += want != pixels ? 1 : 0;
        ASSERT_TRUE(want == got) << "triangle " << i << ": " << Differences(want, got);
    }
    SDL_SetTextureBlendMode(picture->sdl(), SDL_BLENDMODE_BLEND);
    EXPECT_GT(drawnSomething, 300); // the cases draw, they do not all fall off the target
    // Keeps the rasteriser from passing by declining: at most 9 of the 600 triangles may be left
    // to SDL.
    EXPECT_LT(unsupported, 10);
}

TEST_F(TriangleRasterTest, EdgeCasesMatchSdl) {
    std::mt19937 rng(3);
    const SDL_Color white{255, 255, 255, 255};
    struct Case {
        const char* what;
        SDL_FPoint p[3];
        SDL_FPoint uv[3];
    };
    const Case cases[] = {
        {"half of an upright rectangle", {{10, 10}, {60, 10}, {60, 50}}, {{0, 0}, {1, 0}, {1, 1}}},
        {"the other half, the other way round",
         {{10, 10}, {10, 50}, {60, 50}},
         {{0, 0}, {0, 1}, {1, 1}}},
        {"a sliver one pixel wide", {{20, 5}, {21, 100}, {20, 100}}, {{0, 0}, {1, 1}, {0, 1}}},
        {"a single pixel", {{30, 30}, {31, 30}, {31, 31}}, {{0.5f, 0.5f}, {1, 0.5f}, {1, 1}}},
        {"flat (draws nothing)", {{0, 0}, {50, 50}, {100, 100}}, {{0, 0}, {1, 1}, {0, 1}}},
        {"mirrored texture", {{100, 10}, {10, 15}, {50, 110}}, {{0, 1}, {1, 1}, {0.5f, 0}}},
        {"far off the target on one side",
         {{-500, -400}, {150, 60}, {-20, 119}},
         {{0, 0}, {1, 0.3f}, {0.2f, 1}}},
        {"negative fractions truncate toward zero",
         {{-3.5f, -2.75f}, {70.9f, 4.2f}, {12.5f, 90.99f}},
         {{0, 0}, {1, 0}, {0.5f, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> pixels = Noise(kTargetW, kTargetH, rng);
        for (int winding = 0; winding < 2; ++winding) {
            SDL_Vertex v[3];
            for (int k = 0; k < 3; ++k) {
                // The second pass takes the corners as 2, 1, 0. Each keeps its own texture
                // coordinate, so the same picture is drawn with the opposite winding.
                const int from = winding == 0 ? k : 2 - k;
                v[k] = {c.p[from], white, c.uv[from]};
            }
            // Starts at the value the test rejects, so the check passes only if Ours() really
            // reports a kind. The flat triangle may report Empty, which is accepted.
            TriangleRaster::Kind kind = TriangleRaster::Kind::Unsupported;
            const std::vector<uint32_t> got = Ours(pixels, v, nullptr, SDL_BLENDMODE_BLEND, &kind);
            EXPECT_NE(kind, TriangleRaster::Kind::Unsupported) << "winding " << winding;
            EXPECT_TRUE(Sdl(pixels, v, nullptr) == got) << "winding " << winding;
        }
    }
    // Every corner on the texel column just past the right edge: SDL would read past the
    // picture's rows. Not reproduced; SDL draws it.
    const SDL_Vertex past[3] = {
        {{5, 5}, white, {1, 0}}, {{90, 20}, white, {1, 0.5f}}, {{40, 100}, white, {1, 1}}};
    // With u = 1 at every corner the texel column is 1 * 37 = 37, while the picture has columns 0
    // to 36. Only the reported kind is checked; the returned pixels are dropped.
    TriangleRaster::Kind kind = TriangleRaster::Kind::Ready;
    Ours(Noise(kTargetW, kTargetH, rng), past, nullptr, SDL_BLENDMODE_BLEND, &kind);
    EXPECT_EQ(kind, TriangleRaster::Kind::Unsupported);
}

// The followers' waddle: a picture turned a few degrees and squashed, about a foot.
void Waddle(SDL_FPoint foot, float degrees, float sx, float sy, float w, float h, SDL_Color c,
            std::vector<SDL_Vertex>& v, std::vector<int>& idx) {
    // Scales first, then turns, so the squash follows the picture's own axes. The bottom centre is
    // the origin and stays on `foot`. With y pointing down, positive degrees turn clockwise on
    // screen.
    const float a = degrees * 3.14159265f / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    const SDL_FPoint local[4] = {{-w / 2, -h}, {w / 2, -h}, {w / 2, 0}, {-w / 2, 0}};
    const SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The vectors may already hold other sprites, so indices are offset by the vertices present.
    // The second sprite starts at 4 and adds 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(v.size());
    for (int k = 0; k < 4; ++k) {
        const float x = local[k].x * sx, y = local[k].y * sy;
        // Adding a half before flooring rounds to the nearest whole pixel. Foot (400, 300) with a
        // 36 x 45 picture and no turn gives x 382 to 418 and y 255 to 300.
        v.push_back({{std::floor(foot.x + x * cs - y * sn + 0.5f),
                      std::floor(foot.y + x * sn + y * cs + 0.5f)},
                     c,
                     uv[k]});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) {
        idx.push_back(base + k);
    }
}

TEST_F(TriangleRasterTest, WaddlingSpritesThroughTheRendererMatchBareSdl) {
    std::mt19937 rng(5);
    const std::vector<uint32_t> art = Noise(40, 48, rng);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(art.data()), 40, 48,
                                                        32, 40 * 4, SDL_PIXELFORMAT_ARGB8888);
    auto sprite = Texture::FromSurface(s);
    SDL_FreeSurface(s);
    ASSERT_NE(sprite, nullptr);
    auto town = Texture::CreateRenderTexture(720, 471);
    ASSERT_NE(town, nullptr);
    const SDL_Color white{255, 255, 255, 255};

    // One geometry call: its texture, its triangles, and whether it goes into the town's render
    // texture or onto the canvas.
    struct Batch {
        SDL_Texture* texture;
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
        bool intoTown;
    };
    // Depends on `step` alone, with no random draws, so the bare and the engine frame get
    // identical batches however often each calls it.
    auto scene = [&](int step) {
        std::vector<Batch> batches;
        // Thirty followers in the town, each at its own phase; every fifth one fading.
        Batch crowd{sprite->sdl(), {}, {}, true};
        for (int i = 0; i < 30; ++i) {
            const float phase = static_cast<float>(step + i) * 0.7f;
            const SDL_Color c = i % 5 == 4 ? SDL_Color{255, 255, 255, 150} : white;
            // The turn swings within 5 degrees either way, and width and height change in opposite
            // directions. Follower 3 also walks 2 pixels per step, from x 89 to 95, so its old
            // place must be repainted too.
            Waddle({20.0f + 23.0f * i + (i == 3 ? 2.0f * step : 0.0f), 120.0f + 9.0f * (i % 7)},
                   5.0f * std::sin(phase), 1.0f - 0.04f * std::sin(phase * 2),
                   1.0f + 0.05f * std::sin(phase * 2), 36, 45, c, crowd.v, crowd.idx);
        }
        // An upright one in the same run: SDL copies that pair as a rectangle.
        Waddle({400, 300}, 0, 1, 1, 36, 45, white, crowd.v, crowd.idx);
        batches.push_back(std::move(crowd));
        // A large sheared picture on the canvas (a figure leaning by a pixel), and the town.
        Batch figure{sprite->sdl(), {}, {}, false};
        // The top edge stays at x 240 to 480 while the bottom shifts by 1 pixel on even steps and
        // 2 on odd ones. The index order below winds these triangles opposite to those from
        // Waddle().
        figure.v = {{{240, 200}, white, {0, 0}},
                    {{480, 200}, white, {1, 0}},
                    {{481.0f + (step % 2), 620}, white, {1, 1}},
                    {{241.0f + (step % 2), 620}, white, {0, 1}}};
        figure.idx = {2, 1, 0, 2, 0, 3};
        batches.push_back(std::move(figure));
        // The town's picture turned (a render texture: only SDL reads its pixels).
        Batch shown{town->sdl(), {}, {}, false};
        Waddle({360, 1200}, 3, 0.5f, 0.5f, 720, 471, white, shown.v, shown.idx);
        batches.push_back(std::move(shown));
        return batches;
    };
    // The town is filled before the canvas is drawn, because the last canvas batch samples the
    // town's texture.
    auto engineFrame = [&](int step) {
        renderer->BeginFrame(Color::Hex(0x406080FF));
        renderer->SetTarget(town.get());
        renderer->Clear(Color::Hex(0x80A040FF));
        for (const Batch& b : scene(step)) {
            if (!b.intoTown) {
                continue;
            }
            renderer->DrawGeometry(b.texture, b.v, b.idx);
        }
        renderer->SetTarget(nullptr);
        for (const Batch& b : scene(step)) {
            if (b.intoTown) {
                continue;
            }
            renderer->DrawGeometry(b.texture, b.v, b.idx);
        }
        renderer->Present();
    };
    auto read = [&] {
        SDL_Surface* out = renderer->ReadCanvas();
        std::vector<uint8_t> pixels(static_cast<size_t>(out->pitch) * out->h);
        std::memcpy(pixels.data(), out->pixels, pixels.size());
        SDL_FreeSurface(out);
        return pixels;
    };
    // Draws the same batches, order and clear colours with plain SDL calls, giving the reference
    // picture. It shares the canvas and the town texture with engineFrame().
    auto bareFrame = [&](int step) {
        SDL_Renderer* r = renderer->sdl();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(r, town->sdl());
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0x80, 0xA0, 0x40, 0xFF);
        SDL_RenderClear(r);
        for (const Batch& b : scene(step)) {
            if (b.intoTown) {
                SDL_RenderGeometry(r, b.texture, b.v.data(), static_cast<int>(b.v.size()),
                                   b.idx.data(), static_cast<int>(b.idx.size()));
            }
        }
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0x40, 0x60, 0x80, 0xFF);
        SDL_RenderClear(r);
        for (const Batch& b : scene(step)) {
            if (!b.intoTown) {
                SDL_RenderGeometry(r, b.texture, b.v.data(), static_cast<int>(b.v.size()),
                                   b.idx.data(), static_cast<int>(b.idx.size()));
            }
        }
        std::vector<uint8_t> pixels = read();
        // SDL has just drawn without the renderer's knowledge, so what the renderer holds about
        // earlier frames no longer matches the pixels.
        renderer->Invalidate();
        return pixels;
    };
    std::vector<std::vector<uint8_t>> want;
    // All references are made before the first engine frame. A bare frame in between would
    // overwrite the shared textures and invalidate the renderer, and no partial frame could
    // follow.
    for (int step = 0; step < 4; ++step) {
        want.push_back(bareFrame(step));
    }
    // Drawn in full, then frame after frame only where the picture changed.
    renderer->Invalidate();
    engineFrame(0);
    EXPECT_TRUE(read() == want[0]) << "drawn in full";
    for (int step = 1; step < 4; ++step) {
        const int64_t partial = renderer->framesPartial();
        engineFrame(step);
        // The picture alone cannot tell a partial redraw from a full one, so the counter must grow
        // by exactly one per step. The pixel check after it then shows that the parts left alone
        // were still right.
        EXPECT_EQ(renderer->framesPartial(), partial + 1) << "step " << step;
        EXPECT_TRUE(read() == want[static_cast<size_t>(step)]) << "step " << step;
    }
}

} // namespace
