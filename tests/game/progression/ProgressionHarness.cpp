// The headless harness.
#include "tests/game/progression/ProgressionHarness.h"

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameConfig.h"
#include "game/core/GuideConfig.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <system_error>
#include <unistd.h>

namespace {

// 2023-11-14 22:13:20 UTC.
constexpr int64_t kStartMs = 1'700'000'000'000;

// Makes an empty directory of its own for each harness. The process id separates test programs
// running side by side, the counter separates harnesses in one program, and the test name is for
// reading. Slashes from parameterised test names would make subdirectories, so they become
// underscores.
std::filesystem::path NewDataDir() {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = "progression-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++) + "-" + (info ? info->name() : "run");
    std::replace(name.begin(), name.end(), '/', '_');
    auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

// Records events and stands in for the panels whose guide reports the tutorial needs.
struct ProgressionHarness::Recorder {
    ProgressionHarness& h;
    explicit Recorder(ProgressionHarness& harness) : h(harness) {}

    void Add(std::string name) { h.events.push_back(std::move(name)); }

    void OnEnter() { Add("Enter" + std::to_string(h.GuideStep())); }
    void OnOver() { Add("Over"); }
    void OnTrigger(std::string_view name, int32_t guide) {
        Add("Trigger:" + std::string(name) + "/" + std::to_string(guide));
    }
    void OnOverEvent(std::string_view name, int32_t guide) {
        Add("OverEvent:" + std::string(name) + "/" + std::to_string(guide));
    }
    // The spawn panel answers "BossPos" with the tutorial boss.
    void OnHighlight(std::string_view name) {
        Add("Highlight:" + std::string(name));
        // CreateBoss runs inside the event, so the highlight is recorded before the "SpawnBoss"
        // that follows from it.
        if (name == "BossPos") {
            GameMgr::instance().CreateBoss();
        }
    }
    // The battle panel's reports on a passed level (the campaign's currentLevel is still the
    // conquered level here).
    void OnPassLevel() {
        Add("PassLevel");
        GuideManager& g = GuideManager::instance();
        const int32_t level = GameMgr::instance().levelVo()->currentLevel;
        if (level == GameMgr::kMaxLevel) {
            g.GuideEnterTrigger("PassLastLevel", 6);
            return;
        }
        if (level == 3) {
            g.GuideEnterTrigger("PassThreeLevel", 2);
        }
        if (g.currentGuideId == 1) {
            g.RaiseGuideOverTriggerEvent("AttackMap", 1);
        }
        g.GuideEnterTrigger("PassOneLevel", 1);
    }
    void OnTease(int32_t id, int32_t value) {
        Add("Tease" + std::to_string(id) + "=" + std::to_string(value));
    }
    void OnSpawnBoss(Boss&) { Add("SpawnBoss"); }
    void OnBossDie(Boss&) { Add("BossDie"); }
    void OnRedAchieve() { Add("RedAchieve"); }
    void OnReceiveAchieve(int32_t id, int32_t index) {
        Add("ReceiveAchieve" + std::to_string(id) + "/" + std::to_string(index));
    }
    void OnRedDot() { Add("RedDot"); }
    void OnClickHouse() { Add("ClickHouse"); }
};

// Puts the global services into a known state before Start: the assets folder must be set before
// LoadConfig, and isShield is written after it because it is a field of the loaded global config.
// The frozen clock and the fixed seed 7 make runs repeat. The data folder is made once here, so a
// Restart finds the archive saved before.
ProgressionHarness::ProgressionHarness(bool shield) : isShield(shield) {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    engine::Paths::SetAssetsDir(GAME_ASSETS_DIR);
    GameConfig::Clear();
    const ConfigLoadResult loaded = GameConfig::LoadConfig();
    EXPECT_TRUE(loaded.ok) << loaded.error;
    GameConfig::globalConfig.isShield = isShield;
    engine::WallClock::Freeze(kStartMs, 0);
    engine::Random::InitState(7);
    dataDir = NewDataDir();
    engine::Paths::SetDataDir(dataDir);
    Start();
}

// Stop comes first, while the config and data folder still exist; then the global clock, step and
// log sink are given back. The error code keeps a failed removal from throwing out of the
// destructor.
ProgressionHarness::~ProgressionHarness() {
    Stop();
    GameConfig::Clear();
    engine::WallClock::Unfreeze();
    engine::Time::SetFixedStep(0.0f);
    engine::Time::Reset();
    engine::Log::SetSink({});
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
}

// Builds one session in the order the parts depend on each other: migration settings, loading the
// archive, the recorder, the trackers and the clock, and the guide's resumption at the end, when
// everything that listens is in place. Used by the constructor and again by Restart.
void ProgressionHarness::Start() {
    engine::Time::Reset();
    engine::Time::SetFixedStep(0.0f);
    ArchiveMgr& archive = ArchiveMgr::instance();
    GameMgr& m = GameMgr::instance();
    m.SetMigrationConfig({GameConfig::globalConfig.initSonCount, [](const std::string& key) {
                              const Role* r = GameConfig::Find(GameConfig::role, key);
                              return r ? std::optional<int32_t>(r->unlockLevelId) : std::nullopt;
                          }});
    archive.LoadGame([&m](GameData& data) { m.SetGameData(data); });
    GuideManager::instance().ConnectArchive(archive);
    recorder_ = std::make_unique<Recorder>(*this);
    Attach();
    // The game-scene start: the trackers, then the guide controller.
    shop_ = std::make_unique<ShopListener>();
    shop_->Init();
    achieve_ = std::make_unique<AchievementSystem>();
    achieve_->Init();
    driver_ = std::make_unique<GuideDriver>();
    clock_ = std::make_unique<ProductionClock>();
    clock_->saveGame = [] { ArchiveMgr::instance().SaveGame(); };
    clock_->createBoss = [] { GameMgr::instance().CreateBoss(); };
    m.events().BossHurtEvent.Subscribe<&ProductionClock::OnBossHurt>(clock_.get());
    roster.openUnlockHint = [this](int32_t) { ++hintCount; };
    // The town's room view, once its floors are set up.
    GuideManager::instance().ResumeAtStart(
        {[this] { ++battleJumpCount; }, [this] { ++showRoomCount; }});
}

// Subscriptions hold a plain pointer to the recorder, so the recorder has to live until the
// managers are gone; Stop keeps to that order. Entries land in one list, in the order the events
// are raised.
void ProgressionHarness::Attach() {
    Recorder* r = recorder_.get();
    GuideManager& g = GuideManager::instance();
    g.EnterGuideEvent.Subscribe<&Recorder::OnEnter>(r);
    g.OverGuideEvent.Subscribe<&Recorder::OnOver>(r);
    g.GuideTriggerEvent.Subscribe<&Recorder::OnTrigger>(r);
    g.GuideOverTriggerEvent.Subscribe<&Recorder::OnOverEvent>(r);
    g.MarkHighlightRectEvent.Subscribe<&Recorder::OnHighlight>(r);
    GameEvents& e = GameMgr::instance().events();
    e.PassLevelEvent.Subscribe<&Recorder::OnPassLevel>(r);
    e.TeaseValueChangeEvent.Subscribe<&Recorder::OnTease>(r);
    e.SpawnBossEvent.Subscribe<&Recorder::OnSpawnBoss>(r);
    e.BossDieEvent.Subscribe<&Recorder::OnBossDie>(r);
    e.redAchieveTipChangeEvent.Subscribe<&Recorder::OnRedAchieve>(r);
    e.ReceiveAchieveEvent.Subscribe<&Recorder::OnReceiveAchieve>(r);
    e.RedDotEvent.Subscribe<&Recorder::OnRedDot>(r);
    e.ClickHouseEvent.Subscribe<&Recorder::OnClickHouse>(r);
}

void ProgressionHarness::Stop() {
    // The managers go first: the trackers never unsubscribe from a live manager.
    GameMgr::ResetForTests();
    GuideManager::ResetForTests();
    ArchiveMgr::ResetForTests();
    driver_.reset();
    achieve_.reset();
    shop_.reset();
    clock_.reset();
    recorder_.reset();
    // instance() makes a manager on demand, so one could have come back while the objects above
    // were being destroyed. Resetting again gives the next Start fresh ones.
    GameMgr::ResetForTests();
    GuideManager::ResetForTests();
}

void ProgressionHarness::Save() {
    clock_->OnSaveGame();
}

// Plays a quit and a new launch: what was saved is read back, while config, frozen clock, random
// sequence and data folder carry on. Save needs the live clock_ and so must precede Stop. The
// event list is emptied so that Raised sees just the new session.
void ProgressionHarness::Restart() {
    Save();
    Stop();
    events.clear();
    showRoomCount = 0;
    battleJumpCount = 0;
    Start();
}

void ProgressionHarness::Run(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
        SCOPED_TRACE(s.label);
        s.run(*this);
    }
}

ProgressionHarness::Step ProgressionHarness::Tap(int32_t times) {
    return {"tap x" + std::to_string(times), [times](ProgressionHarness& h) {
                for (int32_t i = 0; i < times; ++i) {
                    h.mgr().ClickHouse();
                }
            }};
}

// Moves game time and wall clock by the same amount before the clock's frame runs. Frames(482,
// 1.0f) thus plays 482 seconds. The fixed step stays set after the step has run.
ProgressionHarness::Step ProgressionHarness::Frames(int32_t count, float seconds) {
    return {std::to_string(count) + " frames", [count, seconds](ProgressionHarness& h) {
                engine::Time::SetFixedStep(seconds);
                for (int32_t i = 0; i < count; ++i) {
                    engine::Time::BeginFrame(0.0);
                    engine::WallClock::Advance(seconds);
                    h.clock_->Frame();
                }
            }};
}

ProgressionHarness::Step ProgressionHarness::Over(GuideOverEventEnum overEvent, int32_t guide) {
    return {"over " + std::string(GuideOverEventName(overEvent)),
            [overEvent, guide](auto& h) { h.guide().GuideOverTrigger(overEvent, guide); }};
}

ProgressionHarness::Step ProgressionHarness::Trigger(std::string name, int32_t guide) {
    return {"trigger " + name,
            [name, guide](auto& h) { h.guide().GuideEnterTrigger(name, guide); }};
}

ProgressionHarness::Step ProgressionHarness::Op(std::string label,
                                                std::function<void(ProgressionHarness&)> run) {
    return {std::move(label), std::move(run)};
}

// Gives 0 when no guide step is current; AdvanceGuide1 does nothing for that value.
int32_t ProgressionHarness::GuideStep() const {
    const GuideConfig* c = guide().guideConfig;
    return c ? c->guideId : 0;
}

bool ProgressionHarness::GuideFinished(int32_t g) const {
    const auto& ids = player().finishGuideIds;
    return ids && std::find(ids->begin(), ids->end(), g) != ids->end();
}

bool ProgressionHarness::Raised(std::string_view name) const {
    return std::find(events.begin(), events.end(), name) != events.end();
}

// Taps and attacks both use up the limit. The level counter moving on is the sign of success, so
// false means the limit ran out first.
bool ProgressionHarness::PassLevel(int32_t limit) {
    LevelVo& lv = *mgr().levelVo();
    const int32_t start = lv.currentLevel;
    for (int32_t i = 0; i < limit && lv.currentLevel == start; ++i) {
        if (mgr().GetDamage() < 1) {
            mgr().ClickHouse(); // too few sons to attack: tap for more
            continue;
        }
        mgr().AttackMap();
    }
    return lv.currentLevel > start;
}

// Attacks the first living boss until its hp is gone, with a cap of 10000 hits so a boss that
// cannot be hurt does not hang the test. Empty slots and dead bosses are skipped; false means
// there was none to attack.
bool ProgressionHarness::KillBoss() {
    auto& bosses = *player().recentBoss;
    for (auto& b : bosses) {
        if (b && b->IsLiving()) {
            for (int32_t i = 0; i < 10000 && b->hp > 0.0f; ++i) {
                mgr().AttackBoss(BossAttackType::ClickAtt, *b);
            }
            return true;
        }
    }
    return false;
}

// Does the player's part for the current step of guide 1 and returns, so the caller must repeat
// it. The step is read once at the start, as the action may change it.
void ProgressionHarness::AdvanceGuide1() {
    GuideManager& g = guide();
    const int32_t step = GuideStep();
    // A step can be current before its guide is on show. Steps 1004, 1006 and 1009 answer the
    // guide when it shows and otherwise play on until it does.
    const bool showing = g.isGuiding;
    switch (step) {
    case 1001:
    case 1002:
    case 1016:
        g.GuideOverTrigger(GuideOverEventEnum::Click, 1);
        break;
    case 1003:
    case 1005:
        for (int32_t i = 0; i < 100 && GuideStep() == step; ++i) {
            mgr().ClickHouse();
        }
        break;
    case 1004:
        if (showing) {
            g.GuideOverTrigger(GuideOverEventEnum::Click, 1);
        } else {
            mgr().ClickHouse();
        }
        break;
    case 1006:
        if (showing) {
            g.GuideOverTrigger(GuideOverEventEnum::ClickBackSceneBtn, 1);
        } else {
            mgr().ClickHouse();
        }
        break;
    case 1007:
        g.GuideOverTrigger(GuideOverEventEnum::OpenBattlePanel, 1);
        break;
    case 1008:
        PassLevel();
        break;
    case 1009:
        // currentLevel has already moved on here: after level 1 it is 2, and 2 - 1 gives the level
        // to be paid. The reward is taken before it is reported.
        if (showing) {
            // The battle panel's reward button for the level just conquered.
            mgr().GetRewardByLevel(mgr().levelVo()->currentLevel - 1);
            g.RaiseGuideOverTriggerEvent("ReceiveReward", 1);
        } else {
            PassLevel();
        }
        break;
    case 1010:
        g.GuideOverTrigger(GuideOverEventEnum::GetFirstGirl, 1);
        break;
    case 1011:
        // Taps until the sons cover the price of role 101, which is asked again each time round;
        // the click on the role follows.
        for (int32_t i = 0; i < 1000 && player().sonsCount < mgr().ConsumeSon(101); ++i) {
            mgr().ClickHouse();
        }
        roster.OnHitClick(101);
        break;
    case 1012:
        g.GuideOverTrigger(GuideOverEventEnum::OpenSpawnPanel, 1);
        break;
    case 1013:
        // Killing and creating take separate calls: with no living boss this one makes it and the
        // next one kills it.
        if (!KillBoss()) {
            mgr().CreateBoss();
        }
        break;
    case 1014:
        g.GuideOverTrigger(GuideOverEventEnum::ClickGuideDesc, 1);
        break;
    case 1015:
        g.GuideOverTrigger(GuideOverEventEnum::ClickFlashBtn, 1);
        break;
    default:
        break;
    }
}

// The limit ends the loop when a step never advances, and the result then tells that the guide is
// unfinished.
bool ProgressionHarness::PlayGuide1ToEnd(int32_t limit) {
    for (int32_t i = 0; i < limit && !GuideFinished(1); ++i) {
        AdvanceGuide1();
    }
    return GuideFinished(1);
}
