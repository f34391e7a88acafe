// Application: set-up, the frame, pacing and shutdown.
#include "engine/render/Application.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "engine/render/Input.h"
#include "engine/render/RasterCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldText.h"
#include "engine/scene/SceneManager.h"

#include <SDL.h>
#include <algorithm>

namespace engine {
namespace {

Application* g_current = nullptr;
// A frame after a long stall (debugger, dragged window) counts as at most this long.
constexpr double MaxFrameSeconds = 1.0 / 3.0;

} // namespace

Application* Application::Current() {
    return g_current;
}

Application::Application(ApplicationOptions options) : options_(std::move(options)) {
    g_current = this;
}

Application::~Application() {
    if (g_current == this) {
        g_current = nullptr;
    }
    renderer_.reset();
    if (sdlStarted_) {
        SDL_Quit();
    }
}

bool Application::Init() {
    // Timers and events are enough headless; the window backend starts video itself.
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Application: cannot start SDL: ") + SDL_GetError());
        return false;
    }
    sdlStarted_ = true;
    if (options_.dataDir.empty()) {
        if (char* pref = SDL_GetPrefPath("SonsIdle", "SonsIdle")) {
            options_.dataDir = pref;
            SDL_free(pref);
        } else {
            options_.dataDir = "data";
        }
    }
    Paths::SetDataDir(options_.dataDir);
    RasterCache::SetDirectory(options_.dataDir / "cache" / "raster");
    Time::Reset();
    Time::SetFixedStep(options_.fixedDt > 0.0f ? options_.fixedDt : 0.0f);
    Random::InitState(options_.seed ? *options_.seed
                                    : static_cast<uint32_t>(WallClock::UtcNow().ticks));
    Input::Reset();
    renderer_ = options_.headless
                    ? Renderer::CreateHeadless()
                    : Renderer::CreateWindow(options_.title.c_str(), options_.windowWidth,
                                             options_.windowHeight);
    if (!renderer_) {
        return false;
    }
    if (!options_.frames && options_.headless) {
        options_.frames = 1;
    }
    lastCounter_ = SDL_GetPerformanceCounter();
    lastInputCounter_ = lastCounter_;
    return true;
}

void Application::AddFrameHook(std::function<void(Application&)> hook) {
    hooks_.push_back(std::move(hook));
}

void Application::AddPointerFilter(PointerFilter filter) {
    filters_.push_back(std::move(filter));
}

void Application::AddDrawHook(DrawHook hook) {
    drawHooks_.push_back(std::move(hook));
}

void Application::FilterPointers() {
    for (size_t i = 0; i < filters_.size(); ++i) {
        if (filters_[i](*this, Input::Events())) {
            // Starting the input frame again drops its pointer events and back press; the
            // pointers' held state and positions are kept, and the back press is put back.
            const bool back = Input::BackPressed();
            Input::BeginFrame();
            if (back) {
                Input::InjectBack();
            }
            return;
        }
    }
}

void Application::DrawFrame() {
    renderer_->BeginFrame(options_.canvasColor);
    RenderSystem::Render(*renderer_);
    for (size_t i = 0; i < drawHooks_.size(); ++i) {
        drawHooks_[i](*this, *renderer_);
    }
}

bool Application::DrawsUnderPacing(const ApplicationOptions& options, double sinceInput,
                                   double sinceDraw) {
    const bool idle =
        !options.headless && options.idleFps > 0 && sinceInput >= options.idleAfterSeconds;
    if (!idle) {
        return true;
    }
    // Half a loop frame of slack, so that a 60 Hz loop drawing at 30 Hz draws every other frame
    // instead of drifting.
    const double slack = 0.5 * options.idleFps / std::max(options.targetFps, 1);
    return sinceDraw >= (1.0 - slack) / options.idleFps;
}

bool Application::DrawsThisFrame(uint64_t now) {
    bool active = !Input::Events().empty() || Input::BackPressed();
    for (int id = 0; id < Input::MaxPointers && !active; ++id) {
        active = Input::IsPointerDown(id); // a held press or a drag
    }
    if (active) {
        lastInputCounter_ = now;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    if (!DrawsUnderPacing(options_, static_cast<double>(now - lastInputCounter_) / frequency,
                          static_cast<double>(now - lastDrawCounter_) / frequency)) {
        return false;
    }
    lastDrawCounter_ = now;
    return true;
}

void Application::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!paused_) {
                paused_ = true;
                SceneManager::NotifyPause(true);
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (paused_) {
                paused_ = false;
                SceneManager::NotifyPause(false);
            }
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            // Render textures (and with a lost device, everything) lost their pixels.
            renderer_->Invalidate();
            break;
        case SDL_WINDOWEVENT:
            // Frames that change nothing are not presented again: a window uncovered, resized
            // or shown again is given the whole picture once more.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN ||
                e.window.event == SDL_WINDOWEVENT_RESTORED) {
                renderer_->Invalidate();
            }
            Input::HandleEvent(e, *renderer_);
            break;
        default:
            Input::HandleEvent(e, *renderer_);
            break;
        }
    }
}

bool Application::Frame() {
    const uint64_t now = SDL_GetPerformanceCounter();
    const double real = static_cast<double>(now - lastCounter_) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    Time::BeginFrame(std::min(real, MaxFrameSeconds));
    MainThreadQueue::Drain();
    Input::BeginFrame();
    PollEvents();
    for (size_t i = 0; i < hooks_.size(); ++i) {
        hooks_[i](*this);
    }
    FilterPointers();
    SceneManager::Update();
    SceneManager::LateUpdate();
    SceneManager::EndFrame();
    if (DrawsThisFrame(now)) {
        DrawFrame();
        renderer_->Present();
    }
    ++framesRun_;

    if (!options_.headless && options_.targetFps > 0) {
        // Vsync usually paces the frame already; this caps faster displays and covers
        // renderers without vsync and frames that were not presented (nothing changed), so the
        // game logic keeps its rate while an idle screen costs next to nothing.
        const double target = 1.0 / options_.targetFps;
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < target - 0.001) {
            SDL_Delay(static_cast<Uint32>((target - spent) * 1000.0));
        }
    }
    return !quit_;
}

int Application::Run() {
    if (!renderer_ && !Init()) {
        return 1;
    }
    const int64_t limit = options_.frames.value_or(-1);
    while (!quit_ && (limit < 0 || framesRun_ < limit)) {
        Frame();
    }
    int code = 0;
    if (!options_.screenshot.empty()) {
        // The last frame was presented; the headless surface (and a window's back buffer right
        // after a frame) still holds it, but draw it again so the read never depends on it.
        DrawFrame();
        if (renderer_->SaveScreenshot(options_.screenshot)) {
            Log::Info("screenshot written to " + options_.screenshot.string());
        } else {
            code = 1;
        }
    }
    SceneManager::NotifyQuit();
    SceneManager::Shutdown();
    WorldText::CloseFonts();
    return code;
}

} // namespace engine
