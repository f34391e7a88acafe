// The tutorial's state machine: the current guide and step, the guides still waiting for their
// trigger, the player's progress in the archive, and the events through which the guide panel,
// the guide controller (GuideDriver holds its rules) and the game's panels cooperate.
//
// A step is entered when its trigger arrives and ends when its over-event arrives; the next step
// of the same guide follows. Main thread only. Before GameMgr has its records nothing is mirrored
// into the player record.
#pragma once

#include "game/core/GameEvent.h"
#include "game/guide/GuideOverEventEnum.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class ArchiveMgr;
struct GuideConfig;
namespace engine {
class RectTransform;
}

// An event of the guide manager: anyone subscribes, only the manager raises.
template <class... Args>
class GuideEvent : public GameEvent<Args...> {
    friend class GuideManager;
};

class GuideManager {
public:
    static constexpr int32_t kGuideCount = 6;

    static GuideManager& instance();
    // Drops the manager (state and handlers); the next instance() makes a fresh one. For tests.
    static void ResetForTests();

    GuideManager(const GuideManager&) = delete;
    GuideManager& operator=(const GuideManager&) = delete;

    // A trigger for a waiting guide (trigger name, guide number).
    GuideEvent<std::string_view, int32_t> GuideTriggerEvent;
    GuideEvent<> EnterGuideEvent;
    GuideEvent<> OverGuideEvent;
    // Asks the open panels to point highlightRect at the control with this name.
    GuideEvent<std::string_view> MarkHighlightRectEvent;
    // An over-event for the current guide (over-event name, guide number).
    GuideEvent<std::string_view, int32_t> GuideOverTriggerEvent;

    int32_t currentGuideLevel = 0; // current step; 0 when no guide runs
    int32_t currentGuideId = 0;    // current guide; 0 when no guide runs
    // The current (or next awaited) step; null when no guide runs. Points into the guide table,
    // which is read-only after boot.
    const GuideConfig* guideConfig = nullptr;
    // The control the current step points at; set by the panels (not owned).
    engine::RectTransform* highlightRect = nullptr;
    bool isGuiding = false; // a step is being shown

    // Raises GuideTriggerEvent unless a step is showing or the guide is not waiting.
    void GuideEnterTrigger(std::string_view name, int32_t guide);
    // Raises GuideOverTriggerEvent with the over-event's name when `guide` is the current guide.
    void GuideOverTrigger(GuideOverEventEnum overEvent, int32_t guide);
    // The battle panel reports its over-events straight onto GuideOverTriggerEvent.
    void RaiseGuideOverTriggerEvent(std::string_view name, int32_t guide);
    // The guide's first step when the guide waits and `name` is that step's trigger, else null.
    // Remembers the first step as guideConfig whenever the guide waits.
    const GuideConfig* CheckTriggerEventGuideConfig(std::string_view name, int32_t guide);
    void EnterGuide(const GuideConfig& config);
    // Ends the current step and moves to the next one (or finishes the guide).
    void OverGuide();
    void SaveGuideId(int32_t guide, int32_t step);

    // What the resume at start may ask of the windows: the battle panel before resuming at step
    // 1009, and house 1001's room.
    struct ResumeHooks {
        std::function<void()> jumpToBattlePanel;
        std::function<void()> showRoom;
    };
    // The town's room view runs it once its floors are set up.
    void ResumeAtStart(const ResumeHooks& hooks);

    // The guides still waiting for their trigger, built on first use from finishGuideIds.
    const std::vector<int32_t>& currentNeedListenIds();
    bool IsWaiting(int32_t guide);

    // Lets the archive's save read the guide and step (the step rewrite of guide 1).
    void ConnectArchive(ArchiveMgr& archive);

private:
    GuideManager() = default;

    void FinishGuide();
    bool CheckCondition(std::string_view condition) const;
    static const GuideConfig* Step(int32_t guide, int32_t step);

    std::optional<std::vector<int32_t>> _currentNeedListenIds;
};
