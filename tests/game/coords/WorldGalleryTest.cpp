// The world demo template through the gallery, as `game gallery` renders it: built at the scene's
// root with its own camera and canvas, drawn exactly as the program's frame draws it, and its
// preview answering taps on the boss.
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/render/Application.h"
#include "engine/render/Input.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/ui/Gallery.h"
#include "game/core/views/WorldPreview.h"
#include "game/platform/views/GameScenes.h"
#include "tests/support/GameProcessReset.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using namespace engine;

namespace {

constexpr const char* kDemo = "layouts/demo/WorldDemo.json";

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Surface LoadRgba(const fs::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(loaded);
    return Surface(rgba, SDL_FreeSurface);
}

SDL_Color At(const Surface& s, int x, int y) {
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

// The canvas pixel (y down) at which the demo's preview shows town point (x, y): the preview is
// 720 x 471 at canvas (0, 200) and the town camera shows 6 units across it.
SDL_Point TownPixel(float x, float y) {
    return {static_cast<int>(360.0f + x * 120.0f), static_cast<int>(440.0f - y * 120.0f)};
}

class WorldGalleryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        ResetGameProcess();
        Log::SetSink([](LogLevel, std::string_view) {});
        RegisterGameScenes();
        out = fs::temp_directory_path() / "world_gallery";
    }
    void TearDown() override {
        ResetGameProcess();
        Log::SetSink({});
    }
    fs::path out;
};

} // namespace

