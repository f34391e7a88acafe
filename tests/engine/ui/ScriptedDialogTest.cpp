// The sample dialog driven by a script through the application loop: taps on its buttons, a
// drag of the list and of the slider, a long press and a double tap, and a screenshot.
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptRunner.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine {
namespace {

// The trailing slash matters: Get and the scripts append a path relative to the panel directly to
// this prefix.
constexpr const char* kDialog = "Canvas/SampleDialog/Panel/";

// Each test gets a headless application with the sample dialog under a canvas. A test hooks
// listeners to the widgets, parses a script, installs it on the application and then lets frames
// run, so input goes through the same loop as in the real program. The engine keeps much of its
// state in globals, which is why both SetUp and TearDown reset them.
class ScriptedDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Paths::SetAssetsDir(GAME_ASSETS_DIR);
        dir = std::filesystem::temp_directory_path() / "ui_script_test";
        // Files left by an earlier run would otherwise satisfy the checks that a screenshot
        // exists.
        std::filesystem::remove_all(dir);
        SceneManager::Shutdown();
        EventSystem::Reset();
        ApplicationOptions o;
        o.headless = true;
        o.dataDir = dir;
        o.seed = 1;
        // A fixed step keeps game time independent of how fast the machine runs the frames.
        o.fixedDt = 1.0f / 60.0f;
        o.frames = -1;
        app = std::make_unique<Application>(o);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(app->Init());
        RegisterUiTemplates();
        ASSERT_TRUE(Localization::LoadTables(
            {std::filesystem::path(GAME_ASSETS_DIR) / "i18n/terms.csv",
             std::filesystem::path(GAME_ASSETS_DIR) / "ui/sample_terms.csv"}));
        Localization::SetCurrentLanguage("English");
        Text::SetDefaultSprites({LoadUiSprite("ui/art/icon_son.svg", 64, 64),
                                 LoadUiSprite("ui/art/icon_coin.svg", 64, 64)});
        // The object's name is the first part of kDialog, so lookups and script targets depend on
        // it.
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        auto t = Templates::Load("ui/SampleDialog.json");
        ASSERT_NE(t, nullptr);
        const Template::Result r = t->Instantiate(&canvas);
        // The message is evaluated only on failure, when the list has a first entry.
        ASSERT_TRUE(r.errors.empty()) << r.errors.front();
        dialog = r.root;
    }
    void TearDown() override {
        // The scene goes first, while the services its objects use are still up, and the
        // application goes last. The default sprites are dropped before the sprite cache is
        // cleared.
        SceneManager::Shutdown();
        Tweens::KillAll();
        Text::SetDefaultSprites({});
        ClearUiSpriteCache();
        FontLibrary::Shutdown();
        Localization::Reset();
        Input::Reset();
        app.reset();
    }
    // Looks up a component by its path below the panel. EXPECT is used because the ASSERT macros
    // need a function returning void. The path must name an object that has a T.
    template <class T>
    T& Get(const std::string& path) {
        GameObject* go = SceneManager::Find(kDialog + path);
        EXPECT_NE(go, nullptr) << path;
        T* c = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return *c;
    }
    // Drives frames until the application stops or the cap is hit; 3000 frames of 1/60 s are 50 s
    // of game time. A script that is stuck at the cap fails the finished check instead of hanging
    // the test. The frame runs before the count is tested, so the last call is not counted.
    int Run(ScriptRunner& runner) {
        int frames = 0;
        while (app->Frame() && frames < 3000) {
            ++frames;
        }
        EXPECT_TRUE(runner.finished());
        return frames;
    }

    std::filesystem::path dir;
    std::unique_ptr<Application> app;
    // Points into the scene, so it is of use only until TearDown shuts the scene down.
    GameObject* dialog = nullptr;
};

