// The application loop (fixed step, frame count, screenshot, quit), pointer input and particles.
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/Application.h"
#include "engine/render/Input.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneManager.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Runs the application loop headless, feeds hand-built SDL events to the pointer input and steps a
// particle system frame by frame. A component adds its callbacks to one global tally, which
// outlives the scene, so the loop tests can clear it first and read it after Run() has shut
// everything down. Time, Random, Input and the scene are process-wide as well, so a test that
// depends on them sets a known state before it starts or puts the state back at the end.
struct Counts {
    int updates = 0;
    int quits = 0;
    int pauses = 0;
    float lastTime = 0;
};
Counts g_counts;

class Counter : public Component {
protected:
    void Update() override {
        ++g_counts.updates;
        // Overwritten on each update, so after the run it holds the time seen by the last frame.
        g_counts.lastTime = Time::time();
    }
    void OnApplicationQuit() override { ++g_counts.quits; }
    // The flag is ignored: entering and leaving a pause both count, so one round trip adds 2.
    void OnApplicationPause(bool) override { ++g_counts.pauses; }
};

// The performance counter in the name keeps separate runs out of each other's files. The directory
// exists on return, and the caller has to remove it.
std::filesystem::path TempDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string(name) + "-" + std::to_string(SDL_GetPerformanceCounter()));
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST(Loop, HeadlessRunWithFixedStepFramesAndScreenshot) {
    g_counts = {};
    const auto dir = TempDir("loop");
    ApplicationOptions o;
    o.headless = true;
    o.dataDir = dir / "data";
    o.seed = 42;
    o.fixedDt = 0.05f;
    o.frames = 10;
    o.screenshot = dir / "shot.png";
    o.canvasColor = Color::Hex(0x336699FF);
    Application app(o);
    ASSERT_TRUE(app.Init());
    EXPECT_EQ(Paths::DataDir(), dir / "data");
    // This must be the first draw after Init(). Reseeding with 42 and drawing from the same range
    // gives the same number only if Init() seeded the generator and nothing has drawn since.
    const int first = Random::Range(0, 1 << 30);
    Random::InitState(42);
    EXPECT_EQ(Random::Range(0, 1 << 30), first) << "seeded from the options";

    GameObject::Create("C").AddComponent<Counter>();
    int posted = 0;
    // Both lambdas capture locals by reference, so the counters must outlive Run(). The posted
    // task runs once, while the hook runs on every frame.
    MainThreadQueue::Post([&] { ++posted; });
    int hooks = 0;
    app.AddFrameHook([&](Application&) { ++hooks; });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.framesRun(), 10);
    EXPECT_EQ(hooks, 10);
    EXPECT_EQ(posted, 1);
    EXPECT_EQ(g_counts.updates, 10);
    EXPECT_FLOAT_EQ(g_counts.lastTime, 0.5f) << "ten fixed steps of 0.05 s";
    EXPECT_EQ(g_counts.quits, 1);
    EXPECT_EQ(SceneManager::Find("C"), nullptr) << "shut down after the run";

    SDL_Surface* shot = IMG_Load((dir / "shot.png").string().c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    // Skips 100 rows by pitch, which may include padding, then 100 pixels of 4 bytes. RGBA32 fixes
    // the byte order in memory as R, G, B, A on any platform, so p[0] is red.
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + 100 * rgba->pitch + 100 * 4;
    EXPECT_EQ(p[0], 0x33);
    EXPECT_EQ(p[1], 0x66);
    EXPECT_EQ(p[2], 0x99);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(shot);
    std::filesystem::remove_all(dir);
    // The step is global and would otherwise carry over into later tests of the same process.
    Time::SetFixedStep(0);
}

