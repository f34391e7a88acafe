// Script steps and their pointer events.
#include "engine/ui/ScriptRunner.h"

#include "engine/assets/AssetFile.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

using Json = nlohmann::json;

// Accepts a script whole or not at all: one step that is not a non-empty object gives nullptr.
// Parsing is told not to throw, so malformed text shows up as a discarded value. Step names and
// their values are not checked here; StepSteps reports those when it reaches them.
std::shared_ptr<ScriptRunner> ScriptRunner::Parse(std::string_view text, std::string* error) {
    Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_array()) {
        if (error != nullptr) {
            *error = "a script is a JSON array of steps";
        }
        return nullptr;
    }
    auto runner = std::make_shared<ScriptRunner>();
    for (Json& step : doc) {
        if (!step.is_object() || step.empty()) {
            if (error != nullptr) {
                *error = "every step is a JSON object: " + step.dump();
            }
            return nullptr;
        }
        runner->steps_.push_back(std::move(step));
    }
    // Only a closing {"quit": false} keeps the application running after the script; the same step
    // earlier on has no such effect.
    if (!runner->steps_.empty() && runner->steps_.back().contains("quit") &&
        runner->steps_.back()["quit"] == false) {
        runner->quitAtEnd_ = false;
    }
    runner->outputDir = Paths::DataDir() / "screenshots";
    return runner;
}

std::shared_ptr<ScriptRunner> ScriptRunner::Load(const std::filesystem::path& file,
                                                 std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error != nullptr) {
            *error = file.string() + ": cannot be read";
        }
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), error);
}

void ScriptRunner::Install(Application& app, std::shared_ptr<ScriptRunner> runner) {
    if (!runner) {
        return;
    }
    // The hook holds its own shared pointer, so the runner lives as long as the hook does, even if
    // the caller drops its copy.
    app.AddFrameHook([runner](Application& a) { runner->Step(a); });
}

namespace {

// Depth first, an object before its children and the children from last to first, so among
// siblings the later one wins. An inactive object ends the search of its whole branch.
RawImage* FindRawImageShowing(GameObject& go, const Texture* texture) {
    if (!go.activeInHierarchy()) {
        return nullptr;
    }
    if (auto* raw = go.GetComponent<RawImage>();
        raw && raw->enabled() && raw->texture.get() == texture) {
        return raw;
    }
    for (int i = go.transform().childCount() - 1; i >= 0; --i) {
        if (RawImage* r = FindRawImageShowing(go.transform().GetChild(i).gameObject(), texture)) {
            return r;
        }
    }
    return nullptr;
}

// A scene object without a rectangle: where a camera that sees its layer shows it, on the
// canvas directly or through the raw image that displays the camera's render texture.
std::optional<Vec2> WorldObjectPoint(GameObject& go) {
    const Vec2 world = go.transform().position().xy();
    const Camera* ui = &Canvas::UiCamera();
    for (Camera* cam : Camera::All()) {
        if (cam == ui || !cam->isActiveAndEnabled() || !(cam->cullingMask & (1u << go.layer()))) {
            continue;
        }
        // A camera without a target texture maps straight to the target, and the first one that
        // qualifies decides.
        if (!cam->targetTexture) {
            return cam->WorldToTargetPoint(world);
        }
        for (Canvas* c : Canvas::All()) {
            if (!c->isRootCanvas()) {
                continue;
            }
            if (RawImage* raw = FindRawImageShowing(c->gameObject(), cam->targetTexture.get())) {
                // Goes from the camera's viewport through the part of the texture shown to a place
                // in the image's rectangle. With v.x 0.5, uv.x 0.25 and uv.width 0.5, the fraction
                // is (0.5 - 0.25) / 0.5 = 0.5, the middle of the image.
                const Vec2 v = cam->WorldToViewportPoint(world);
                const Rect uv = raw->uvRect;
                const Rect r = raw->rectTransform().rect();
                const Vec2 local{r.x + (v.x - uv.x) / uv.width * r.width,
                                 r.y + (v.y - uv.y) / uv.height * r.height};
                const Vec2 w = raw->transform().TransformPoint(local);
                return RectTransformUtility::WorldToScreenPoint(ui, w);
            }
        }
    }
    return std::nullopt;
}

} // namespace

