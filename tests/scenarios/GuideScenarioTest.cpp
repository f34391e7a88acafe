// The tutorial through the real program, headless: from an empty data directory guide 1 is
// played from its first story page to the end by tapping only where the finger points (or
// anywhere on a page that a tap ends), in English and in Chinese. Every step it enters is
// checked, a tap elsewhere is refused, the house taps count, and once the guide is over the boss
// interval runs and brings a boss. The archive saved at each step is then started again: the
// guide resumes at the step its resume rules name. Screenshots of every step are kept.
#include "app/Boot.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/render/Application.h"
#include "engine/render/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"
#include "game/core/GuideConfig.h"
#include "game/core/PlayerVo.h"
#include "game/guide/GuideManager.h"
#include "game/guide/views/GuidePanel.h"
#include "game/scene/views/RoomController.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/UIMgr.h"
#include "tests/support/GameProcessReset.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr float kStep = 1.0f / 30.0f;

// One start of the program, driven by steps: a step runs once per frame until it returns true.
class Session {
public:
    using Step = std::function<bool(engine::Application&)>;

    Session(fs::path dataDir, std::string language, fs::path shots)
        : dataDir_(std::move(dataDir)), language_(std::move(language)), shots_(std::move(shots)) {}

    void Add(std::string what, Step step) { steps_.push_back({std::move(what), std::move(step)}); }
    // Runs every frame before the steps.
    void Watch(std::function<void()> watch) { watch_ = std::move(watch); }

    bool Run(int frames = 9000) {
        ProgramOptions options;
        options.app.headless = true;
        options.app.dataDir = dataDir_;
        options.app.seed = 11;
        options.app.fixedDt = kStep;
        options.app.frames = frames;
        options.language = language_;
        engine::Application app(options.app);
        if (!app.Init() || !StartProgram(options)) {
            return false;
        }
        app.AddFrameHook([this](engine::Application& a) {
            if (watch_) {
                watch_();
            }
            while (next_ < steps_.size()) {
                current_ = steps_[next_].what;
                if (!steps_[next_].step(a)) {
                    return;
                }
                ++next_;
                stepStart_ = engine::Time::time();
            }
            a.Quit();
        });
        static const bool kept = TTF_Init() == 0;
        (void)kept;
        TTF_Init();
        app.Run();
        StopProgram();
        return next_ == steps_.size();
    }
    const std::string& current() const { return current_; }
    float SinceStep() const { return engine::Time::time() - stepStart_; }
    bool Shot(engine::Application& app, const std::string& name) {
        fs::create_directories(shots_);
        const fs::path file = shots_ / (language_ + "_" + name + ".png");
        EXPECT_TRUE(app.renderer().SaveScreenshot(file)) << file;
        return true;
    }

private:
    struct Named {
        std::string what;
        Step step;
    };
    fs::path dataDir_;
    std::string language_;
    fs::path shots_;
    std::vector<Named> steps_;
    std::function<void()> watch_;
    size_t next_ = 0;
    float stepStart_ = 0.0f;
    std::string current_;
};

engine::GameObject* Find(const std::string& path) {
    return engine::SceneManager::Find("Canvas/" + path);
}

engine::Vec2 ScreenOf(engine::GameObject& o) {
    const engine::Rect r = o.GetComponent<engine::RectTransform>()->WorldRect();
    return engine::RectTransformUtility::WorldToScreenPoint(
        &engine::Canvas::UiCamera(), {r.x + r.width * 0.5f, r.y + r.height * 0.5f});
}

std::string TopName() {
    BaseWindows* top = UIMgr::instance().Top();
    return top ? std::string(top->ClassName()) : std::string();
}

GuidePanel* Panel() {
    engine::GameObject* o = Find("GuidePanel");
    return o ? o->GetComponent<GuidePanel>() : nullptr;
}

int32_t ShownStep() {
    const GuideManager& g = GuideManager::instance();
    GuidePanel* panel = Panel();
    if (!g.isGuiding || g.guideConfig == nullptr || panel == nullptr || !panel->laidOut()) {
        return 0;
    }
    return g.guideConfig->guideId;
}

// A finger on the screen: down at a point one frame, up the next.
class Tapper {
public:
    // True once the tap is complete.
    bool TapAt(engine::Vec2 screen) {
        if (phase_ == 0) {
            engine::Input::InjectPointer(engine::PointerPhase::Down, screen);
            phase_ = 1;
            return false;
        }
        engine::Input::InjectPointer(engine::PointerPhase::Up, screen);
        phase_ = 0;
        return true;
    }
    bool TapObject(const std::string& path) {
        engine::GameObject* o = Find(path);
        if (o == nullptr || !o->activeInHierarchy()) {
            return false;
        }
        return TapAt(ScreenOf(*o));
    }

private:
    int phase_ = 0;
};

