// The first playable session, headless and scripted, in three languages: from an empty data
// directory through the loading screen to the main panel, a minute of production, a tip, a
// dialog, Escape leaving the room the tutorial opened, the quit question, and a second start that
// shows the same counts. A broken configuration document stops on the loading screen with a
// message. Every step's screenshot is kept under the build tree.
#include "ScenarioSupport.h"
#include "app/Boot.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Application.h"
#include "engine/render/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/SdkConfig.h"
#include "game/core/Utils.h"
#include "game/guide/GuideManager.h"
#include "game/platform/ResourceMgr.h"
#include "game/platform/SdkManager.h"
#include "game/platform/views/LoadingPanel.h"
#include "game/scene/views/RoomController.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/UIMgr.h"
#include "tests/support/GameProcessReset.h"

#include <SDL_ttf.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kStep = 1.0f / 30.0f;

// One start of the program, driven by a list of steps. A step runs once per frame until it
// returns true; then the next one starts. The run ends when the program quits (or after a
// frame limit, which fails the test).
class Session {
public:
    using Step = std::function<bool(engine::Application&)>;

    Session(fs::path dataDir, std::string language, fs::path shots)
        : dataDir_(std::move(dataDir)), language_(std::move(language)), shots_(std::move(shots)) {}

    void Add(std::string what, Step step) { steps_.push_back({std::move(what), std::move(step)}); }

    // Runs the program; false when it did not reach its last step.
    bool Run() {
        ProgramOptions options;
        options.app.headless = true;
        options.app.dataDir = dataDir_;
        options.app.seed = 7;
        options.app.fixedDt = kStep;
        options.app.frames = 3000; // a run that loses its way ends
        options.language = language_;
        engine::Application app(options.app);
        if (!app.Init() || !StartProgram(options)) {
            return false;
        }
        app.AddFrameHook([this](engine::Application& a) {
            while (next_ < steps_.size()) {
                current_ = steps_[next_].what;
                if (!steps_[next_].step(a)) {
                    return;
                }
                ++next_;
                stepStart_ = engine::Time::time();
            }
        });
        // The interface's faces stay open across the starts of this process (as they would
        // across one start); the library is kept running for them.
        static const bool kept = TTF_Init() == 0;
        (void)kept;
        TTF_Init(); // given back by the application's shutdown
        app.Run();
        StopProgram();
        quit = app.quitRequested();
        return next_ == steps_.size();
    }
    const std::string& current() const { return current_; }

    // Step helpers.
    float SinceStep() const { return engine::Time::time() - stepStart_; }
    bool Shot(engine::Application& app, const std::string& name) {
        fs::create_directories(shots_);
        const fs::path file = shots_ / (language_ + "_" + name + ".png");
        EXPECT_TRUE(app.renderer().SaveScreenshot(file)) << file;
        shotFiles.push_back(file);
        return true;
    }

    std::vector<fs::path> shotFiles;
    // The program asked to stop (rather than running out of frames).
    bool quit = false;

private:
    struct Named {
        std::string what;
        Step step;
    };
    fs::path dataDir_;
    std::string language_;
    fs::path shots_;
    std::vector<Named> steps_;
    size_t next_ = 0;
    float stepStart_ = 0.0f;
    std::string current_;
};

using scenario::Find;
using scenario::ScreenOf;
using scenario::TopName;

std::string TextAt(const std::string& path) {
    engine::GameObject* o = Find(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : std::string("<none>");
}

// A tap on the object at `path`: down this frame, up the next. Returns true once released.
Session::Step TapStep(std::string path) {
    auto phase = std::make_shared<int>(0);
    return [path, phase](engine::Application&) {
        engine::GameObject* o = Find(path);
        if (o == nullptr || !o->activeInHierarchy()) {
            return false;
        }
        const engine::Vec2 p = ScreenOf(*o);
        engine::Input::InjectPointer(
            *phase == 0 ? engine::PointerPhase::Down : engine::PointerPhase::Up, p);
        return ++*phase == 2;
    };
}

Session::Step WaitTop(std::string name) {
    return [name](engine::Application&) { return TopName() == name; };
}

Session::Step WaitSeconds(Session& s, float seconds) {
    return [&s, seconds](engine::Application&) { return s.SinceStep() >= seconds; };
}

class FirstPlayable : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
        ResetGameProcess();
        dataDir_ = fs::temp_directory_path() / ("first_playable_" + std::string(GetParam()));
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
    }
    void TearDown() override {
        ResetGameProcess();
        LoadingPanel::forcedLanguage.clear();
        fs::remove_all(dataDir_);
    }
    fs::path dataDir_;
};

