// The tutorial through the real program, headless: from an empty data directory guide 1 is
// played from its first story page to the end by tapping only where the finger points (or
// anywhere on a page that a tap ends), in English and in Chinese. Every step it enters is
// checked, a tap elsewhere is refused, the house taps count, and once the guide is over the boss
// interval runs and brings a boss. The archive saved at each step is then started again: the
// guide resumes at the step its resume rules name. Then the house taps of a player past the
// tutorial: a room's taps, rapid taps and a held press make sons, float their number, and count
// toward the ten-second record and the tap achievements. Screenshots of every step are kept.
#include "ScenarioSupport.h"
#include "app/Boot.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/render/Application.h"
#include "engine/render/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameData.h"
#include "game/core/GameMgr.h"
#include "game/core/GuideConfig.h"
#include "game/core/PlayerVo.h"
#include "game/guide/GuideManager.h"
#include "game/guide/views/GuidePanel.h"
#include "game/platform/views/LoadingPanel.h"
#include "game/scene/views/AvatarController.h"
#include "game/scene/views/HouseClickTextSpwan.h"
#include "game/scene/views/RoomController.h"
#include "game/ui/views/BaseWindows.h"
#include "game/ui/views/UIMgr.h"
#include "tests/support/GameProcessReset.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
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

using scenario::Find;
using scenario::ScreenOf;
using scenario::TopName;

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

