// Rotated pictures alone: thirty followers waddling (turned a few degrees, squashed and
// stretched, each at its own phase) in a 720 x 471 town texture shown on the canvas, headless at
// 720 x 1280. The engine's frame drawn in full every time and as the loop runs it (only where it
// changed), against bare SDL_RenderGeometry drawing the same triangles; every malloc per frame.
//
//   cmake --preset release && cmake --build --preset release -j6 --target bench_WaddleBench
//   ALSOFT_DRIVERS=null build/release/tests/bench/bench_WaddleBench --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "tests/support/AllocationCounter.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr int kFollowers = 30;

struct Scene {
    std::unique_ptr<Renderer> renderer;
    std::shared_ptr<Texture> walkA;
    std::shared_ptr<Texture> walkB;
    std::shared_ptr<Texture> town;
    std::vector<SDL_Vertex> vertices[2]; // the followers on each walk frame
    std::vector<int> indices[2];
    std::vector<SDL_Vertex> shown; // the town texture on the canvas
    std::vector<int> shownIndices = {0, 1, 2, 0, 2, 3};

    Scene() {
        renderer = Renderer::CreateHeadless();
        const std::string dir = std::string(GAME_ASSETS_DIR) + "/anim/follower/";
        // The size the town rasterises them at; drawn about half as big.
        walkA = Texture::LoadFile(dir + "son_walk_a.svg", 80, 100);
        walkB = Texture::LoadFile(dir + "son_walk_b.svg", 80, 100);
        town = Texture::CreateRenderTexture(720, 471);
        const SDL_Color white{255, 255, 255, 255};
        shown = {{{0, 500}, white, {0, 0}},
                 {{720, 500}, white, {1, 0}},
                 {{720, 971}, white, {1, 1}},
                 {{0, 971}, white, {0, 1}}};
    }
    bool ok() const { return renderer && walkA && walkB && town; }

    // The followers at time `t` (seconds): the walk clip's rotation of -5 to 5 degrees and its
    // squash, each follower at its own phase and place along the road, moving.
    void Pose(float t) {
        for (auto& v : vertices) {
            v.clear();
        }
        for (auto& i : indices) {
            i.clear();
        }
        for (int i = 0; i < kFollowers; ++i) {
            const float phase = std::fmod(t + 0.137f * static_cast<float>(i), 0.4f) / 0.4f;
            const int frame = phase < 0.5f ? 0 : 1;
            const float turn = (phase < 0.5f ? -5.0f + 20.0f * phase : 15.0f - 20.0f * phase) *
                               3.14159265f / 180.0f;
            const float squash = 0.04f * std::sin(phase * 6.2831853f * 2.0f);
            const float sx = 36.0f * (1.0f - squash);
            const float sy = 45.0f * (1.0f + squash * 1.25f);
            const float fx = std::fmod(20.0f + 23.0f * static_cast<float>(i) + 40.0f * t, 720.0f);
            const float fy = 150.0f + 13.0f * static_cast<float>(i % 7);
            const float cs = std::cos(turn), sn = std::sin(turn);
            const float local[4][2] = {{-0.5f, -1}, {0.5f, -1}, {0.5f, 0}, {-0.5f, 0}};
            const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            std::vector<SDL_Vertex>& v = vertices[frame];
            const int base = static_cast<int>(v.size());
            for (int k = 0; k < 4; ++k) {
                const float x = local[k][0] * sx, y = local[k][1] * sy;
                // Whole pixels, as DrawList gives them.
                v.push_back({{std::floor(fx + x * cs - y * sn + 0.5f),
                              std::floor(fy + x * sn + y * cs + 0.5f)},
                             {255, 255, 255, 255},
                             {uv[k][0], uv[k][1]}});
            }
            for (int k : {0, 1, 2, 0, 2, 3}) {
                indices[frame].push_back(base + k);
            }
        }
    }

    void EngineFrame() {
        renderer->BeginFrame(Color::Hex(0x304050FF));
        renderer->SetTarget(town.get());
        renderer->Clear(Color::Hex(0x88AA55FF));
        renderer->DrawGeometry(walkA->sdl(), vertices[0], indices[0]);
        renderer->DrawGeometry(walkB->sdl(), vertices[1], indices[1]);
        renderer->SetTarget(nullptr);
        renderer->DrawGeometry(town->sdl(), shown, shownIndices);
        renderer->Present();
    }

    void BareFrame() {
        SDL_Renderer* r = renderer->sdl();
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(r, town->sdl());
        SDL_SetRenderDrawColor(r, 0x88, 0xAA, 0x55, 0xFF);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, walkA->sdl(), vertices[0].data(),
                           static_cast<int>(vertices[0].size()), indices[0].data(),
                           static_cast<int>(indices[0].size()));
        SDL_RenderGeometry(r, walkB->sdl(), vertices[1].data(),
                           static_cast<int>(vertices[1].size()), indices[1].data(),
                           static_cast<int>(indices[1].size()));
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0x30, 0x40, 0x50, 0xFF);
        SDL_RenderClear(r);
        SDL_RenderGeometry(r, town->sdl(), shown.data(), 4, shownIndices.data(), 6);
        SDL_RenderPresent(r);
    }
};

Scene& S() {
    static Scene scene;
    return scene;
}

enum class Mode { Loop, Redrawn, Bare };

void BM_Waddle(benchmark::State& state, Mode mode) {
    Scene& s = S();
    if (!s.ok()) {
        state.SkipWithError("the follower pictures did not load");
        return;
    }
    float t = 0.0f;
    auto frame = [&] {
        t += 1.0f / 60.0f;
        s.Pose(t);
        if (mode == Mode::Bare) {
            s.BareFrame();
            return;
        }
        if (mode == Mode::Redrawn) {
            s.renderer->Invalidate();
        }
        s.EngineFrame();
    };
    // Warm up: buffers reach their steady capacity.
    for (int i = 0; i < 120; ++i) {
        frame();
    }
    const long long before = bench::AllocationCount();
    for (auto _ : state) {
        frame();
    }
    state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                         static_cast<double>(state.iterations());
    if (mode != Mode::Bare) {
        state.counters["last_drawn_share"] =
            static_cast<double>(s.renderer->lastPixelsDrawn()) / (720.0 * 1280.0);
    }
    s.renderer->Invalidate();
}

BENCHMARK_CAPTURE(BM_Waddle, EngineFrame30Waddling, Mode::Loop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Waddle, EngineFrame30WaddlingRedrawn, Mode::Redrawn)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Waddle, BareSdl30Waddling, Mode::Bare)->Unit(benchmark::kMillisecond);

} // namespace