TEST_P(FirstPlayable, LoadsPlaysAMinuteShowsATipAndADialogQuitsAndResumes) {
    const std::string language = GetParam();
    const fs::path shots = fs::path(SCENARIO_OUT_DIR) / "first_playable";
    float sceneLoadAt = -1.0f;
    float fillAtLoad = -1.0f;
    int64_t sonsBefore = 0;
    std::string sonsShownAtQuit;
    std::string coinsShownAtQuit;

    Session first(dataDir_, language, shots);
    first.Add("loading after one second", [&](engine::Application& app) {
        return engine::Time::time() >= 1.0f && first.Shot(app, "1_loading");
    });
    // The hook runs before the scene update: the frame in which the panel asks for the game
    // scene is the last in which it exists.
    bool shotAtThreeQuarters = false;
    // A new player is asked for the privacy consent on the loading screen, and agrees.
    first.Add("agree to the privacy terms", TapStep("Privacylog/Panel/Ga1"));
    first.Add("the loading screen ends", [&](engine::Application& app) {
        auto* panel = engine::SceneManager::FindObjectOfType<LoadingPanel>();
        if (panel != nullptr) {
            sceneLoadAt = engine::Time::time();
            fillAtLoad = panel->current() * 0.25f;
            if (!shotAtThreeQuarters && panel->current() >= 2.95f) {
                shotAtThreeQuarters = first.Shot(app, "2_loading_three_quarters");
            }
            return false;
        }
        return sceneLoadAt > 0.0f;
    });
    first.Add("the main panel over the town", WaitTop("SpawnPanel"));
    first.Add("settle", WaitSeconds(first, 0.5f));
    first.Add("main panel", [&](engine::Application& app) {
        first.Shot(app, "3_main_panel");
        // Production speed comes from roles and the shop in later parts of the game; a level
        // reward gives the first minute something to produce.
        GameMgr::instance().AddLeveRewardSpeed(5);
        sonsBefore = GameMgr::instance().playerVo()->sonsCount;
        engine::Time::SetFixedStep(0.5f); // a minute of game time in 120 frames
        return true;
    });
    first.Add("a minute of production", WaitSeconds(first, 60.0f));
    first.Add("back to the normal step", [&](engine::Application& app) {
        engine::Time::SetFixedStep(kStep);
        const int64_t produced = GameMgr::instance().playerVo()->sonsCount - sonsBefore;
        EXPECT_GE(produced, 295);
        EXPECT_LE(produced, 305);
        EXPECT_EQ(TextAt("MainPanel/TopBar/SonBox/SonCount"),
                  Utils::SetStringCommon(GameMgr::instance().playerVo()->sonsCount));
        EXPECT_EQ(TextAt("MainPanel/TopBar/SpeedRow/SpeedText"), "5.0/s");
        return first.SinceStep() > 0.1f && first.Shot(app, "4_after_a_minute");
    });
    first.Add("a tip from a shortfall", [&](engine::Application&) {
        GameMgr::instance().PayToResetSkill(1, {}); // no coins: "coinNotEnough"
        return true;
    });
    first.Add("the tip is up", WaitTop("TextTipDialog"));
    first.Add("tip shown", [&](engine::Application& app) {
        return first.SinceStep() > 0.15f && first.Shot(app, "5_tip");
    });
    first.Add("the tip closes by itself", WaitTop("SpawnPanel"));
    // The tutorial holds every button but the one it points at (GuideScenarioTest plays it);
    // here it is ended at once, as a player who finished it.
    first.Add("the tutorial is over", [&](engine::Application&) {
        GuideManager& guide = GuideManager::instance();
        for (int i = 0; i < 20 && guide.currentGuideId == 1; ++i) {
            guide.OverGuide();
        }
        return guide.currentGuideId == 0;
    });
    first.Add("tap settings", TapStep("MainPanel/TopBar/SetBtn"));
    first.Add("the dialog is up", WaitTop("SetDialog"));
    first.Add("dialog shown", [&](engine::Application& app) {
        return first.SinceStep() > 0.15f && first.Shot(app, "6_dialog");
    });
    first.Add("close it", TapStep("SetDialog/Panel/CloseBtn"));
    first.Add("closed", WaitTop("SpawnPanel"));
    // The tutorial's first steps entered the first room: Escape leaves it for the town first.
    first.Add("escape in the room", [&](engine::Application&) {
        auto* rooms = engine::SceneManager::FindObjectOfType<RoomController>();
        EXPECT_EQ(rooms ? rooms->shownRoom() : -1, 1001) << "the tutorial left the room open";
        engine::Input::InjectBack();
        return true;
    });
    first.Add("the town", [&](engine::Application&) {
        if (first.SinceStep() < 0.3f) {
            return false;
        }
        auto* rooms = engine::SceneManager::FindObjectOfType<RoomController>();
        EXPECT_EQ(rooms ? rooms->shownRoom() : -1, 0);
        EXPECT_EQ(TopName(), "SpawnPanel") << "no quit question from a room";
        return true;
    });
    first.Add("escape", [&](engine::Application&) {
        engine::Input::InjectBack();
        return true;
    });
    first.Add("the quit question", WaitTop("ExitGameDialog"));
    first.Add("question shown", [&](engine::Application& app) {
        return first.SinceStep() > 0.15f && first.Shot(app, "7_quit_question");
    });
    first.Add("leave", [&](engine::Application& app) {
        sonsShownAtQuit = TextAt("MainPanel/TopBar/SonBox/SonCount");
        coinsShownAtQuit = TextAt("MainPanel/TopBar/CoinBox/CoinCount");
        (void)app;
        return true;
    });
    first.Add("leaving", TapStep("ExitGameDialog/Panel/LeaveBtn"));
    ASSERT_TRUE(first.Run()) << "stopped at: " << first.current();
    EXPECT_TRUE(first.quit) << "the quit question's button ends the program";
    EXPECT_NEAR(sceneLoadAt, 3.0f, 0.15f) << "the bar takes about three seconds to 3/4";
    EXPECT_NEAR(fillAtLoad, 0.75f, 0.01f);
    const int64_t savedSons = GameMgr::instance().playerVo()->sonsCount;
    ASSERT_TRUE(fs::exists(dataDir_ / "gamesave.save"));

    ResetGameProcess();
    std::string sonsShownAgain;
    std::string coinsShownAgain;
    Session second(dataDir_, language, shots);
    second.Add("the main panel again", WaitTop("SpawnPanel"));
    second.Add("counts", [&](engine::Application& app) {
        // Production adds its first sons one second after the scene starts.
        sonsShownAgain = TextAt("MainPanel/TopBar/SonBox/SonCount");
        coinsShownAgain = TextAt("MainPanel/TopBar/CoinBox/CoinCount");
        return second.SinceStep() > 0.3f && second.Shot(app, "8_started_again");
    });
    second.Add("quit", [](engine::Application& app) {
        app.Quit();
        return true;
    });
    ASSERT_TRUE(second.Run()) << "stopped at: " << second.current();
    EXPECT_EQ(sonsShownAgain, Utils::SetStringCommon(savedSons));
    EXPECT_EQ(sonsShownAgain, sonsShownAtQuit);
    EXPECT_EQ(coinsShownAgain, coinsShownAtQuit);
}