using scenario::Read;
using scenario::Write;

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
    // A first start asks for the privacy consent on the loading screen.
    s.Add("agree to the privacy terms",
          [&](engine::Application&) { return tapper.TapObject("Privacylog/Panel/Ga1"); });

    for (const int32_t step : kGuideOne) {
        if (step == 1015) {
            continue; // entered and ended by the same tap (the stun-gun dialog opens at once)
        }
        const std::string name = std::to_string(step);
        s.Add("step " + name + " shows", [step, &s](engine::Application&) {
            return ShownStep() == step && s.SinceStep() > 0.5f;
        });
        s.Add("shot " + name, [&s, name](engine::Application& app) { return s.Shot(app, name); });
        // The back button is held while a step shows: no window closes or opens.
        auto top = std::make_shared<std::string>();
        s.Add("back " + name, [top](engine::Application&) {
            *top = TopName();
            engine::Input::InjectBack();
            return true;
        });
        s.Add("back held " + name, [&, top, step](engine::Application&) {
            if (s.SinceStep() < 0.2f) {
                return false;
            }
            EXPECT_EQ(ShownStep(), step) << "the back button left the step";
            EXPECT_EQ(TopName(), *top) << "the back button changed the windows";
            top->clear();
            return true;
        });
        // A tap on the settings button is held: outside the highlight, the overlay takes it.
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
        // A page that a tap ends takes it (the button under it stays untouched); any other step
        // holds it.
        const bool tapAnywhere = step == 1001 || step == 1002 || step == 1016;
        s.Add("still " + name, [&, top, step, tapAnywhere](engine::Application&) {
            const GuideManager& g = GuideManager::instance();
            const bool over = g.guideConfig == nullptr || g.guideConfig->guideId != step;
            if (tapAnywhere ? !over && s.SinceStep() < 3.0f : s.SinceStep() < 0.3f) {
                return false;
            }
            EXPECT_NE(TopName(), "SetDialog") << "a tap on the overlay reached the button";
            if (tapAnywhere) {
                EXPECT_TRUE(over) << "a tap on the page did not end it";
            } else {
                EXPECT_EQ(ShownStep(), step) << "a tap outside the highlight left the step";
                EXPECT_EQ(TopName(), *top) << "a tap outside the highlight opened a window";
            }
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
        // The boss interval (four minutes) at a quicker step: its first run-out starts the
        // timer, the next one brings a boss.
        engine::Time::SetFixedStep(0.5f);
        return true;
    });
    s.Add("a boss comes after the interval", [&](engine::Application& app) {
        if (GameMgr::instance().liveBossCount < 1) {
            return engine::Time::time() - finishedAt > 800.0f; // fails below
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
        {1001, {1005, true}},
        {1002, {1005, true}},
        {1005, {1005, true}},
        {1006, {1007}},
        {1007, {1007}},
        {1008, {1007}},
        {1009, {1009, false, "BattlePanel"}},
        {1010, {1010}},
        {1011, {1010}},
        {1012, {1013}},
        {1013, {1013}},
        {1014, {1014}},
        {1015, {1014}},
        {1016, {1016}},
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
        int32_t room = 0; // no room while the town is not shown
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

// A first start in the fresh data directory `data`: the player agrees to the privacy terms and
// the town shows. Returns the archive it wrote; null, with a test failure, when it did not start.
std::unique_ptr<GameData> FirstStart(const fs::path& data, const fs::path& shots) {
    fs::remove_all(data);
    fs::create_directories(data);
    Session boot(data, "English", shots);
    Tapper consent;
    boot.Add("agree to the privacy terms",
             [&](engine::Application&) { return consent.TapObject("Privacylog/Panel/Ga1"); });
    boot.Add("started", [&boot](engine::Application&) {
        return TopName() == "SpawnPanel" && boot.SinceStep() > 0.5f;
    });
    EXPECT_TRUE(boot.Run(600)) << "the first start did not reach the town";
    ResetGameProcess();
    return Read(data);
}

TEST(HouseTaps, RoomTapsRapidTapsAndAHeldPressMakeSonsAndCountTowardTheRecords) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    ResetGameProcess();
    const fs::path data = fs::path(SCENARIO_OUT_DIR) / "house_taps";
    const fs::path shots = fs::path(SCENARIO_OUT_DIR) / "house_taps_shots";
    // A first start writes a fresh archive; it becomes a player past the tutorial, five taps
    // short of the first tap achievement, whose taps give three sons each.
    {
        auto d = FirstStart(data, shots);
        ASSERT_TRUE(d);
        PlayerVo& p = *d->playerVo;
        p.currentGuidId = 0;
        p.currentGuideLevel = 0;
        p.finishGuideIds = std::vector<int32_t>{1, 2, 3, 4, 5, 6};
        p.clickHouseCount = 95;
        p.clickAddCount = 3;
        Write(data, std::move(d));
        ResetGameProcess();
    }
    const auto before = Read(data);
    ASSERT_TRUE(before);
    ResetGameProcess();

    Session s(data, "English", shots);
    Tapper tapper;
    RoomController* rooms = nullptr;
    int64_t sons = 0;
    int32_t taps = 0;
    const std::string surface = "SpawnPanel/Rooms/SwitchEntrance/TapSurface";
    s.Add("the town shows", [](engine::Application&) { return TopName() == "SpawnPanel"; });
    s.Add("the town", [&](engine::Application& app) {
        if (s.SinceStep() < 1.0f) {
            return false;
        }
        rooms = engine::SceneManager::FindObjectOfType<RoomController>();
        EXPECT_NE(rooms, nullptr);
        EXPECT_FALSE(GuideManager::instance().isGuiding);
        return s.Shot(app, "1_town");
    });
    s.Add("enter the first house", [&](engine::Application&) {
        return tapper.TapObject("SpawnPanel/Rooms/Icons/House1001");
    });
    s.Add("its room", [&](engine::Application& app) {
        if (s.SinceStep() < 0.5f) {
            return false;
        }
        EXPECT_EQ(rooms ? rooms->shownRoom() : 0, 1001);
        sons = GameMgr::instance().playerVo()->sonsCount;
        taps = GameMgr::instance().playerVo()->clickHouseCount;
        return s.Shot(app, "2_room");
    });
    // Five single taps, 0.4 s apart.
    auto single = std::make_shared<int>(0);
    s.Add("five taps", [&, single](engine::Application& app) {
        if (s.SinceStep() < 0.4f * static_cast<float>(*single)) {
            return false;
        }
        if (!tapper.TapObject(surface)) {
            return false;
        }
        if (++*single == 1) {
            s.Shot(app, "3_first_tap");
        }
        return *single == 5;
    });
    s.Add("the taps counted", [&](engine::Application& app) {
        if (s.SinceStep() < 0.1f) {
            return false; // the last tap's release reaches the room in the next frame
        }
        const PlayerVo& p = *GameMgr::instance().playerVo();
        EXPECT_EQ(p.clickHouseCount, taps + 5);
        EXPECT_EQ(p.sonsCount, sons + 15);
        EXPECT_EQ(p.clickSpawnSonCount, before->playerVo->clickSpawnSonCount + 15);
        // The hundredth tap reaches the first stage of the tap achievement.
        const auto& list = (*p.achieveStates)[static_cast<size_t>(2)];
        EXPECT_TRUE(list && !list->empty() && (*list)[0] == 0);
        // The floating number of the last tap is in the air.
        bool floating = false;
        if (auto* spawner = engine::SceneManager::FindObjectOfType<HouseClickTextSpwan>()) {
            for (int i = 0; i < spawner->transform().childCount(); ++i) {
                engine::GameObject& child = spawner->transform().GetChild(i).gameObject();
                auto* t = child.GetComponent<engine::Text>();
                floating = floating || (child.activeInHierarchy() && t && t->text() == "+3");
            }
            EXPECT_LE(spawner->created(), 3) << "floating numbers are pooled";
        }
        EXPECT_TRUE(floating);
        taps = p.clickHouseCount;
        return s.Shot(app, "4_after_taps");
    });
    // A held press: three seconds on the room.
    s.Add("press", [&](engine::Application&) {
        engine::GameObject* o = Find(surface);
        engine::Input::InjectPointer(engine::PointerPhase::Down, ScreenOf(*o));
        return true;
    });
    s.Add("hold", [&](engine::Application& app) {
        if (s.SinceStep() < 3.0f) {
            if (s.SinceStep() > 2.0f && s.SinceStep() < 2.05f) {
                s.Shot(app, "5_held");
            }
            return false;
        }
        engine::GameObject* o = Find(surface);
        engine::Input::InjectPointer(engine::PointerPhase::Up, ScreenOf(*o));
        return true;
    });
    s.Add("the held press tapped", [&](engine::Application&) {
        const int32_t held = GameMgr::instance().playerVo()->clickHouseCount - taps;
        // The press turns long after half a second, then taps every 0.33 s.
        EXPECT_GE(held, 7);
        EXPECT_LE(held, 9);
        taps += held;
        return true;
    });
    auto rapid = std::make_shared<int>(0);
    s.Add("rapid taps", [&, rapid](engine::Application&) {
        if (s.SinceStep() < 0.15f * static_cast<float>(*rapid)) {
            return false;
        }
        if (!tapper.TapObject(surface)) {
            return false;
        }
        return ++*rapid == 10;
    });
    s.Add("the records", [&](engine::Application& app) {
        if (s.SinceStep() < 0.1f) {
            return false;
        }
        const PlayerVo& p = *GameMgr::instance().playerVo();
        EXPECT_EQ(p.clickHouseCount, taps + 10);
        EXPECT_GE(p.TenTapMaxTimes, 20);
        const auto& list = (*p.achieveStates)[static_cast<size_t>(9)];
        EXPECT_TRUE(list && !list->empty() && (*list)[0] == 0)
            << "twenty taps in ten seconds reach the ten-second achievement";
        return s.Shot(app, "6_rapid");
    });
    // The bubble's close control: no bubble comes back until the room is left.
    s.Add("close the bubble", [&](engine::Application&) {
        AvatarController* a = rooms ? rooms->avatar.Get() : nullptr;
        if (a == nullptr || a->exitAlpha() < 0.99f) {
            return tapper.TapObject(surface) && false; // a tap brings a bubble up first
        }
        return tapper.TapObject("SpawnPanel/Rooms/SwitchEntrance/Avatar/Exit");
    });
    s.Add("the bubble stays closed", [&](engine::Application&) {
        if (s.SinceStep() < 0.2f) {
            return false;
        }
        AvatarController* a = rooms ? rooms->avatar.Get() : nullptr;
        EXPECT_TRUE(a && a->isExit);
        return tapper.TapObject(surface);
    });
    s.Add("no bubble", [&](engine::Application& app) {
        if (s.SinceStep() < 0.3f) {
            return false;
        }
        AvatarController* a = rooms ? rooms->avatar.Get() : nullptr;
        EXPECT_EQ(a ? a->exitAlpha() : -1.0f, 0.0f) << "a closed bubble stays closed";
        return s.Shot(app, "6b_bubble_closed");
    });
    s.Add("back to town", [&](engine::Application&) {
        return tapper.TapObject("SpawnPanel/Rooms/SwitchEntrance/BackBtn");
    });
    s.Add("the bubble may come again", [&](engine::Application&) {
        if (s.SinceStep() < 0.1f) {
            return false;
        }
        AvatarController* a = rooms ? rooms->avatar.Get() : nullptr;
        EXPECT_TRUE(a && !a->isExit) << "leaving the room clears the close";
        return true;
    });
    s.Add("the town again", [&](engine::Application& app) {
        if (s.SinceStep() < 0.5f) {
            return false;
        }
        EXPECT_EQ(rooms ? rooms->shownRoom() : -1, 0);
        return s.Shot(app, "7_town_again");
    });
    // The phone's back button inside a room leaves it, as the room's back control does.
    s.Add("enter the first house again", [&](engine::Application&) {
        return tapper.TapObject("SpawnPanel/Rooms/Icons/House1001");
    });
    s.Add("back in the room", [&](engine::Application&) {
        if (s.SinceStep() < 0.5f) {
            return false;
        }
        EXPECT_EQ(rooms ? rooms->shownRoom() : 0, 1001);
        engine::Input::InjectBack();
        return true;
    });
    s.Add("the back button left the room", [&](engine::Application& app) {
        if (s.SinceStep() < 0.5f) {
            return false;
        }
        EXPECT_EQ(rooms ? rooms->shownRoom() : -1, 0);
        EXPECT_EQ(TopName(), "SpawnPanel") << "no quit question from a room";
        return s.Shot(app, "7b_back_key_town");
    });
    s.Add("a house not owned", [&](engine::Application&) {
        return tapper.TapObject("SpawnPanel/Rooms/Icons/House1002");
    });
    s.Add("offers it", [&](engine::Application& app) {
        if (s.SinceStep() < 0.5f) {
            return false;
        }
        EXPECT_TRUE(TopName() == "SureBuyDialog" || TopName() == "ShopTipDialog") << TopName();
        EXPECT_EQ(rooms ? rooms->shownRoom() : -1, 0);
        return s.Shot(app, "8_house_offer");
    });
    // In the town the back button closes the offer, then asks whether to quit.
    s.Add("back closes the offer", [&](engine::Application&) {
        engine::Input::InjectBack();
        return true;
    });
    s.Add("back asks to quit", [&](engine::Application&) {
        if (s.SinceStep() < 0.3f) {
            return false;
        }
        EXPECT_EQ(TopName(), "SpawnPanel");
        engine::Input::InjectBack();
        return true;
    });
    s.Add("the quit question", [&](engine::Application& app) {
        if (s.SinceStep() < 0.3f) {
            return false;
        }
        EXPECT_EQ(TopName(), "ExitGameDialog");
        return s.Shot(app, "9_quit_question");
    });
    s.Add("stay",
          [&](engine::Application&) { return tapper.TapObject("ExitGameDialog/Panel/StayBtn"); });
    ASSERT_TRUE(s.Run()) << "stopped at: " << s.current();
    const int32_t total = GameMgr::instance().playerVo()->clickHouseCount;

    ResetGameProcess();
    auto after = Read(data);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->playerVo->clickHouseCount, total);
    EXPECT_EQ(after->playerVo->clickSpawnSonCount,
              before->playerVo->clickSpawnSonCount + 3 * (total - 95));
    EXPECT_GE(after->playerVo->TenTapMaxTimes, 20);
}

using scenario::ReadText;

// Restricted mode (this version listed in the shield versions): the second story page goes on
// to the town's tap step, whose fifteen taps lead to the step that jumps on to the battle tab;
// no room is entered, and a house icon counts a tap instead.
TEST(GuideOneRestricted, TapsTheTownInsteadOfTheRoomAndJumpsToTheBattleStep) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    ResetGameProcess();
    const fs::path data = fs::path(SCENARIO_OUT_DIR) / "guide_restricted";
    const fs::path shots = fs::path(SCENARIO_OUT_DIR) / "guide_restricted_shots";
    fs::remove_all(data);
    fs::create_directories(data);
    EnterLog log;
    bool subscribed = false;
    bool configured = false;
    Session s(data, "English", shots);
    s.Watch([&] {
        if (!configured) {
            if (auto* panel = engine::SceneManager::FindObjectOfType<LoadingPanel>()) {
                panel->appVersion = "9.9.9";
                panel->configSource = [](std::string_view key) -> std::optional<std::string> {
                    const fs::path config = fs::path(GAME_ASSETS_DIR) / "config";
                    std::string text = ReadText(config / (std::string(key) + ".json"));
                    if (key == "SdkConfig") {
                        const size_t at = text.find("\"shieldVersions\"");
                        const size_t open = text.find('[', at);
                        const size_t close = text.find(']', open);
                        text = text.substr(0, open) + "[\"9.9.9\"]" + text.substr(close + 1);
                    }
                    return text;
                };
                configured = true;
            }
        }
        if (!subscribed) {
            GuideManager::instance().EnterGuideEvent.Subscribe<&EnterLog::OnEnter>(&log);
            subscribed = true;
        }
    });
    Tapper tapper;
    // A first start asks for the privacy consent on the loading screen.
    s.Add("agree to the privacy terms",
          [&](engine::Application&) { return tapper.TapObject("Privacylog/Panel/Ga1"); });
    RoomController* rooms = nullptr;
    for (const int32_t step : {1001, 1002, 1003, 1004}) {
        const std::string name = std::to_string(step);
        s.Add("step " + name, [&, step, name](engine::Application& app) {
            if (ShownStep() != step || s.SinceStep() < 0.5f) {
                return false;
            }
            rooms = engine::SceneManager::FindObjectOfType<RoomController>();
            EXPECT_EQ(rooms ? rooms->shownRoom() : -1, 0) << "restricted mode enters no room";
            return s.Shot(app, name);
        });
        if (step == 1003) {
            // A house icon under the overlay is not reachable; tapped directly it counts a tap.
            s.Add("a house icon counts a tap", [&](engine::Application&) {
                const int32_t before = GameMgr::instance().playerVo()->clickHouseCount;
                if (rooms != nullptr) {
                    rooms->SwitchRoom(1001);
                }
                EXPECT_EQ(GameMgr::instance().playerVo()->clickHouseCount, before + 1);
                EXPECT_EQ(rooms ? rooms->shownRoom() : -1, 0);
                return true;
            });
        }
        auto spacing = std::make_shared<float>(-1.0f);
        s.Add("do " + name, [&, step, spacing](engine::Application&) {
            const GuideManager& g = GuideManager::instance();
            if (g.guideConfig == nullptr || g.guideConfig->guideId != step) {
                return true;
            }
            if (engine::Time::time() >= *spacing && TapWhereTheFingerPoints(tapper)) {
                *spacing = engine::Time::time() + 0.35f;
            }
            return false;
        });
    }
    s.Add("the battle step", [&](engine::Application& app) {
        if (ShownStep() != 1007 || s.SinceStep() < 0.5f) {
            return false;
        }
        return s.Shot(app, "1007");
    });
    ASSERT_TRUE(s.Run(3000)) << "stopped at: " << s.current();
    EXPECT_EQ(log.steps, (std::vector<int32_t>{1001, 1002, 1003, 1004, 1007}));
}

// Guide 2 over the shop, after guide 1: its trigger (the battle panel's report of the third level)
// shows the shop tab's step; the finger's taps open the shop, tap the first skill at the shop's
// guided skill step, and end on a page a tap closes.
TEST(GuideTwo, PointsAtTheShopTabThenTheFirstSkillAndEnds) {
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    ResetGameProcess();
    const fs::path data = fs::path(SCENARIO_OUT_DIR) / "guide_two";
    const fs::path shots = fs::path(SCENARIO_OUT_DIR) / "guide_two_shots";
    {
        auto d = FirstStart(data, shots);
        ASSERT_TRUE(d);
        PlayerVo& p = *d->playerVo;
        p.currentGuidId = 0;
        p.currentGuideLevel = 0;
        p.finishGuideIds = std::vector<int32_t>{1};
        p.coin = 5000;
        p.sonsCount = 1'000'000;
        Write(data, std::move(d));
        ResetGameProcess();
    }
    EnterLog log;
    bool subscribed = false;
    Session s(data, "English", shots);
    s.Watch([&] {
        if (!subscribed) {
            GuideManager::instance().EnterGuideEvent.Subscribe<&EnterLog::OnEnter>(&log);
            subscribed = true;
        }
    });
    Tapper tapper;
    s.Add("the town",
          [&](engine::Application&) { return TopName() == "SpawnPanel" && s.SinceStep() > 1.0f; });
    s.Add("the third level is passed", [](engine::Application&) {
        GuideManager::instance().GuideEnterTrigger("PassThreeLevel", 2);
        return true;
    });
    for (const int32_t step : {2001, 2002, 2003}) {
        const std::string name = std::to_string(step);
        s.Add("step " + name, [&s, step, name](engine::Application& app) {
            if (ShownStep() != step || s.SinceStep() < 0.5f) {
                return s.SinceStep() > 20.0f; // fails below
            }
            return s.Shot(app, name);
        });
        auto spacing = std::make_shared<float>(-1.0f);
        s.Add("do " + name, [&, step, spacing](engine::Application&) {
            const GuideManager& g = GuideManager::instance();
            if (g.guideConfig == nullptr || g.guideConfig->guideId != step) {
                return true;
            }
            if (engine::Time::time() >= *spacing && TapWhereTheFingerPoints(tapper)) {
                *spacing = engine::Time::time() + 0.5f;
            }
            return s.SinceStep() > 20.0f;
        });
    }
    s.Add("guide 2 is over", [&](engine::Application& app) {
        if (GuideManager::instance().currentGuideId != 0 || s.SinceStep() < 0.5f) {
            return s.SinceStep() > 10.0f;
        }
        return s.Shot(app, "finished");
    });
    ASSERT_TRUE(s.Run(3000)) << "stopped at: " << s.current();
    EXPECT_EQ(log.steps, (std::vector<int32_t>{2001, 2002, 2003}));
    EXPECT_TRUE(Finished(*GameMgr::instance().playerVo(), 2));
}

INSTANTIATE_TEST_SUITE_P(Languages, GuideOne, ::testing::Values("English", "Chinese"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
