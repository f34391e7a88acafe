// The whole application frame, headless (clock, main-thread queue, input, events, scene phases,
// drawing 500 sprites, present), and its heap allocations (every malloc) per frame in steady
// state.
//
//   scripts/build release && build/release/tests/bench/bench_AppLoopBench
#include "engine/base/Random.h"
#include "engine/render/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

using namespace engine;

namespace {

// Measures whole Application frames over a scene of 500 sprites that share one texture made from
// an inline SVG. The scene is built and warmed up before the allocation count is read, so the
// counter covers the timed loop and not the setup. Scene and data folder are removed at the end.
void BM_ApplicationFrame500Sprites(benchmark::State& state) {
    ApplicationOptions o;
    o.headless = true;
    o.dataDir = std::filesystem::temp_directory_path() / "bench-app-loop";
    o.seed = 9;
    o.fixedDt = 1.0f / 60.0f;
    o.canvasColor = Color::Hex(0x203040FF);
    Application app(o);
    if (!app.Init()) {
        state.SkipWithError("no renderer");
        return;
    }
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\">"
                            "<circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"#ffcc33\"/></svg>";
    auto sprite = Sprite::Create(
        Texture::LoadMemory({reinterpret_cast<const uint8_t*>(svg.data()), svg.size()}, 64, 64));
    GameObject::Create("Camera").AddComponent<Camera>().clearColor = false;
    for (int i = 0; i < 500; ++i) {
        GameObject& g = GameObject::Create("S");
        g.transform().SetLocalPosition({Random::Range(-3.2f, 3.2f), Random::Range(-6.0f, 6.0f), 0});
        auto& r = g.AddComponent<SpriteRenderer>();
        r.sprite = sprite;
        // Every sprite gets its own order, 0 to 499, so overlapping ones have a definite front and
        // back.
        r.sortingOrder = i;
    }
    // Ten untimed frames let buffers and caches filled on first use do their allocating before the
    // count starts.
    for (int i = 0; i < 10; ++i) {
        app.Frame();
    }
    const long long before = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        app.Frame();
        ++frames;
    }
    // The right side of an assignment is evaluated first, so the count is read before the new
    // counter entry allocates.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::AllocationCount() - before) / static_cast<double>(frames);
    // The scene ends while app and its renderer still exist.
    SceneManager::Shutdown();
    std::filesystem::remove_all(o.dataDir);
}
BENCHMARK(BM_ApplicationFrame500Sprites)->Unit(benchmark::kMillisecond);

} // namespace