TEST_F(ScriptedDialogTest, TapsDragsLongPressAndDoubleTapDoWhatTheyShould) {
    int ok = 0;
    int lastItem = 0;
    int item6Clicks = 0, item6Long = 0, item7Clicks = 0, item7Double = 0;
    Get<Button>("OkButton").onClick.AddListener([&] { ++ok; });
    Get<Button>("CancelButton").onClick.AddListener([&] { dialog->SetActive(false); });
    auto& slider = Get<Slider>("Slider");
    auto& bar = Get<Image>("Bar/Fill");
    slider.onValueChanged.AddListener([&](float v) { bar.fillAmount = v; });
    for (int i = 1; i <= 30; ++i) {
        // The index is captured by value, since each listener must keep its own number; lastItem
        // is shared by reference. Items 6 and 7 get further click listeners below, which add to
        // this one.
        Get<Button>("List/Content/Item" + std::to_string(i)).onClick.AddListener([&lastItem, i] {
            lastItem = i;
        });
    }
    auto& item6 = Get<Button>("List/Content/Item6");
    item6.onClick.AddListener([&] { ++item6Clicks; });
    item6.onLongPress.AddListener([&] { ++item6Long; });
    auto& item7 = Get<Button>("List/Content/Item7");
    item7.onClick.AddListener([&] { ++item7Clicks; });
    item7.onDoubleClick.AddListener([&] { ++item7Double; });
    auto& scroll = Get<ScrollRect>("List");

    const std::string p = kDialog;
    // The raw string is closed and reopened around p to splice in the path prefix. Order and
    // pauses carry meaning: the waits keep the OK taps apart as two clicks, while Item7's taps
    // have none between them and form a double tap. The wait after the list drag gives it time to
    // coast before items are tapped, and the screenshot comes before Cancel hides the dialog.
    const std::string script = R"([
        {"frames": 2},
        {"tap": ")" + p + R"(OkButton"},
        {"wait": 0.5},
        {"tap": ")" + p + R"(OkButton"},
        {"wait": 0.5},
        {"drag": ")" + p + R"(List", "by": [0, -200], "frames": 20},
        {"wait": 1.5},
        {"tap": ")" + p + R"(List/Content/Item5"},
        {"wait": 0.5},
        {"tap": ")" + p + R"(List/Content/Item6", "hold": 1.2},
        {"wait": 0.5},
        {"tap": ")" + p + R"(List/Content/Item7"},
        {"tap": ")" + p + R"(List/Content/Item7"},
        {"wait": 0.5},
        {"drag": ")" + p + R"(Slider/Handle Area/Handle", "by": [-120, 0], "frames": 10},
        {"frames": 2},
        {"screenshot": "dialog.png"},
        {"screenshot": "../escape.png"},
        {"tap": ")" + p + R"(CancelButton"},
        {"frames": 2}
    ])";
    std::string error;
    auto runner = ScriptRunner::Parse(script, &error);
    ASSERT_NE(runner, nullptr) << error;
    // A subfolder is used so that "../escape.png" would land in dir itself, where the check below
    // looks for it.
    runner->outputDir = dir / "shots";
    ScriptRunner::Install(*app, runner);
    Run(*runner);

    EXPECT_EQ(ok, 2) << "two taps half a second apart are two clicks";
    EXPECT_LT(scroll.verticalNormalizedPosition(), 0.95f) << "the drag scrolled the list";
    EXPECT_EQ(lastItem, 7) << "items were tapped, not the drag's start";
    EXPECT_EQ(item6Long, 1);
    EXPECT_EQ(item6Clicks, 0) << "a long press is not a tap";
    EXPECT_EQ(item7Clicks, 1);
    // The first tap of the pair counts as a click and the second raises the double click in its
    // place.
    EXPECT_EQ(item7Double, 1);
    EXPECT_LT(slider.value(), 0.4f);
    // The upper bound shows that the handle moved, the lower one that it did not run down to zero.
    EXPECT_GT(slider.value(), 0.05f);
    // The listener copies each reported value, so the two agree only if the last change was
    // reported as well.
    EXPECT_FLOAT_EQ(bar.fillAmount, slider.value());
    EXPECT_FALSE(dialog->activeSelf()) << "cancel closed the dialog";
    ASSERT_EQ(runner->screenshots().size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir / "shots" / "dialog.png"));
    // The refusal does not stop the script: the Cancel tap after it still closed the dialog.
    ASSERT_EQ(runner->errors().size(), 1u) << "the escaping screenshot path is refused";
    EXPECT_NE(runner->errors()[0].find("refusing"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "escape.png"));
    EXPECT_TRUE(app->quitRequested()) << "the script quits at its end";
}

