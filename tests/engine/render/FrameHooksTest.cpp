// The application's draw hooks (over the drawn scene, before present) and pointer filters
// (taking a frame's pointer events before the scene sees them).
#include "engine/base/Time.h"
#include "engine/render/Application.h"
#include "engine/render/Input.h"
#include "engine/scene/SceneManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <array>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_order;
std::vector<size_t> g_seenEvents;
std::vector<bool> g_seenBack;

// Records where the scene update falls in the frame and what input it saw.
class Recorder : public Component {
protected:
    void Update() override {
        g_order.push_back("update");
        g_seenEvents.push_back(Input::Events().size());
        g_seenBack.push_back(Input::BackPressed());
    }
};

std::filesystem::path TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string(name) + "-" + std::to_string(SDL_GetPerformanceCounter()));
    std::filesystem::create_directories(dir);
    return dir;
}

// A solid square at the canvas' top left, drawn with the renderer's triangles.
void DrawSquare(Renderer& r, Color c, float size) {
    const SDL_Color sc{static_cast<Uint8>(c.r * 255.0f), static_cast<Uint8>(c.g * 255.0f),
                       static_cast<Uint8>(c.b * 255.0f), static_cast<Uint8>(c.a * 255.0f)};
    const std::array<SDL_Vertex, 4> v = {
        SDL_Vertex{{0, 0}, sc, {0, 0}}, SDL_Vertex{{size, 0}, sc, {0, 0}},
        SDL_Vertex{{size, size}, sc, {0, 0}}, SDL_Vertex{{0, size}, sc, {0, 0}}};
    const std::array<int, 6> idx = {0, 1, 2, 0, 2, 3};
    r.DrawGeometry(nullptr, v, idx);
}

std::array<uint8_t, 3> PixelOf(SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};
}

struct FrameHooks : ::testing::Test {
    void SetUp() override {
        g_order.clear();
        g_seenEvents.clear();
        g_seenBack.clear();
        dir = TempDir("frame-hooks");
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        Input::Reset();
    }
    ApplicationOptions Options(int64_t frames) const {
        ApplicationOptions o;
        o.headless = true;
        o.dataDir = dir / "data";
        o.frames = frames;
        o.canvasColor = Color::Hex(0x336699FF);
        return o;
    }
    std::filesystem::path dir;
};

} // namespace

TEST_F(FrameHooks, DrawHooksPaintOverTheSceneBeforePresentAndInTheFinalScreenshot) {
    ApplicationOptions o = Options(3);
    o.screenshot = dir / "final.png";
    Application app(o);
    ASSERT_TRUE(app.Init());
    GameObject::Create("R").AddComponent<Recorder>();
    std::vector<std::array<uint8_t, 3>> cornerAtFrameStart;
    app.AddFrameHook([&](Application& a) {
        g_order.push_back("frame");
        if (a.framesRun() > 0) {
            // The canvas still holds the last presented frame: what a script's screenshot reads.
            SDL_Surface* s = a.renderer().ReadCanvas();
            ASSERT_NE(s, nullptr);
            cornerAtFrameStart.push_back(PixelOf(s, 10, 10));
            SDL_FreeSurface(s);
        }
    });
    app.AddDrawHook([](Application&, Renderer& r) {
        g_order.push_back("draw 1");
        DrawSquare(r, Color::Hex(0xFF0000FF), 50.0f);
    });
    app.AddDrawHook([](Application&, Renderer& r) {
        g_order.push_back("draw 2"); // later hooks draw over earlier ones
        DrawSquare(r, Color::Hex(0x00FF00FF), 20.0f);
    });
    EXPECT_EQ(app.Run(), 0);

    const std::vector<std::string> frame = {"frame", "update", "draw 1", "draw 2"};
    std::vector<std::string> expected;
    for (int i = 0; i < 3; ++i) {
        expected.insert(expected.end(), frame.begin(), frame.end());
    }
    expected.insert(expected.end(), {"draw 1", "draw 2"}); // the final screenshot's drawing
    EXPECT_EQ(g_order, expected);
    ASSERT_EQ(cornerAtFrameStart.size(), 2u);
    for (const auto& px : cornerAtFrameStart) {
        EXPECT_EQ(px, (std::array<uint8_t, 3>{0x00, 0xFF, 0x00}));
    }

    SDL_Surface* shot = IMG_Load((dir / "final.png").string().c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    EXPECT_EQ(PixelOf(rgba, 10, 10), (std::array<uint8_t, 3>{0x00, 0xFF, 0x00}));
    EXPECT_EQ(PixelOf(rgba, 40, 40), (std::array<uint8_t, 3>{0xFF, 0x00, 0x00}));
    EXPECT_EQ(PixelOf(rgba, 100, 100), (std::array<uint8_t, 3>{0x33, 0x66, 0x99}))
        << "the scene's canvas colour outside the hooks' squares";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
}

// Frame by frame: which filter is asked, what it is shown, and what reaches the scene.
TEST_F(FrameHooks, APointerFilterTakesTheFramesPointerEventsBeforeTheScene) {
    Application app(Options(5));
    ASSERT_TRUE(app.Init());
    GameObject::Create("R").AddComponent<Recorder>();
    // Frame 0: down, 1: move + back, 2: up, 3: down, 4: nothing.
    bool taking = false;
    std::vector<size_t> firstSaw;
    int secondCalls = 0;
    app.AddPointerFilter([&](Application&, std::span<const PointerEvent> events) {
        firstSaw.push_back(events.size());
        return taking;
    });
    app.AddPointerFilter([&](Application&, std::span<const PointerEvent>) {
        ++secondCalls;
        return false;
    });
    // Added after the filters, yet its injected events reach them: filters run after every
    // frame hook.
    app.AddFrameHook([&](Application& a) {
        switch (a.framesRun()) {
        case 0:
            taking = true;
            Input::InjectPointer(PointerPhase::Down, {100, 200});
            break;
        case 1:
            Input::InjectPointer(PointerPhase::Move, {110, 210});
            Input::InjectBack();
            break;
        case 2:
            taking = false;
            Input::InjectPointer(PointerPhase::Up, {120, 220});
            break;
        case 3:
            Input::InjectPointer(PointerPhase::Down, {130, 230});
            break;
        default:
            break;
        }
    });
    bool heldAfterTakenDown = false;
    app.AddFrameHook([&](Application& a) {
        if (a.framesRun() == 1) {
            // The pointer went down in a frame whose events were taken: it is still held.
            heldAfterTakenDown = Input::IsPointerDown(0);
        }
    });
    EXPECT_EQ(app.Run(), 0);

    EXPECT_TRUE(heldAfterTakenDown);
    EXPECT_EQ(firstSaw, (std::vector<size_t>{1, 1, 1, 1, 0})) << "asked every frame";
    EXPECT_EQ(secondCalls, 3) << "not asked once the first took the events";
    EXPECT_EQ(g_seenEvents, (std::vector<size_t>{0, 0, 1, 1, 0}));
    EXPECT_EQ(g_seenBack, (std::vector<bool>{false, true, false, false, false}))
        << "a taken frame keeps its back press";
    EXPECT_TRUE(Input::IsPointerDown(0)) << "the last down was not taken";
    EXPECT_EQ(Input::PointerPosition(0), (Vec2{130, 230}));
}
