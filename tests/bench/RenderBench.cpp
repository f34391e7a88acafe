// A headless frame of 500 sprites through the engine (scene update, sorting, batching, one
// SDL_RenderGeometry per batch) against bare SDL_RenderGeometry calls drawing the same quads,
// and the heap allocations (every malloc) per frame in steady state.
//
//   scripts/build release && build/release/tests/bench/bench_RenderBench
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/AllocationCounter.h"

#include <SDL.h>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int SpriteCount = 500;
constexpr int SpritePixels = 64;

struct Quad {
    SDL_Vertex v[4];
};

struct Setup {
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<Texture> texture;
    std::vector<Quad> quads; // the same quads, in canvas pixels, for the bare loop

    Setup() {
        renderer = Renderer::CreateHeadless();
        const std::string svg =
            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
            "<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"#ffcc33\"/></svg>";
        texture = Texture::LoadMemory({reinterpret_cast<const uint8_t*>(svg.data()), svg.size()},
                                      SpritePixels, SpritePixels);
        if (std::getenv("BENCH_NEAREST")) {
            SDL_SetTextureScaleMode(texture->sdl(), SDL_ScaleModeNearest);
        }
        Random::InitState(5);
        // The canvas is cleared once per frame, as the bare loop does; the camera adds no clear.
        GameObject::Create("Camera").AddComponent<Camera>().clearColor = false;
        auto sprite = Sprite::Create(texture);
        for (int i = 0; i < SpriteCount; ++i) {
            const float x = Random::Range(-3.2f, 3.2f);
            const float y = Random::Range(-6.0f, 6.0f);
            GameObject& o = GameObject::Create("S");
            o.transform().SetLocalPosition({x, y, 0});
            auto& r = o.AddComponent<SpriteRenderer>();
            r.sprite = sprite;
            r.sortingOrder = i;
            // Whole canvas pixels, as the engine draws them.
            const float px = std::floor(360.0f + x * 100.0f + 0.5f);
            const float py = std::floor(640.0f - y * 100.0f + 0.5f);
            const float h = SpritePixels * 0.5f;
            const SDL_Color c{255, 255, 255, 255};
            // Top-left, top-right, bottom-right, bottom-left: split along the top-left to
            // bottom-right diagonal, SDL's fastest layout for the software renderer.
            quads.push_back({{{{px - h, py - h}, c, {0, 0}},
                              {{px + h, py - h}, c, {1, 0}},
                              {{px + h, py + h}, c, {1, 1}},
                              {{px - h, py + h}, c, {0, 1}}}});
        }
    }
    ~Setup() { SceneManager::Shutdown(); }
};

Setup& S() {
    static Setup setup;
    return setup;
}

void EngineFrame() {
    Setup& s = S();
    Time::BeginFrame(1.0 / 60.0);
    SceneManager::Update();
    SceneManager::LateUpdate();
    SceneManager::EndFrame();
    s.renderer->BeginFrame(Color::Hex(0x203040FF));
    RenderSystem::Render(*s.renderer);
    s.renderer->Present();
}

const int kIndices[6] = {0, 1, 2, 0, 2, 3};

void BareFrame(bool oneCall) {
    Setup& s = S();
    SDL_Renderer* r = s.renderer->sdl();
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0x20, 0x30, 0x40, 0xFF);
    SDL_RenderClear(r);
    if (oneCall) {
        static std::vector<SDL_Vertex> verts;
        static std::vector<int> idx;
        if (verts.empty()) {
            for (size_t i = 0; i < s.quads.size(); ++i) {
                verts.insert(verts.end(), s.quads[i].v, s.quads[i].v + 4);
                for (int k : kIndices) {
                    idx.push_back(static_cast<int>(i) * 4 + k);
                }
            }
        }
        SDL_RenderGeometry(r, s.texture->sdl(), verts.data(), static_cast<int>(verts.size()),
                           idx.data(), static_cast<int>(idx.size()));
    } else {
        for (const Quad& q : s.quads) {
            SDL_RenderGeometry(r, s.texture->sdl(), q.v, 4, kIndices, 6);
        }
    }
    SDL_RenderPresent(r);
}

// The sprites stand still: an unchanged frame, not drawn again.
void BM_EngineFrame500Sprites(benchmark::State& state) {
    S();
    for (int i = 0; i < 10; ++i) {
        EngineFrame(); // warm up: buffers reach their steady capacity
    }
    const long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        EngineFrame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    state.counters["batches"] = RenderSystem::lastBatchCount();
}
BENCHMARK(BM_EngineFrame500Sprites)->Unit(benchmark::kMillisecond);

// The same frame drawn in full every time (as when the sprites move).
void BM_EngineFrame500SpritesRedrawn(benchmark::State& state) {
    Setup& s = S();
    for (int i = 0; i < 10; ++i) {
        s.renderer->Invalidate();
        EngineFrame();
    }
    const long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        s.renderer->Invalidate();
        EngineFrame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
}
BENCHMARK(BM_EngineFrame500SpritesRedrawn)->Unit(benchmark::kMillisecond);

void BM_BareGeometryPerQuad(benchmark::State& state) {
    S();
    for (auto _ : state) {
        BareFrame(false);
    }
}
BENCHMARK(BM_BareGeometryPerQuad)->Unit(benchmark::kMillisecond);

void BM_BareGeometryOneCall(benchmark::State& state) {
    S();
    for (auto _ : state) {
        BareFrame(true);
    }
}
BENCHMARK(BM_BareGeometryOneCall)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The same sprites as plain texture copies: how fast SDL's software blitter itself goes.
void BM_BareRenderCopy(benchmark::State& state) {
    Setup& s = S();
    SDL_Renderer* r = s.renderer->sdl();
    for (auto _ : state) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0x20, 0x30, 0x40, 0xFF);
        SDL_RenderClear(r);
        for (const Quad& q : s.quads) {
            const SDL_FRect dst{q.v[0].position.x, q.v[0].position.y, SpritePixels, SpritePixels};
            SDL_RenderCopyF(r, s.texture->sdl(), nullptr, &dst);
        }
        SDL_RenderPresent(r);
    }
}
BENCHMARK(BM_BareRenderCopy)->Unit(benchmark::kMillisecond);

} // namespace