// Where the finger points, or the middle of the lower screen for a page a tap ends.
bool TapWhereTheFingerPoints(Tapper& tapper) {
    engine::GameObject* tip = Find("GuidePanel/FingerRoot/Tip");
    if (tip != nullptr && tip->activeInHierarchy()) {
        return tapper.TapAt(ScreenOf(*tip));
    }
    return tapper.TapAt(engine::RectTransformUtility::WorldToScreenPoint(
        &engine::Canvas::UiCamera(), engine::Vec2{0.0f, -300.0f}));
}

// Records every step entered, also those that end in the same frame.
struct EnterLog {
    std::vector<int32_t> steps;
    std::function<void(int32_t)> onEnter;
    void OnEnter() {
        const GuideManager& g = GuideManager::instance();
        const int32_t step = g.guideConfig ? g.guideConfig->guideId : 0;
        steps.push_back(step);
        if (onEnter) {
            onEnter(step);
        }
    }
};

std::unique_ptr<GameData> Read(const fs::path& data) {
    engine::Paths::SetDataDir(data);
    ArchiveMgr::ResetForTests();
    std::unique_ptr<GameData> read;
    ArchiveMgr::instance().LoadGame([&read](GameData& d) { read = d.Clone(); });
    ArchiveMgr::ResetForTests();
    return read;
}

bool Finished(const PlayerVo& p, int32_t guide) {
    return p.finishGuideIds && std::find(p.finishGuideIds->begin(), p.finishGuideIds->end(),
                                         guide) != p.finishGuideIds->end();
}

// The steps guide 1 enters without restricted mode: the second story page jumps to the room.
const std::vector<int32_t> kGuideOne = {1001, 1002, 1005, 1006, 1007, 1008, 1009,
                                        1010, 1011, 1012, 1013, 1014, 1015, 1016};

class GuideOne : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
        ResetGameProcess();
        language_ = GetParam();
        dataDir_ = fs::path(SCENARIO_OUT_DIR) / ("guide_" + language_);
        fs::remove_all(dataDir_);
        fs::create_directories(dataDir_);
        saves_ = dataDir_ / "saves";
        fs::create_directories(saves_);
    }
    void TearDown() override { ResetGameProcess(); }

    std::string language_;
    fs::path dataDir_;
    fs::path saves_;
};