TEST(Loop, AnUntouchedWindowDrawsEveryOtherFrameAndInputBringsTheFullRateBack) {
    ApplicationOptions window; // 60 frames a second, 30 pictures after 3 s without input
    ApplicationOptions headless;
    headless.headless = true;
    ApplicationOptions off;
    off.idleFps = 0;
    const double frame = 1.0 / 60.0;
    struct Case {
        const ApplicationOptions* options;
        double sinceInput;
        double sinceDraw;
        bool draws;
    };
    // The idle limit is inclusive: 2.9 s still draws each frame, 3.0 s does not. Idle pictures are
    // 1/30 s = 33.3 ms apart, yet 30 ms already draws and 20 ms does not, so the threshold lies
    // somewhat below the full period.
    const Case cases[] = {
        {&window, 0.0, frame, true},     // touched: every frame
        {&window, 2.9, frame, true},     // not idle yet
        {&window, 3.0, frame, false},    // idle: the frame after a drawn one waits
        {&window, 3.0, 2 * frame, true}, // and the next one draws
        {&window, 60.0, 0.030, true},    // a late loop frame still draws (no drift)
        {&window, 60.0, 0.020, false},   // too soon for the next picture
        {&headless, 60.0, frame, true},  // headless runs draw every frame
        {&off, 60.0, frame, true},       // pacing off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sinceInput << " s idle, " << c.sinceDraw << " s");
        EXPECT_EQ(Application::DrawsUnderPacing(*c.options, c.sinceInput, c.sinceDraw), c.draws);
    }
}

TEST(Loop, QuitFromAHookAndPauseEvents) {
    g_counts = {};
    ApplicationOptions o;
    o.headless = true;
    o.dataDir = TempDir("loop-quit");
    o.frames = -1; // until quit
    Application app(o);
    ASSERT_TRUE(app.Init());
    GameObject::Create("C").AddComponent<Counter>();
    // The hook sees the number of frames finished before the current one. Quit() at 3 therefore
    // comes during the fourth frame, which still completes, and framesRun() ends at 4.
    app.AddFrameHook([](Application& a) {
        if (a.framesRun() == 1) {
            // SDL_PushEvent copies the event into the queue, so the same variable can be changed
            // and pushed again. Pushing two frames ahead of the quit leaves the loop time to
            // handle both.
            SDL_Event e{};
            e.type = SDL_APP_WILLENTERBACKGROUND;
            SDL_PushEvent(&e);
            e.type = SDL_APP_DIDENTERFOREGROUND;
            SDL_PushEvent(&e);
        }
        if (a.framesRun() == 3) {
            a.Quit();
        }
    });
    EXPECT_EQ(app.Run(), 0);
    EXPECT_EQ(app.framesRun(), 4);
    EXPECT_EQ(g_counts.pauses, 2);
    EXPECT_EQ(g_counts.quits, 1);
    std::filesystem::remove_all(o.dataDir);
}

TEST(InputTest, MouseTouchAndBack) {
    auto renderer = Renderer::CreateHeadless(1440, 1280); // canvas offset 360 px to the right
    ASSERT_NE(renderer, nullptr);
    Input::Reset();
    // SDL_Event is a union, so the coordinates must go into the member that matches the type:
    // motion for moves, button for presses and releases.
    auto mouse = [&](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Input::HandleEvent(e, *renderer);
    };
    // SDL gives finger positions as fractions of the window. Here (0.5, 0.5) is pixel (720, 640),
    // which becomes canvas (360, 640) once the 360 px offset is taken off.
    auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Input::HandleEvent(e, *renderer);
    };

    Input::BeginFrame();
    mouse(SDL_MOUSEMOTION, 400, 10); // hover: no event
    mouse(SDL_MOUSEBUTTONDOWN, 460, 100);
    mouse(SDL_MOUSEMOTION, 470, 110);
    ASSERT_EQ(Input::Events().size(), 2u);
    EXPECT_EQ(Input::Events()[0].phase, PointerPhase::Down);
    EXPECT_EQ(Input::Events()[0].position, (Vec2{100, 100}));
    EXPECT_EQ(Input::Events()[1].position, (Vec2{110, 110}));
    EXPECT_TRUE(Input::IsPointerDown());
    EXPECT_TRUE(Input::PrimaryDownThisFrame());
    // Starts a new event list and clears the this-frame flags, but the button stays held; without
    // that the release below would not count as an up.
    Input::BeginFrame();
    mouse(SDL_MOUSEBUTTONUP, 470, 110);
    mouse(SDL_MOUSEBUTTONUP, 470, 110); // a second release is not a second up
    EXPECT_EQ(Input::Events().size(), 1u);
    EXPECT_TRUE(Input::PrimaryUpThisFrame());
    EXPECT_FALSE(Input::PrimaryDownThisFrame());

    // One finger: a second finger is ignored until the first lifts.
    Input::BeginFrame();
    // Four calls give two events. Finger 7 becomes pointer 0, and both events of finger 8 are
    // dropped because 7 is still down.
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.6f, 0.5f);
    finger(SDL_FINGERMOTION, 8, 0.6f, 0.6f);
    finger(SDL_FINGERUP, 7, 0.5f, 0.25f);
    ASSERT_EQ(Input::Events().size(), 2u);
    EXPECT_EQ(Input::Events()[0].pointerId, 0);
    EXPECT_EQ(Input::Events()[0].position, (Vec2{360, 640}));
    EXPECT_EQ(Input::Events()[1].phase, PointerPhase::Up);
    EXPECT_EQ(Input::Events()[1].position, (Vec2{360, 320}));

    // Multi-touch: each finger its own pointer.
    Input::SetMultiTouch(true);
    Input::BeginFrame();
    finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
    finger(SDL_FINGERDOWN, 8, 0.6f, 0.5f);
    finger(SDL_FINGERUP, 8, 0.6f, 0.5f);
    ASSERT_EQ(Input::Events().size(), 3u);
    // Finger 8 is pointer 1 and keeps that number through its release, while finger 7 stays down
    // as pointer 0.
    EXPECT_EQ(Input::Events()[1].pointerId, 1);
    EXPECT_EQ(Input::Events()[2].pointerId, 1);
    EXPECT_TRUE(Input::IsPointerDown(0));
    EXPECT_FALSE(Input::IsPointerDown(1));

    // Escape is the back button; injected events arrive like real ones.
    Input::BeginFrame();
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Input::HandleEvent(key, *renderer);
    EXPECT_TRUE(Input::BackPressed());
    // Injected positions are already in canvas units: (5, 6) arrives unchanged, without the 360 px
    // offset.
    Input::InjectPointer(PointerPhase::Down, {5, 6}, 2);
    EXPECT_EQ(Input::Events().back().position, (Vec2{5, 6}));
    Input::BeginFrame();
    EXPECT_FALSE(Input::BackPressed());
    EXPECT_TRUE(Input::Events().empty());
    // Multi-touch is still on and pointers 0 and 2 are still down, which would disturb a later
    // user of Input.
    Input::Reset();
}