TEST_F(WorldGalleryTest, TheDemoRendersItsTownThroughThePreviewAsTheProgramDrawsIt) {
    GalleryOptions options;
    options.templateKeys = {kDemo};
    options.languages = {"English"};
    options.outDir = out;
    options.termFiles = GameTermFiles();
    const GalleryResult r = RenderGallery(options);
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_EQ(r.images.size(), 1u);
    const Surface gallery = LoadRgba(r.images[0]);
    ASSERT_NE(gallery, nullptr);

    // Above and below the preview the canvas shows; inside it, the town: the boss's purple body,
    // a follower's orange face, the red damage number over the boss.
    auto near = [](SDL_Color c, Uint8 r, Uint8 g, Uint8 b) {
        return std::abs(c.r - r) < 24 && std::abs(c.g - g) < 24 && std::abs(c.b - b) < 24;
    };
    EXPECT_TRUE(near(At(gallery, 360, 100), 0x9A, 0xD8, 0xF5));
    EXPECT_TRUE(near(At(gallery, 360, 1000), 0x9A, 0xD8, 0xF5));
    const SDL_Point boss = TownPixel(1.6f, -0.55f);
    EXPECT_TRUE(near(At(gallery, boss.x, boss.y), 0x9B, 0x59, 0xB6) ||
                near(At(gallery, boss.x, boss.y), 0x8E, 0x44, 0xAD))
        << int(At(gallery, boss.x, boss.y).r) << " " << int(At(gallery, boss.x, boss.y).g) << " "
        << int(At(gallery, boss.x, boss.y).b);
    int red = 0;
    for (int x = TownPixel(0.6f, 0).x; x < TownPixel(1.9f, 0).x; ++x) {
        red += near(At(gallery, x, TownPixel(0, 0.85f).y), 0xFF, 0x4D, 0x4D) ? 1 : 0;
    }
    EXPECT_GT(red, 5);

    // The program's own frame of the same template, with the gallery's settings: the same image.
    ApplicationOptions appOptions;
    appOptions.headless = true;
    appOptions.dataDir = out;
    appOptions.seed = 1;
    appOptions.fixedDt = 1.0f / 60.0f;
    appOptions.frames = 3;
    appOptions.canvasColor = Color::Hex(0x9AD8F5FF);
    appOptions.screenshot = out / "program.png";
    {
        Application app(appOptions);
        ASSERT_TRUE(app.Init());
        SceneManager::Shutdown();
        ASSERT_NE(Templates::Instantiate(kDemo), nullptr);
        app.Run();
        SceneManager::Shutdown();
    }
    const Surface program = LoadRgba(appOptions.screenshot);
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->h * program->pitch, gallery->h * gallery->pitch);
    int differing = 0;
    for (int y = 0; y < program->h; ++y) {
        for (int x = 0; x < program->w; ++x) {
            const SDL_Color a = At(program, x, y);
            const SDL_Color b = At(gallery, x, y);
            differing += (a.r != b.r || a.g != b.g || a.b != b.b) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(WorldGalleryTest, AnActorWithoutACameraIsFramedAtTheWorldOrigin) {
    GalleryOptions options;
    options.templateKeys = {"layouts/demo/WorldActor.json"};
    options.languages = {"English"};
    options.outDir = out;
    options.termFiles = GameTermFiles();
    const GalleryResult r = RenderGallery(options);
    ASSERT_TRUE(r.errors.empty()) << r.errors.front();
    ASSERT_EQ(r.images.size(), 1u);
    const Surface image = LoadRgba(r.images[0]);
    ASSERT_NE(image, nullptr);
    // The boss stands at the canvas centre (100 pixels per unit), not at the canvas colour.
    const SDL_Color centre = At(image, 360, 660);
    EXPECT_FALSE(centre.r == 0x9A && centre.g == 0xD8 && centre.b == 0xF5);
    const SDL_Color corner = At(image, 20, 20);
    EXPECT_TRUE(corner.r == 0x9A && corner.g == 0xD8 && corner.b == 0xF5);
}

TEST_F(WorldGalleryTest, TheDemoPreviewSendsATapOnTheBossToTheBoss) {
    auto renderer = Renderer::CreateHeadless();
    ASSERT_NE(renderer, nullptr);
    GameObject* demo = Templates::Instantiate(kDemo);
    ASSERT_NE(demo, nullptr);
    auto* preview = demo->GetComponentInChildren<WorldPreview>();
    ASSERT_NE(preview, nullptr);
    GameObject* hit = nullptr;
    int taps = 0;
    preview->onWorldTap.AddListener([&](GameObject* h, Vec2) {
        hit = h;
        ++taps;
    });
    auto frame = [] {
        Time::BeginFrame(1.0f / 60.0f);
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
        Input::BeginFrame();
    };
    frame();
    auto tap = [&](SDL_Point p) {
        const Vec2 at{static_cast<float>(p.x), static_cast<float>(p.y)};
        Input::InjectPointer(PointerPhase::Down, at);
        frame();
        Input::InjectPointer(PointerPhase::Up, at);
        frame();
    };
    tap(TownPixel(1.6f, -0.55f));
    ASSERT_EQ(taps, 1);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name(), "Boss");
    // A follower is on the layer Son, which the demo's preview does not hit.
    tap(TownPixel(-2.2f, -0.55f));
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(hit, nullptr);
    SceneManager::Shutdown();
}

// The window's renderer draws the demos pixel for pixel as the headless surface does. The window
// is the video system's off-screen one with the software renderer, which is what a desktop
// without a graphics driver gets too.
TEST_F(WorldGalleryTest, TheWindowDrawsTheDemosExactlyAsTheHeadlessRunDoes) {
    GalleryOptions options;
    options.templateKeys = {kDemo, "ui/SkeletonDemo.json", "ui/LayoutDemo.json"};
    options.languages = {"English", "Chinese"};
    options.termFiles = GameTermFiles();
    options.outDir = out / "headless";
    const GalleryResult headless = RenderGallery(options);
    ASSERT_TRUE(headless.errors.empty()) << headless.errors.front();

    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::optional<std::string> savedDriver =
        driver ? std::optional<std::string>(driver) : std::nullopt;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The window's pixels in plain memory, without a graphics library behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    options.window = true;
    options.outDir = out / "window";
    const GalleryResult window = RenderGallery(options);
    if (savedDriver) {
        setenv("SDL_VIDEODRIVER", savedDriver->c_str(), 1);
    } else {
        unsetenv("SDL_VIDEODRIVER");
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "");
    if (!window.errors.empty() && window.errors.front() == "no renderer") {
        GTEST_SKIP() << "no off-screen video driver in this SDL";
    }
    ASSERT_TRUE(window.errors.empty()) << window.errors.front();
    ASSERT_EQ(window.images.size(), 6u);
    ASSERT_EQ(headless.images.size(), 6u);
    for (size_t i = 0; i < window.images.size(); ++i) {
        SCOPED_TRACE(window.images[i].string());
        const Surface a = LoadRgba(headless.images[i]);
        const Surface b = LoadRgba(window.images[i]);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        int differing = 0;
        for (int y = 0; y < a->h; ++y) {
            for (int x = 0; x < a->w; ++x) {
                const SDL_Color p = At(a, x, y);
                const SDL_Color q = At(b, x, y);
                differing += (p.r != q.r || p.g != q.g || p.b != q.b) ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0);
    }
}
