// Scripted input for tests and tools (`--script FILE`): a JSON list of steps run one after the
// other from the application's frame hook, each frame's pointer events injected through the
// input module as a finger would make them.
//
//   [
//     {"wait": 0.5},                          seconds of game time
//     {"frames": 2},                          frames
//     {"waitFor": "Canvas/Dialog"},           until the object exists and is active, or
//     {"waitFor": "$overlay.ad", "timeout": 5},  until the condition hook says a "$" name holds;
//                                             checked every frame, for at most "timeout" seconds
//                                             of wall-clock time (default 20), after which the
//                                             step fails and the script goes on
//     {"tap": "Canvas/Dialog/OkButton"},      the centre of an object's rectangle (or, for a
//                                             scene object, where a camera shows it: on the
//                                             canvas or through the raw image showing the
//                                             camera's render texture), or
//     {"tap": [360, 640], "hold": 1.2},       a canvas point (x right, y down); held for seconds
//     {"tap": "...", "hold": 1, "screenshot": "held.png"},  the screenshot just before release
//     {"drag": "Canvas/Dialog/List", "by": [0, -300], "frames": 10},
//     {"drag": [100, 900], "to": [100, 600]},
//     {"drag": [100, 900], "by": [0, -500], "hold": 1.0},  the finger rests for seconds at the
//                                             end before it lifts (a list stops where it is)
//     {"key": "back"},                        the back button (Escape)
//     {"submit": "Canvas/Dialog/OkButton"},   a keyboard/controller confirm
//     {"lang": "Japanese"},
//     {"screenshot": "dialog.png"},           of the last drawn frame, under the output folder
//     {"log": "text"},
//     {"quit": true}
//   ]
//
// Screenshot names must be plain relative paths (no "..", no root): they are written under the
// output folder only. The application quits after the last step unless the script says
// {"quit": false} at its end.
#pragma once

#include "engine/base/Math.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Application;

class ScriptRunner {
public:
    // nullptr (error set) when the text is not a JSON array of step objects.
    static std::shared_ptr<ScriptRunner> Parse(std::string_view json, std::string* error = nullptr);
    static std::shared_ptr<ScriptRunner> Load(const std::filesystem::path& file,
                                              std::string* error = nullptr);

    // Runs the script from the application's frame hook.
    static void Install(Application& app, std::shared_ptr<ScriptRunner> runner);

    // Where screenshots go (default: the data folder's "screenshots").
    std::filesystem::path outputDir;
    // Whether a "$" name of a "waitFor" step holds (the program knows what its names mean); a
    // step naming one fails when there is none.
    std::function<bool(std::string_view name)> condition;

    bool finished() const { return index_ >= steps_.size() && phase_ == 0; }
    // Problems met (missing objects, refused paths); each is also logged.
    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<std::filesystem::path>& screenshots() const { return screenshots_; }

    // One frame's work; the frame hook calls this.
    void Step(Application& app);

    // The screen point of an object (see "tap" above), or of a [x, y] value.
    static std::optional<Vec2> PointOf(const nlohmann::json& where);

private:
    void Fail(std::string message);
    void Screenshot(Application& app, const nlohmann::json& value);
    void StepSteps(Application& app);

    std::vector<nlohmann::json> steps_;
    size_t index_ = 0;
    int phase_ = 0; // within a multi-frame step
    int frameCounter_ = 0;
    float untilTime_ = 0.0f;
    std::chrono::steady_clock::time_point deadline_{};
    Vec2 from_{}, to_{};
    int dragFrames_ = 0;
    float dragHold_ = 0.0f;
    bool quitAtEnd_ = true;
    bool quitDone_ = false;
    std::vector<std::string> errors_;
    std::vector<std::filesystem::path> screenshots_;
};

} // namespace engine