TEST(Particles, PlayEmitStopAndDie) {
    Time::Reset();
    Time::SetFixedStep(0.1f);
    Random::InitState(1);
    GameObject& o = GameObject::Create("P");
    ParticleSystem& p = o.AddComponent<ParticleSystem>();
    p.burst = 5;
    p.emissionRate = 10; // one per 0.1 s frame
    p.duration = 0.5f;
    // Lies between three and four steps of 0.1 s, so rounding cannot shift the frame in which a
    // particle dies.
    p.lifetime = 0.35f;
    p.maxParticles = 8;
    // Time advances first so that Update() sees the new step. The fixed step supplies the 0.1 s,
    // although 0 is passed in.
    auto frame = [] {
        Time::BeginFrame(0);
        SceneManager::Update();
        SceneManager::LateUpdate();
        SceneManager::EndFrame();
    };
    EXPECT_FALSE(p.IsPlaying());
    p.Play();
    EXPECT_TRUE(p.IsPlaying());
    // The burst appears within Play() itself, before any frame has run.
    EXPECT_EQ(p.particleCount(), 5);
    frame(); // Start runs; the first Update simulates 0.1 s
    // 5 from the burst plus 10 per second * 0.1 s = 6.
    EXPECT_EQ(p.particleCount(), 6);
    // With the frame above this makes five steps, 0.5 s, the whole duration. The burst has died by
    // then, but particles emitted later have not.
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    EXPECT_FALSE(p.IsEmitting()) << "the 0.5 s cycle ended";
    EXPECT_TRUE(p.IsPlaying()) << "particles still alive";
    EXPECT_LE(p.particleCount(), 8);
    // Another 0.4 s exceeds the 0.35 s lifetime, so the last particle dies too. IsPlaying() turns
    // false only when emission has ended and no particle is left.
    for (int i = 0; i < 4; ++i) {
        frame();
    }
    EXPECT_FALSE(p.IsPlaying());
    p.loop = true;
    p.Play();
    // 20 steps are 2 s, four full cycles of 0.5 s.
    for (int i = 0; i < 20; ++i) {
        frame();
    }
    EXPECT_TRUE(p.IsEmitting()) << "a looping system keeps emitting";
    // Passing true also drops the living particles; otherwise they would keep IsPlaying() true for
    // a while.
    p.Stop(true);
    EXPECT_FALSE(p.IsPlaying());
    SceneManager::Shutdown();
    Time::SetFixedStep(0);
}