// A pair of numbers is returned as it stands, which also lets the drag step read its "by" offset
// here. A string names an object, which must be active in the hierarchy; one with a RectTransform
// yields its centre, and others go through WorldObjectPoint.
std::optional<Vec2> ScriptRunner::PointOf(const Json& where) {
    if (where.is_array() && where.size() == 2 && where[0].is_number() && where[1].is_number()) {
        return Vec2{where[0].get<float>(), where[1].get<float>()};
    }
    if (!where.is_string()) {
        return std::nullopt;
    }
    GameObject* go = SceneManager::Find(where.get<std::string>());
    if (go == nullptr || !go->activeInHierarchy()) {
        return std::nullopt;
    }
    auto* rt = go->GetComponent<RectTransform>();
    if (rt == nullptr) {
        return WorldObjectPoint(*go);
    }
    Vec2 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 2 are diagonally opposite, so their midpoint is the centre even when the
    // rectangle is rotated.
    const Vec2 centre = (c[0] + c[2]) * 0.5f;
    return RectTransformUtility::WorldToScreenPoint(&Canvas::UiCamera(), centre);
}

void ScriptRunner::Screenshot(Application& app, const Json& value) {
    const std::string name = value.is_string() ? value.get<std::string>() : "";
    if (!IsSafeRelativePath(name)) {
        Fail("refusing screenshot path " + value.dump());
        return;
    }
    const std::filesystem::path file = outputDir / name;
    std::error_code ec;
    // The error code overload does not throw for file system errors, which Step would not catch. A
    // directory that could not be made shows up as a failed save below.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (app.renderer().SaveScreenshot(file)) {
        screenshots_.push_back(file);
    } else {
        Fail("cannot write " + file.string());
    }
}

void ScriptRunner::Fail(std::string message) {
    // Logs before the move, since the message is empty or unspecified afterwards.
    Log::Error("script: " + message);
    errors_.push_back(std::move(message));
}

// Runs once per frame from the hook set up by Install. Only JSON exceptions are handled; others
// pass through to the caller.
void ScriptRunner::Step(Application& app) {
    try {
        StepSteps(app);
    } catch (const Json::exception& e) {
        // A value of the wrong type ("wait": "soon"): report the step and go on with the next.
        Fail("bad step " + (index_ < steps_.size() ? steps_[index_].dump() : std::string()) + ": " +
             e.what());
        ++index_;
        phase_ = 0;
    }
}

