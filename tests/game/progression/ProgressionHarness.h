// A headless run of the game's rules: a fresh archive in a temporary data directory, the shipped
// configuration, the trackers and the guide controller's rules, and stand-ins for the few panel
// reports the tutorial needs (the battle panel's reports on a passed level and a collected
// reward, the spawn panel's guide boss). Tests apply operations and frame steps, restart from
// the saved archive, and check the records, the events raised and the guide step.
#pragma once

#include "game/achieve/AchievementSystem.h"
#include "game/core/GameMgr.h"
#include "game/core/ProductionClock.h"
#include "game/guide/GuideDriver.h"
#include "game/guide/GuideManager.h"
#include "game/roles/RoleRoster.h"
#include "game/shop/ShopListener.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ProgressionHarness {
public:
    // One step of a script: a game operation, a guide report or frames of the clocks.
    struct Step {
        std::string label;
        std::function<void(ProgressionHarness&)> run;
    };

    // Loads the shipped configuration, with restricted mode as given, and starts over an empty
    // data directory of its own.
    explicit ProgressionHarness(bool isShield = false);
    ~ProgressionHarness();
    ProgressionHarness(const ProgressionHarness&) = delete;
    ProgressionHarness& operator=(const ProgressionHarness&) = delete;

    // Saves the archive the way the game does (quit stamp, guide step rewrite) and starts again
    // from the file, as a new process would.
    void Restart();
    void Save();

    void Run(const std::vector<Step>& steps);

    // Script steps.
    static Step Tap(int32_t times = 1);
    static Step Frames(int32_t count, float seconds);
    static Step Over(GuideOverEventEnum overEvent, int32_t guide = 1);
    static Step Trigger(std::string name, int32_t guide);
    static Step Op(std::string label, std::function<void(ProgressionHarness&)> run);

    // Attacks the current level until it is passed (at most `limit` attacks, taps adding sons
    // when they run short); false when it could not be passed.
    bool PassLevel(int32_t limit = 5000);
    // Taps the first living boss until it dies; false when there is none.
    bool KillBoss();
    // Performs the game operation that ends (or enters) the current step of guide 1.
    void AdvanceGuide1();
    // AdvanceGuide1 until guide 1 is finished; false when it got stuck.
    bool PlayGuide1ToEnd(int32_t limit = 60);

    GameMgr& mgr() const { return GameMgr::instance(); }
    PlayerVo& player() const { return *GameMgr::instance().playerVo(); }
    GuideManager& guide() const { return GuideManager::instance(); }
    // The key of the step guideConfig holds, or 0.
    int32_t GuideStep() const;
    bool GuideFinished(int32_t guide) const;

    // What was raised, in order: "Enter1005", "Over", "Trigger:ClickHouseFifteen/1",
    // "OverEvent:Click/1", "Highlight:BossPos", "Tease101=1", "BossDie", "RedAchieve", ...
    std::vector<std::string> events;
    bool Raised(std::string_view name) const;
    int32_t showRoomCount = 0;
    int32_t battleJumpCount = 0;
    int32_t hintCount = 0;

    RoleRoster roster;
    std::filesystem::path dataDir;
    bool isShield;

private:
    void Start();
    void Stop();
    void Attach();

    std::unique_ptr<ShopListener> shop_;
    std::unique_ptr<AchievementSystem> achieve_;
    std::unique_ptr<GuideDriver> driver_;
    std::unique_ptr<ProductionClock> clock_;
    struct Recorder;
    std::unique_ptr<Recorder> recorder_;
};
