// The animation demo scene rendered headless: frames are written as PNG (to the folder in
// ANIM_DEMO_DIR, or "anim_demo" under the working directory) and checked for motion, the
// state switches and the render-texture portrait.
#include "engine/anim/AnimSprites.h"
#include "engine/anim/AnimationDemo.h"
#include "engine/anim/AnimationDemoDriver.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};

class DemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        Paths::SetDataDir(std::filesystem::temp_directory_path() / "anim_demo_test_data");
        renderer = Renderer::CreateHeadless();
        ASSERT_NE(renderer, nullptr);
        Time::Reset();
        Time::SetFixedStep(1.0f / 30.0f);
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) {
                errors.emplace_back(line);
            }
        });
        const char* dir = std::getenv("ANIM_DEMO_DIR");
        out = dir ? dir : "anim_demo";
        std::filesystem::create_directories(out);
    }
    void TearDown() override {
        Log::SetSink({});
        SceneManager::Shutdown();
        AnimSprites::Clear();
        renderer.reset();
        Time::SetFixedStep(0.0f);
        Time::Reset();
    }
    void Frame() {
        Time::BeginFrame(0.0);
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
        renderer->BeginFrame();
        RenderSystem::Render(*renderer);
    }
    std::vector<Rgb> Grab() {
        SDL_Surface* s = renderer->ReadCanvas();
        EXPECT_NE(s, nullptr);
        std::vector<Rgb> px;
        if (!s) {
            return px;
        }
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            for (int x = 0; x < s->w; ++x) {
                px.push_back({row[x * 4], row[x * 4 + 1], row[x * 4 + 2]});
            }
        }
        SDL_FreeSurface(s);
        return px;
    }
    // Pixels that differ inside a canvas rectangle (x, y down, in canvas pixels).
    static int Changed(const std::vector<Rgb>& a, const std::vector<Rgb>& b, int x0, int y0, int x1,
                       int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const size_t i = static_cast<size_t>(y) * Renderer::CanvasWidth + x;
                n += a[i] == b[i] ? 0 : 1;
            }
        }
        return n;
    }

    std::unique_ptr<Renderer> renderer;
    std::vector<std::string> errors;
    std::filesystem::path out;
};

} // namespace

TEST_F(DemoTest, RendersMovingFiguresAndSwitchesStates) {
    RegisterAnimationDemo();
    ASSERT_TRUE(SceneManager::LoadScene(AnimationDemoScene));
    auto* driver = SceneManager::FindObjectOfType<AnimationDemoDriver>();
    ASSERT_NE(driver, nullptr);
    Animator* boss = driver->boss.Get();
    Animator* son = driver->follower.Get();
    ASSERT_TRUE(boss && son && driver->role && driver->room && driver->finger);

    std::vector<std::vector<Rgb>> shots;
    std::set<std::string> bossStates, sonStates, fingerStates;
    bool roleTapSeen = false, loveSeen = false;
    // 7 seconds at 30 frames per second; a picture every half second.
    for (int frame = 1; frame <= 210; ++frame) {
        Frame();
        bossStates.insert(std::string(boss->currentStateName()));
        sonStates.insert(std::string(son->currentStateName()));
        fingerStates.insert(std::string(driver->finger->currentStateName()));
        roleTapSeen |= driver->role->IsPlaying("dianji");
        loveSeen |= driver->room->IsPlaying("love");
        if (frame % 15 == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "frame_%03d.png", frame);
            ASSERT_TRUE(renderer->SaveScreenshot(out / name));
            shots.push_back(Grab());
        }
    }
    EXPECT_TRUE(errors.empty()) << errors.front();

    // The state machines went through their states, and the boss's exit hook fired.
    // "Gone" is never seen at a frame's end: the exit hook of "Dead" plays "Idle" at once.
    EXPECT_EQ(bossStates, (std::set<std::string>{"Idle", "Attack", "Dead"}));
    EXPECT_EQ(driver->bossRevivals, 1) << "the boss dies at 5.3 s and leaves Dead 1.2 s later";
    EXPECT_EQ(boss->controller(), driver->bossKinds[1].get()) << "and comes back as kind 2";
    EXPECT_TRUE(sonStates.count("Walk") && sonStates.count("Idle"));
    EXPECT_EQ(fingerStates, (std::set<std::string>{"Idle", "Down", "Up"}));
    EXPECT_TRUE(roleTapSeen);
    EXPECT_TRUE(loveSeen);
    EXPECT_GE(driver->taps, 2);

    // Things move: the room (top half), the role figure (lower left) and the portrait (top
    // right, drawn through a render texture) change from one picture to the next.
    ASSERT_EQ(shots.size(), 14u);
    EXPECT_GT(Changed(shots[0], shots[1], 0, 0, 720, 600), 100) << "room";
    EXPECT_GT(Changed(shots[1], shots[2], 0, 880, 360, 1280), 100) << "role figure";
    EXPECT_GT(Changed(shots[0], shots[3], 550, 0, 720, 150), 20) << "portrait";
    // The portrait's background colour is there, so the render texture was drawn and shown.
    const Rgb portraitBg{0xFF, 0xF1, 0xB8};
    EXPECT_EQ(shots[0][static_cast<size_t>(20) * 720 + 700 - 5], portraitBg);
}

TEST_F(DemoTest, SameFramesUnderAFixedStep) {
    RegisterAnimationDemo();
    auto run = [&] {
        SceneManager::LoadScene(AnimationDemoScene);
        Time::Reset();
        for (int i = 0; i < 40; ++i) {
            Frame();
        }
        auto px = Grab();
        SceneManager::Shutdown();
        return px;
    };
    const auto first = run();
    EXPECT_EQ(Changed(first, run(), 0, 0, 720, 1280), 0);
}