// index_ is the current step and phase_ tells whether it has begun: 0 on the first visit, 1 while
// it spans frames. A return ends this frame's work, while continuing the loop starts the next step
// within the same frame. The kind of step is the first key that matches in the order tested, so
// {"tap": .., "screenshot": ..} is a tap that takes a picture, not a screenshot step.
void ScriptRunner::StepSteps(Application& app) {
    // Runs instant steps until one needs later frames.
    for (int guard = 0; guard < 1000; ++guard) {
        if (index_ >= steps_.size()) {
            // quitDone_ is also set by an explicit quit step, so reaching the end does not ask the
            // application to quit again.
            if (quitAtEnd_ && !quitDone_) {
                quitDone_ = true;
                app.Quit();
            }
            return;
        }
        const Json& s = steps_[index_];
        auto next = [&] {
            ++index_;
            phase_ = 0;
        };
        if (s.contains("tap")) {
            if (phase_ == 0) {
                const auto p = PointOf(s["tap"]);
                if (!p) {
                    Fail("nothing to tap at " + s["tap"].dump());
                    next();
                    continue;
                }
                // Read everything before the finger goes down, so a bad value cannot leave
                // it down.
                const float hold = s.contains("hold") ? s["hold"].get<float>() : 0.0f;
                from_ = *p;
                Input::InjectPointer(PointerPhase::Down, from_);
                untilTime_ = Time::time() + hold;
                phase_ = 1;
                // Ends the frame even with a hold of 0, so the finger goes down and up in
                // different frames.
                return;
            }
            // The small slack keeps float rounding from costing an extra frame.
            if (Time::time() + 1e-6f < untilTime_) {
                return;
            }
            if (s.contains("screenshot")) {
                // What the held finger shows (a long press), before it lifts.
                Screenshot(app, s["screenshot"]);
            }
            // Lifts at the stored point and does not look the object up again, so a target that
            // moved meanwhile does not turn the tap into a drag.
            Input::InjectPointer(PointerPhase::Up, from_);
            next();
            return;
        } else if (s.contains("drag")) {
            if (phase_ == 0) {
                const auto p = PointOf(s["drag"]);
                std::optional<Vec2> q;
                if (p && s.contains("by")) {
                    // "by" is an offset from the start: a drag from [100, 200] by [0, 50] ends at
                    // [100, 250]. It takes precedence over "to" when both are given.
                    if (const auto by = PointOf(s["by"])) {
                        q = *p + *by;
                    }
                } else if (s.contains("to")) {
                    q = PointOf(s["to"]);
                }
                if (!p || !q) {
                    Fail("cannot drag " + s.dump());
                    next();
                    continue;
                }
                const float hold = s.contains("hold") ? s["hold"].get<float>() : 0.0f;
                from_ = *p;
                to_ = *q;
                // At least one move, which also keeps the division below from dividing by zero. By
                // default a drag without a hold takes 12 frames: one down, ten moves and one up.
                dragFrames_ = std::max(1, s.value("frames", 10));
                frameCounter_ = 0;
                dragHold_ = hold;
                Input::InjectPointer(PointerPhase::Down, from_);
                phase_ = 1;
                return;
            }
            if (frameCounter_ < dragFrames_) {
                ++frameCounter_;
                const float f = static_cast<float>(frameCounter_) / static_cast<float>(dragFrames_);
                Input::InjectPointer(PointerPhase::Move, from_ + (to_ - from_) * f);
                // Renewed with each move, so the hold counts from the last one and not from the
                // moment the finger went down.
                untilTime_ = Time::time() + dragHold_;
                return;
            }
            // The finger rests where it stopped (a scroll list loses its speed) before it lifts.
            if (Time::time() + 1e-6f < untilTime_) {
                return;
            }
            Input::InjectPointer(PointerPhase::Up, to_);
            next();
            return;
        } else if (s.contains("key")) {
            if (s["key"] == "back") {
                Input::InjectBack();
            } else {
                Fail("unknown key " + s["key"].dump());
            }
            next();
            // Ends the frame after the key, whereas submit, lang, screenshot and log let the next
            // step run at once.
            return;
        } else if (s.contains("submit")) {
            GameObject* go = s["submit"].is_string()
                                 ? SceneManager::Find(s["submit"].get<std::string>())
                                 : nullptr;
            if (go == nullptr || !EventSystem::Submit(*go)) {
                Fail("nothing to submit at " + s["submit"].dump());
            }
            next();
        } else if (s.contains("lang")) {
            if (!s["lang"].is_string() ||
                !Localization::SetCurrentLanguage(s["lang"].get<std::string>())) {
                Fail("unknown language " + s["lang"].dump());
            }
            next();
        } else if (s.contains("screenshot")) {
            Screenshot(app, s["screenshot"]);
            next();
        } else if (s.contains("log")) {
            Log::Info("script: " +
                      (s["log"].is_string() ? s["log"].get<std::string>() : s["log"].dump()));
            next();
        } else if (s.contains("quit")) {
            // A false value does nothing here beyond ending the frame; Parse has already read its
            // meaning as a closing step.
            if (s["quit"] != false) {
                quitDone_ = true;
                app.Quit();
            }
            next();
            return;
        } else if (s.contains("wait")) {
            if (phase_ == 0) {
                untilTime_ = Time::time() + s["wait"].get<float>();
                phase_ = 1;
            }
            // Also tested on the first visit, so a wait of 0 uses no frame.
            if (Time::time() + 1e-6f < untilTime_) {
                return;
            }
            next();
        } else if (s.contains("waitFor")) {
            // Wall-clock time bounds the wait: what it waits for (a platform answer, say) may
            // come after a real delay however many frames run meanwhile.
            const Json& what = s["waitFor"];
            if (!what.is_string()) {
                Fail("bad waitFor " + what.dump());
                next();
                continue;
            }
            const std::string name = what.get<std::string>();
            // A name starting with '$' is answered by the condition callback, which must be set;
            // any other name is an object to be found active in the scene.
            if (name.starts_with('$') && !condition) {
                Fail("no condition " + name);
                next();
                continue;
            }
            if (phase_ == 0) {
                const double timeout = s.contains("timeout") ? s["timeout"].get<double>() : 20.0;
                // A negative timeout counts as 0. The condition is still tested once, because the
                // deadline is looked at only after a failed test.
                deadline_ = std::chrono::steady_clock::now() +
                            std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(std::max(0.0, timeout)));
                phase_ = 1;
            }
            bool holds = false;
            if (name.starts_with('$')) {
                holds = condition(name);
            } else {
                const GameObject* go = SceneManager::Find(name);
                holds = go != nullptr && go->activeInHierarchy();
            }
            if (!holds) {
                if (std::chrono::steady_clock::now() < deadline_) {
                    return;
                }
                // A timeout is recorded as an error, but the script goes on with the next step.
                Fail("timed out waiting for " + name);
            }
            next();
        } else if (s.contains("frames")) {
            if (phase_ == 0) {
                frameCounter_ = s["frames"].is_number_integer() ? s["frames"].get<int>() : 1;
                phase_ = 1;
            }
            // Counts down one per visit: a value of 2 returns at 2 and at 1, then passes at 0, so
            // two frames go by. A value of 0 or less passes at once, and one that is not an
            // integer was taken as 1.
            if (frameCounter_-- > 0) {
                return;
            }
            next();
        } else {
            Fail("unknown step " + s.dump());
            next();
        }
    }
}

} // namespace engine