INSTANTIATE_TEST_SUITE_P(Languages, FirstPlayable,
                         ::testing::Values("English", "Chinese", "Russian", "Japanese",
                                           "ChineseTran", "Portuguese"),
                         [](const auto& info) { return std::string(info.param); });

// A configuration document that does not parse stops the boot on the loading screen with a
// message; the program keeps running (it neither crashes nor loads the game).
TEST(BrokenConfiguration, TheLoadingScreenSaysWhatIsWrong) {
    ResetGameProcess();
    const fs::path root = fs::temp_directory_path() / "broken_config_assets";
    fs::remove_all(root);
    fs::create_directories(root / "config");
    for (const auto& entry : fs::directory_iterator(GAME_ASSETS_DIR)) {
        if (entry.path().filename() != "config") {
            fs::create_directory_symlink(entry.path(), root / entry.path().filename());
        }
    }
    fs::copy_file(fs::path(GAME_ASSETS_DIR) / "config" / "SdkConfig.json",
                  root / "config" / "SdkConfig.json");
    std::ofstream(root / "config" / "GameConfig.json") << "{\"levelTable\": [ {\"id\": 1,";
    engine::Paths::SetAssetsDir(root);
    const fs::path data = fs::temp_directory_path() / "broken_config_data";
    fs::remove_all(data);
    std::string shown;
    Session s(data, "English", fs::path(SCENARIO_OUT_DIR) / "broken_config");
    s.Add("five seconds on the loading screen", [&](engine::Application& app) {
        if (engine::Time::time() < 5.0f) {
            return false;
        }
        shown = TextAt("ErrorBox/ErrorText");
        EXPECT_FALSE(Find("LoadingText")->activeSelf()) << "no promise of loading any more";
        return s.Shot(app, "loading_error");
    });
    s.Add("quit", [](engine::Application& app) {
        app.Quit();
        return true;
    });
    EXPECT_TRUE(s.Run()) << s.current();
    EXPECT_NE(shown.find("could not be read"), std::string::npos) << shown;
    EXPECT_NE(shown.find("GameConfig"), std::string::npos) << shown;
    EXPECT_EQ(GameMgr::instance().playerVo(), nullptr);
    ResetGameProcess();
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    fs::remove_all(root);
    fs::remove_all(data);
}

} // namespace
