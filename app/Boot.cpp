// The program's first scene.
#include "app/Boot.h"

#include "app/TestScene.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Time.h"
#include "engine/bridge/DesktopOverlay.h"
#include "engine/bridge/DesktopPlatform.h"
#include "engine/render/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Font.h"
#include "engine/ui/Gallery.h"
#include "engine/ui/ScriptRunner.h"
#include "game/platform/views/GameScenes.h"
#include "game/platform/views/LoadingPanel.h"

#include <SDL_ttf.h>
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace {

// The drawn presenter over the game: its countdown runs with the game clock, it takes the taps
// (a tap counts when the finger lifts) while it shows, and it is drawn over the scene.
std::shared_ptr<engine::DesktopOverlay> MakeOverlay(engine::Application& app) {
    auto overlay = std::make_shared<engine::DesktopOverlay>();
    app.AddFrameHook(
        [overlay](engine::Application&) { overlay->Update(engine::Time::deltaTime()); });
    app.AddPointerFilter([overlay](engine::Application&,
                                   std::span<const engine::PointerEvent> events) {
        if (!overlay->IsShowing()) {
            return false;
        }
        for (const engine::PointerEvent& e : events) {
            if (e.phase == engine::PointerPhase::Up && e.pointerId == 0 && overlay->IsShowing()) {
                overlay->Tap(e.position);
            }
        }
        return true;
    });
    app.AddDrawHook([overlay](engine::Application&, engine::Renderer& r) { overlay->Draw(r); });
    return overlay;
}

// Where the overlay draws a button ("close" of the ad; "confirm" and "cancel" of the store and
// share sheets); nothing for another name. Its buttons sit at fixed points of the canvas, so a
// probe showing the right kind of request finds them.
std::optional<engine::Vec2> OverlayButtonPoint(std::string_view name) {
    using Button = engine::DesktopOverlay::Button;
    engine::DesktopOverlay probe;
    Button button = Button::None;
    if (name == "close") {
        button = Button::Close;
        probe.ShowAd({true, "probe", 5.0f}, [](engine::AdOutcome) {});
    } else if (name == "confirm" || name == "cancel") {
        button = name == "confirm" ? Button::Confirm : Button::Cancel;
        probe.ShowStoreSheet({"probe", "probe", "$1"}, [](bool) {});
    }
    const engine::Rect r = probe.ButtonRect(button);
    if (r.width <= 0.0f) {
        return std::nullopt;
    }
    return engine::Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

// What a script's {"waitFor": "$..."} names mean; nothing for an unknown name. The overlay names
// say what it shows ("closable": an ad whose countdown ran out, so its close button closes it as
// watched); "$platform.idle": the stand-ins have sent every answer and the main thread has taken
// them (an ad is loaded, the store is ready), so a tap that needs them is not dropped.
std::optional<bool> ScriptCondition(std::string_view name) {
    using Kind = engine::DesktopOverlay::Kind;
    if (name == "$platform.idle") {
        return engine::DesktopPlatform::WaitIdle(0.0) && engine::MainThreadQueue::Pending() == 0;
    }
    constexpr std::string_view kPrefix = "$overlay.";
    if (!name.starts_with(kPrefix)) {
        return std::nullopt;
    }
    const std::string_view what = name.substr(kPrefix.size());
    const auto overlay =
        std::dynamic_pointer_cast<engine::DesktopOverlay>(engine::DesktopPlatform::Presenter());
    const std::optional<Kind> shown = overlay ? overlay->Showing() : std::nullopt;
    if (what == "none") {
        return !shown.has_value();
    }
    if (what == "ad") {
        return shown == Kind::Ad;
    }
    if (what == "closable") {
        return shown == Kind::Ad && overlay->CountdownLeft() <= 0.0f;
    }
    if (what == "store") {
        return shown == Kind::Store;
    }
    if (what == "share") {
        return shown == Kind::Share;
    }
    return std::nullopt;
}

// A script taps the overlay's buttons by name ({"tap": "$overlay.confirm"}): the names become
// their canvas points before the steps run. False (error set) for an unknown button name or an
// unknown condition to wait for.
bool ResolveOverlayTaps(nlohmann::json& steps, std::string* error) {
    constexpr std::string_view kPrefix = "$overlay.";
    if (!steps.is_array()) {
        return true; // the runner reports what is wrong with it
    }
    for (nlohmann::json& step : steps) {
        if (step.is_object() && step.contains("waitFor") && step["waitFor"].is_string()) {
            const std::string name = step["waitFor"].get<std::string>();
            if (name.starts_with('$') && !ScriptCondition(name).has_value()) {
                *error = "a script cannot wait for " + name;
                return false;
            }
        }
        if (!step.is_object() || !step.contains("tap") || !step["tap"].is_string()) {
            continue;
        }
        const std::string target = step["tap"].get<std::string>();
        if (!target.starts_with(kPrefix)) {
            continue;
        }
        const auto point = OverlayButtonPoint(std::string_view(target).substr(kPrefix.size()));
        if (!point) {
            *error = "the overlay has no button " + target;
            return false;
        }
        step["tap"] = nlohmann::json::array({point->x, point->y});
    }
    return true;
}

} // namespace

bool StartProgram(const ProgramOptions& options) {
    if (options.testScene) {
        RegisterTestScene();
        return engine::SceneManager::LoadScene(TestSceneKey);
    }
    LoadingPanel::forcedLanguage = options.language;
    engine::Application* app = engine::Application::Current();
    engine::DesktopPlatform::Install({}, app ? MakeOverlay(*app) : nullptr);
    RegisterGameScenes();
    return engine::SceneManager::LoadScene(kLoadingSceneKey);
}

// Two references: the application's shutdown gives one back for the world texts' faces (it does
// not take one of its own when the library already runs), the other keeps the library alive until
// the interface's faces are closed.
bool InstallScript(engine::Application& app, const ProgramOptions& options) {
    if (options.script.empty()) {
        return true;
    }
    std::string error;
    std::ifstream in(options.script, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "game: %s: cannot be read\n", options.script.c_str());
        return false;
    }
    nlohmann::json steps = nlohmann::json::parse(in, nullptr, false);
    std::shared_ptr<engine::ScriptRunner> runner;
    if (ResolveOverlayTaps(steps, &error)) {
        runner = engine::ScriptRunner::Parse(steps.is_discarded() ? "" : steps.dump(), &error);
    }
    if (!runner) {
        std::fprintf(stderr, "game: %s\n", error.c_str());
        return false;
    }
    runner->condition = [](std::string_view name) { return ScriptCondition(name).value_or(false); };
    engine::ScriptRunner::Install(app, std::move(runner));
    return true;
}

int RunGameGallery(int argc, char** argv) {
    RegisterGameScenes();
    return engine::RunGallery(argc, argv);
}

void StopProgram() {
    if (engine::DesktopPlatform::IsInstalled()) {
        engine::DesktopPlatform::Uninstall();
    }
}

TextLibraryScope::TextLibraryScope() : baseline_(TTF_WasInit()) {
    TTF_Init();
    TTF_Init();
}

TextLibraryScope::~TextLibraryScope() {
    engine::FontLibrary::Shutdown();
    while (TTF_WasInit() > baseline_) {
        TTF_Quit();
    }
}