TEST_P(GuideOne, PlaysFromTheFirstStoryPageToTheEndTappingWhereTheFingerPoints) {
    const fs::path shots = fs::path(SCENARIO_OUT_DIR) / "guide";
    EnterLog log;
    // A save at every step entered, kept for the restarts below.
    log.onEnter = [this](int32_t step) {
        if (ArchiveMgr::instance().SaveGame()) {
            fs::copy_file(dataDir_ / "gamesave.save", saves_ / (std::to_string(step) + ".save"),
                          fs::copy_options::overwrite_existing);
        }
    };
    bool subscribed = false;
    Session s(dataDir_, language_, shots);
    s.Watch([&] {
        if (!subscribed) {
            GuideManager::instance().EnterGuideEvent.Subscribe<&EnterLog::OnEnter>(&log);
            subscribed = true;
        }
    });
    Tapper tapper;
    int64_t sonsBeforeRoom = 0;
    int refusedTaps = 0;

    for (const int32_t step : kGuideOne) {
        if (step == 1015) {
            continue; // entered and ended by the same tap (the stun-gun dialog opens at once)
        }
        const std::string name = std::to_string(step);
        s.Add("step " + name + " shows", [step, &s](engine::Application&) {
            return ShownStep() == step && s.SinceStep() > 0.5f;
        });
        s.Add("shot " + name, [&s, name](engine::Application& app) { return s.Shot(app, name); });
        // A tap on the settings button is held: outside the highlight, the overlay takes it.
        auto top = std::make_shared<std::string>();
        s.Add("refused " + name, [&, top, step](engine::Application&) {
            if (top->empty()) {
                *top = TopName();
                if (step == 1005) {
                    sonsBeforeRoom = GameMgr::instance().playerVo()->sonsCount;
                }
            }
            if (!tapper.TapObject("MainPanel/TopBar/SetBtn")) {
                return false;
            }
            ++refusedTaps;
            return true;
        });
        s.Add("still " + name, [&, top, step](engine::Application&) {
            if (s.SinceStep() < 0.3f) {
                return false;
            }
            EXPECT_EQ(ShownStep(), step) << "a tap outside the highlight left the step";
            EXPECT_EQ(TopName(), *top) << "a tap outside the highlight opened a window";
            return true;
        });
        // Then where the finger points, until the step is over.
        auto spacing = std::make_shared<float>(-1.0f);
        s.Add("do " + name, [&, step, spacing](engine::Application&) {
            const GuideManager& g = GuideManager::instance();
            const bool over = g.guideConfig == nullptr || g.guideConfig->guideId != step;
            if (over) {
                return true;
            }
            // Taps a little apart, as a player makes them (the fades and the boss need time).
            if (engine::Time::time() < *spacing) {
                return false;
            }
            if (TapWhereTheFingerPoints(tapper)) {
                *spacing = engine::Time::time() + (step == 1013 ? 0.12f : 0.35f);
            }
            return false;
        });
        if (step == 1005) {
            s.Add("house taps counted", [&](engine::Application&) {
                const PlayerVo& p = *GameMgr::instance().playerVo();
                EXPECT_EQ(p.clickHouseCount, 15);
                EXPECT_EQ(p.clickSpawnSonCount, 15);
                EXPECT_GE(p.sonsCount, sonsBeforeRoom + 15);
                EXPECT_GE(p.TenTapMaxTimes, 2);
                return true;
            });
        }
    }
    float finishedAt = 0.0f;
    s.Add("guide 1 is over", [&](engine::Application& app) {
        const GuideManager& g = GuideManager::instance();
        if (g.currentGuideId != 0 || g.isGuiding) {
            return false;
        }
        EXPECT_TRUE(Finished(*GameMgr::instance().playerVo(), 1));
        finishedAt = engine::Time::time();
        s.Shot(app, "finished");
        // The boss interval (four minutes) at a quicker step.
        engine::Time::SetFixedStep(0.5f);
        return true;
    });
    s.Add("a boss comes after the interval", [&](engine::Application& app) {
        if (GameMgr::instance().liveBossCount < 1) {
            return engine::Time::time() - finishedAt > 400.0f; // fails below
        }
        engine::Time::SetFixedStep(kStep);
        s.Shot(app, "boss");
        return true;
    });
    ASSERT_TRUE(s.Run()) << "stopped at: " << s.current();
    EXPECT_EQ(log.steps, kGuideOne);
    EXPECT_EQ(refusedTaps, static_cast<int>(kGuideOne.size()) - 1);
    EXPECT_GE(GameMgr::instance().liveBossCount, 1) << "no boss after the interval";
    EXPECT_GT(engine::Time::time() - finishedAt, 200.0f) << "the boss came before the interval";

    // The archive, read by the game's reader.
    ResetGameProcess();
    auto d = Read(dataDir_);
    ASSERT_TRUE(d);
    EXPECT_TRUE(Finished(*d->playerVo, 1));
    EXPECT_EQ(d->playerVo->currentGuidId, 0);
    EXPECT_GE(d->playerVo->clickHouseCount, 15);

    // Each step's save started again: where the guide resumes.
    struct Resume {
        int32_t step;
        bool room = false;
        const char* top = "SpawnPanel";
    };
    const std::map<int32_t, Resume> expected = {
        {1001, {1005, true}}, {1002, {1005, true}}, {1005, {1005, true}},
        {1006, {1007}},       {1007, {1007}},       {1008, {1007}},
        {1009, {1009, false, "BattlePanel"}},       {1010, {1010}},
        {1011, {1010}},       {1012, {1013}},       {1013, {1013}},
        {1014, {1014}},       {1015, {1014}},       {1016, {1016}},
    };
    for (const auto& [saved, resume] : expected) {
        SCOPED_TRACE("saved at step " + std::to_string(saved));
        ResetGameProcess();
        const fs::path again = dataDir_ / "again";
        fs::remove_all(again);
        fs::create_directories(again);
        ASSERT_TRUE(fs::exists(saves_ / (std::to_string(saved) + ".save")));
        fs::copy_file(saves_ / (std::to_string(saved) + ".save"), again / "gamesave.save");
        Session r(again, language_, shots);
        int32_t shown = 0;
        int32_t room = -1;
        std::string top;
        r.Add("resumed", [&](engine::Application& app) {
            if (ShownStep() == 0 || r.SinceStep() < 0.6f) {
                return r.SinceStep() > 20.0f;
            }
            shown = ShownStep();
            top = TopName();
            if (auto* rooms = engine::SceneManager::FindObjectOfType<RoomController>()) {
                room = rooms->shownRoom();
            }
            r.Shot(app, "resume_" + std::to_string(saved));
            return true;
        });
        ASSERT_TRUE(r.Run(1500)) << "stopped at: " << r.current();
        EXPECT_EQ(shown, resume.step);
        EXPECT_EQ(top, resume.top);
        EXPECT_EQ(room, resume.room ? 1001 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, GuideOne, ::testing::Values("English", "Chinese"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
