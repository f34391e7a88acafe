// The application loop shared by the program and the tests: sets up the renderer (window or
// headless), the clocks and the random seed, then runs frames:
//   Time::BeginFrame, MainThreadQueue::Drain, input, frame hooks, pointer filters, scene
//   Update/LateUpdate, deferred destroys (and scene loads), drawing, draw hooks, present, frame
//   pacing. A frame whose picture is the one already shown is neither drawn nor presented
//   (Renderer), and a window left untouched draws at a lower rate (idleFps); the frame itself,
//   with all its logic, still runs at the same rate.
// Pause and resume (SDL_APP_WILLENTERBACKGROUND / SDL_APP_DIDENTERFOREGROUND) and quit reach the
// components through SceneManager::NotifyPause / NotifyQuit.
#pragma once

#include "engine/base/Math.h"
#include "engine/render/Input.h"
#include "engine/render/Renderer.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct ApplicationOptions {
    bool headless = false;
    // Empty: SDL_GetPrefPath of the game (headless runs too, so pass one in tests).
    std::filesystem::path dataDir;
    std::optional<uint32_t> seed; // none: seeded from the wall clock
    float fixedDt = 0.0f;         // > 0: every frame covers exactly this many seconds
    // Frames to run; a negative count runs until quit. Headless runs default to one frame.
    std::optional<int64_t> frames;
    std::filesystem::path screenshot; // written after the last frame when not empty
    std::string title = "Sons Idle";
    int windowWidth = 405; // portrait, the canvas aspect at a desktop-friendly size
    int windowHeight = 720;
    int targetFps = 60;
    // A window nobody has touched for idleAfterSeconds draws at most idleFps pictures a second
    // (the game logic keeps targetFps): what moves on its own (walkers, idle animations) moves
    // a little less smoothly while the player only looks, and costs half the battery. Any input
    // brings the full rate back at once. 0 turns it off. Headless runs draw every frame.
    int idleFps = 30;
    double idleAfterSeconds = 3.0;
    Color canvasColor = Color::Black();
};

class Application {
public:
    explicit Application(ApplicationOptions options);
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    ~Application();

    // The renderer, data directory, clock mode and seed. False (logged) when no renderer can be
    // made.
    bool Init();
    // Runs frames until quit or the frame count; notifies quit, writes the screenshot, shuts
    // the scenes down. Returns the process exit code (0, or 1 when the screenshot failed).
    int Run();
    // One frame; false once quit was requested.
    bool Frame();
    // Asks the loop to stop after the current frame.
    void Quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Runs every frame after input and before the scene update (scripts, tools).
    void AddFrameHook(std::function<void(Application&)> hook);
    // Runs every frame after the frame hooks (so it also sees the pointer events they injected)
    // and before the scene update, with the frame's pointer events (possibly none). A filter
    // that returns true takes them all: later filters and the scene (the interface's event
    // system) see no pointer event this frame. Held pointers stay held, and a back press stays.
    // For something drawn over the scene that takes the taps while it shows.
    using PointerFilter = std::function<bool(Application&, std::span<const PointerEvent>)>;
    void AddPointerFilter(PointerFilter filter);
    // Runs every frame after the scene is drawn and before present, in the order added, to draw
    // over the scene on the canvas (overlays, tools). Also runs when the final screenshot is
    // drawn.
    using DrawHook = std::function<void(Application&, Renderer&)>;
    void AddDrawHook(DrawHook hook);

    Renderer& renderer() { return *renderer_; }
    const ApplicationOptions& options() const { return options_; }
    int64_t framesRun() const { return framesRun_; }
    static Application* Current();
    // Whether a frame is drawn under the idle pacing, `sinceInput` seconds after the last input
    // and `sinceDraw` after the last drawn frame: always while the player is active (or
    // headless, or with idleFps 0); when idle, once a picture of idleFps is due.
    static bool DrawsUnderPacing(const ApplicationOptions& options, double sinceInput,
                                 double sinceDraw);

private:
    void PollEvents();
    void FilterPointers();
    void DrawFrame();
    bool DrawsThisFrame(uint64_t now);

    ApplicationOptions options_;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::function<void(Application&)>> hooks_;
    std::vector<PointerFilter> filters_;
    std::vector<DrawHook> drawHooks_;
    uint64_t lastCounter_ = 0;
    uint64_t lastInputCounter_ = 0; // the last frame with input, for idle pacing
    uint64_t lastDrawCounter_ = 0;  // the last frame drawn
    int64_t framesRun_ = 0;
    bool quit_ = false;
    bool paused_ = false;
    bool sdlStarted_ = false;
};

} // namespace engine