// A drag whose finger rests before it lifts leaves the list where the finger left it; one that
// lifts while moving lets the list coast on.
TEST_F(ScriptedDialogTest, ADragThatRestsBeforeLiftingStopsTheListWhereItIs) {
    auto& content = Get<RectTransform>("List/Content");
    const std::string p = kDialog;
    // Both drags move 60 pixels in 6 frames and differ only in the hold. The log step between them
    // marks the moment at which the first result is read.
    const std::string script = R"([
        {"frames": 2},
        {"drag": ")" + p + R"(List", "by": [0, -60], "frames": 6, "hold": 0.5},
        {"wait": 1.0},
        {"log": "rested"},
        {"drag": ")" + p + R"(List", "by": [0, -60], "frames": 6},
        {"wait": 1.0}
    ])";
    std::string error;
    auto runner = ScriptRunner::Parse(script, &error);
    ASSERT_NE(runner, nullptr) << error;
    ScriptRunner::Install(*app, runner);
    const float start = content.anchoredPosition().y;
    float rested = 0.0f;
    // Both drags belong to one run, so the position between them has to be sampled from inside it,
    // when the marker line is logged.
    Log::SetSink([&](LogLevel, std::string_view line) {
        if (line.find("rested") != std::string_view::npos) {
            rested = content.anchoredPosition().y;
        }
    });
    Run(*runner);
    // The sink refers to locals of this test and must be removed before they go out of scope.
    Log::SetSink({});
    // Dragging up by 60 on the screen, where y is negative, raises the content's anchored y by 60.
    EXPECT_NEAR(rested - start, 60.0f, 0.5f) << "the list stopped under the resting finger";
    // The drag itself accounts for 60, so more than 10 must come from coasting after the lift.
    EXPECT_GT(content.anchoredPosition().y - rested, 70.0f) << "a lifted moving finger flings";
}

TEST_F(ScriptedDialogTest, SceneObjectsAreTappedWhereACameraShowsThem) {
    GameObject& house = GameObject::Create("House");
    house.transform().SetLocalPosition({1, 2, 0});
    GameObject& camGo = GameObject::Create("TownCamera");
    auto& cam = camGo.AddComponent<Camera>();
    cam.cullingMask = 1u; // layer 0 only
    // Straight onto the canvas: 100 pixels per unit around the centre.
    auto p = ScriptRunner::PointOf("House");
    ASSERT_TRUE(p.has_value());
    // The house at (1, 2) gives 360 + 100 = 460 and 640 - 200 = 440.
    EXPECT_NEAR(p->x, 460.0f, 1e-3f);
    EXPECT_NEAR(p->y, 440.0f, 1e-3f);
    // Through a render texture shown by a raw image at canvas (100, 0), 360 x 640.
    cam.targetTexture = Texture::CreateRenderTexture(360, 640);
    GameObject& preview = GameObject::Create("Preview", SceneManager::Find("Canvas"));
    auto& rt = preview.AddComponent<RectTransform>();
    // The image has the size of the texture, so a texture pixel covers one canvas unit.
    rt.sizeDelta = {360, 640};
    rt.SetAnchoredPosition({100, 0});
    preview.AddComponent<RawImage>().texture = cam.targetTexture;
    p = ScriptRunner::PointOf("House");
    ASSERT_TRUE(p.has_value());
    // The texture has half the screen's height, so a unit is 50 pixels. The image's centre is at
    // screen (460, 640), and the house is 50 to the right and 100 above it: (510, 540).
    EXPECT_NEAR(p->x, 510.0f, 0.01f);
    EXPECT_NEAR(p->y, 540.0f, 0.01f);
    EXPECT_FALSE(ScriptRunner::PointOf("Nowhere").has_value());
}

TEST_F(ScriptedDialogTest, BadScriptsAndMissingTargetsAreReported) {
    std::string error;
    // Parse itself rejects only the overall shape here: the top level must be an array and its
    // elements objects. Faulty steps inside a well-shaped script pass it and are reported while
    // running.
    EXPECT_EQ(ScriptRunner::Parse("{}", &error), nullptr);
    EXPECT_EQ(ScriptRunner::Parse("[1]", &error), nullptr);
    auto runner = ScriptRunner::Parse(
        R"([{"tap": "Canvas/Nope"}, {"key": "menu"}, {"lang": "Klingon"}, {"dance": 1},
            {"wait": "soon"}, {"tap": [1, 2], "hold": "long"}, {"key": "back"},
            {"waitFor": "$overlay.ad"}, {"waitFor": 3}])",
        &error);
    ASSERT_NE(runner, nullptr);
    ScriptRunner::Install(*app, runner);
    Run(*runner);
    // Entries 6 and 7 belong to the two waitFor steps at the end, so the seven steps before them
    // add exactly six errors, and no error ends the script early.
    ASSERT_EQ(runner->errors().size(), 8u);
    EXPECT_EQ(runner->errors()[6], "no condition $overlay.ad") << "no hook says what it means";
    EXPECT_EQ(runner->errors()[7], "bad waitFor 3");
}

// A "waitFor" step holds the script, frame after frame, until an object is active or the
// condition hook says a name holds; one that never comes ends the step after its wall-clock
// timeout, as a reported failure, and the script goes on.
TEST_F(ScriptedDialogTest, WaitForHoldsTheScriptUntilItsConditionOrItsTimeout) {
    GameObject& late = GameObject::Create("Late");
    late.SetActive(false);
    int frame = 0;
    bool ready = false;
    // The frame numbers expected below need this hook to act before the script's step in the same
    // frame, so it is added before the script is installed. Both states stay on once reached,
    // which lets the second wait for Late pass at once.
    app->AddFrameHook([&](Application&) {
        ++frame;
        late.SetActive(frame >= 5);
        ready = frame >= 10;
        // Frames cost some wall-clock time, so the timeout below ends within the frame budget.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    auto runner = ScriptRunner::Parse(R"([
        {"waitFor": "Late"}, {"log": "late"},
        {"waitFor": "$ready"}, {"log": "ready"},
        {"waitFor": "Late"}, {"log": "still active"},
        {"waitFor": "$never", "timeout": 0.05}, {"log": "gave up"},
        {"waitFor": "Nowhere", "timeout": 0}, {"log": "end"}
    ])");
    ASSERT_NE(runner, nullptr);
    std::vector<std::string> asked;
    // The hook receives the name with its dollar sign. It answers false for $never, which leaves
    // that step to its timeout.
    runner->condition = [&](std::string_view name) {
        asked.emplace_back(name);
        return name == "$ready" && ready;
    };
    ScriptRunner::Install(*app, runner);
    // The script's log lines with the frame and the wall-clock time each came at.
    std::vector<std::pair<std::string, int>> logged;
    // Filled together with logged, so the same index refers to the same line in both.
    std::vector<std::chrono::steady_clock::time_point> at;
    Log::SetSink([&](LogLevel level, std::string_view line) {
        constexpr std::string_view kMark = "script: ";
        if (level == LogLevel::Info && line.find(kMark) != std::string_view::npos) {
            // The frame counter is read at the moment of logging, which ties each line to the
            // frame its step ran in.
            logged.emplace_back(std::string(line.substr(line.rfind(kMark) + kMark.size())), frame);
            at.push_back(std::chrono::steady_clock::now());
        }
    });
    Run(*runner);
    Log::SetSink({});

    const std::vector<std::pair<std::string, int>> expected{
        {"late", 5}, {"ready", 10}, {"still active", 10}};
    ASSERT_GE(logged.size(), 5u);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(logged[i], expected[i]) << "the step ends on the frame its condition holds";
    }
    EXPECT_EQ(logged[3].first, "gave up");
    // The exact frame depends on the speed of the machine, so only a lower bound is checked.
    EXPECT_GT(logged[3].second, 10);
    // The wait begins right after "still active" is logged, so the gap between entries 2 and 3
    // covers all of it.
    EXPECT_GE(std::chrono::duration<double>(at[3] - at[2]).count(), 0.05)
        << "the timeout is wall-clock time";
    EXPECT_EQ(logged[4], (std::pair<std::string, int>{"end", logged[3].second}))
        << "a timeout of 0 gives up at once";
    ASSERT_EQ(runner->errors().size(), 2u);
    EXPECT_EQ(runner->errors()[0], "timed out waiting for $never");
    // An object that does not exist counts as not yet active, so the step times out like any
    // other.
    EXPECT_EQ(runner->errors()[1], "timed out waiting for Nowhere");
    // The late step ends on frame 5 and the next wait starts in that same frame, so frames 5 to 10
    // make six questions.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "$ready"), 6) << "asked once a frame";
}

TEST_F(ScriptedDialogTest, ScriptRunsInsideApplicationRunUntilItQuits) {
    int ok = 0;
    Get<Button>("OkButton").onClick.AddListener([&] { ++ok; });
    auto runner = ScriptRunner::Parse(R"([{"frames": 1}, {"tap": ")" + std::string(kDialog) +
                                      R"(OkButton"}, {"frames": 1}, {"screenshot": "run.png"}])");
    ASSERT_NE(runner, nullptr);
    runner->outputDir = dir;
    ScriptRunner::Install(*app, runner);
    // This goes through the application's own loop, without the frame cap of the fixture's Run, so
    // it returns only because the script quits at its end.
    EXPECT_EQ(app->Run(), 0);
    EXPECT_EQ(ok, 1);
    EXPECT_TRUE(runner->finished());
    EXPECT_TRUE(std::filesystem::exists(dir / "run.png"));
}

} // namespace
} // namespace engine
