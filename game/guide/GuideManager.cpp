// The guide manager's steps, jumps, finishing and resume.
#include "game/guide/GuideManager.h"

#include "engine/base/Log.h"
#include "game/core/ArchiveMgr.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// Runs the tutorial as a pair of numbers, guide and step, that select a row of the guide table. A
// trigger leads to EnterGuide, an over-event to OverGuide, and the last step or a condition
// already met leads to FinishGuide. SaveGuideId mirrors the pair into the player record, from
// which ResumeAtStart picks the tutorial up again. Step ids are guide * 1000 + step, so 1009 is
// step 9 of guide 1.
std::unique_ptr<GuideManager>& Instance() {
    static std::unique_ptr<GuideManager> instance;
    return instance;
}

PlayerVo* Player() {
    return GameMgr::instance().playerVo();
}

bool IsFinished(const PlayerVo& p, int32_t guide) {
    return p.finishGuideIds && std::find(p.finishGuideIds->begin(), p.finishGuideIds->end(),
                                         guide) != p.finishGuideIds->end();
}

std::string ToJson(const GuideConfig& config) {
    nlohmann::json j = nlohmann::json::object();
    GuideConfig copy = config;
    Fields([&j](const char* name, const auto& field) { j[name] = field; }, copy);
    return j.dump();
}

} // namespace

GuideManager& GuideManager::instance() {
    auto& instance = Instance();
    if (!instance) {
        instance.reset(new GuideManager());
    }
    return *instance;
}

void GuideManager::ResetForTests() {
    Instance().reset();
}

const GuideConfig* GuideManager::Step(int32_t guide, int32_t step) {
    return GameConfig::FindGuide(guide, step);
}

// The list is built once and then kept, so later changes to finishGuideIds do not reach it;
// FinishGuide has to remove its guide from both. Without a player record all six guides count as
// waiting.
const std::vector<int32_t>& GuideManager::currentNeedListenIds() {
    if (!_currentNeedListenIds) {
        _currentNeedListenIds.emplace();
        const PlayerVo* p = Player();
        for (int32_t guide = 1; guide <= kGuideCount; ++guide) {
            if (!p || !IsFinished(*p, guide)) {
                _currentNeedListenIds->push_back(guide);
            }
        }
    }
    return *_currentNeedListenIds;
}

bool GuideManager::IsWaiting(int32_t guide) {
    const auto& ids = currentNeedListenIds();
    return std::find(ids.begin(), ids.end(), guide) != ids.end();
}

// A running guide stays in the waiting list until it finishes, so triggers for its later steps
// pass here too, once isGuiding is false.
void GuideManager::GuideEnterTrigger(std::string_view name, int32_t guide) {
    if (isGuiding || currentNeedListenIds().empty() || !IsWaiting(guide)) {
        return;
    }
    GuideTriggerEvent.Raise(name, guide);
}

void GuideManager::GuideOverTrigger(GuideOverEventEnum overEvent, int32_t guide) {
    if (guide != currentGuideId) {
        return;
    }
    GuideOverTriggerEvent.Raise(GuideOverEventName(overEvent), guide);
}

void GuideManager::RaiseGuideOverTriggerEvent(std::string_view name, int32_t guide) {
    GuideOverTriggerEvent.Raise(name, guide);
}

const GuideConfig* GuideManager::CheckTriggerEventGuideConfig(std::string_view name,
                                                              int32_t guide) {
    if (!IsWaiting(guide)) {
        return nullptr;
    }
    guideConfig = Step(guide, 1);
    if (guideConfig && guideConfig->triggerEvent == name) {
        return guideConfig;
    }
    return nullptr;
}

void GuideManager::EnterGuide(const GuideConfig& config) {
    if (currentGuideId == 0) {
        // With no guide running, the config is taken as a guide's first step: guideId 2001 saves
        // guide 2, step 1.
        SaveGuideId(config.guideId / 1000, 1);
    }
    if (!config.arrowPos.empty()) {
        // Raised before EnterGuideEvent so that the panels can set highlightRect before the guide
        // panel opens. guideConfig still holds its earlier value during this call.
        MarkHighlightRectEvent.Raise(config.arrowPos);
    }
    guideConfig = &config;
    // A condition already met finishes the whole guide, not just this step, and EnterGuideEvent is
    // not raised, so no panel opens.
    if (CheckCondition(config.condition)) {
        FinishGuide();
        return;
    }
    isGuiding = true;
    engine::Log::Info(ToJson(config));
    EnterGuideEvent.Raise();
}

// Other texts, such as the jump markers that OverGuide reads, give false and let the step be
// shown.
bool GuideManager::CheckCondition(std::string_view condition) const {
    if (condition == "OwnerFirstRoleItem") {
        return GameMgr::instance().CheckOwnerItem(3001);
    }
    if (condition == "OwnerSkill1") {
        const PlayerVo* p = Player();
        return p && p->skillList && !p->skillList->empty() && (*p->skillList)[0] &&
               (*p->skillList)[0]->level > 0;
    }
    return false;
}

void GuideManager::OverGuide() {
    PlayerVo* p = Player();
    const int32_t guide = currentGuideId;
    // The jump markers are read from the step that ends.
    const std::string condition = guideConfig ? guideConfig->condition : std::string();
    currentGuideLevel += 1;
    if (p) {
        p->currentGuideLevel = currentGuideLevel;
    }
    // The ordinary next step must exist before a jump is considered; a marker on a guide's last
    // step therefore finishes the guide.
    if (Step(guide, currentGuideLevel)) {
        const bool isShield = GameConfig::globalConfig.isShield;
        // From step 3, "IsDebug" with isShield set goes to step 7 instead of 4, and
        // "isDebugToRoom" without isShield goes to step 5. The record is written again below
        // because it already holds 4.
        if (condition == "IsDebug" && isShield) {
            currentGuideLevel = 7;
        } else if (condition == "isDebugToRoom" && !isShield) {
            currentGuideLevel = 5;
        }
        if (p) {
            p->currentGuideLevel = currentGuideLevel;
        }
        guideConfig = Step(guide, currentGuideLevel);
        if (!guideConfig) {
            // A jump to a step the table lacks: finishing beats running on without a step.
            engine::Log::Error("guide step " + std::to_string(guide * 1000 + currentGuideLevel) +
                               " is missing");
            FinishGuide();
        }
    } else {
        FinishGuide();
    }
    // Cleared before the event, since GuideEnterTrigger drops every trigger while isGuiding is
    // set.
    isGuiding = false;
    OverGuideEvent.Raise();
}

// Reads currentGuideId first, because SaveGuideId(0, 0) clears it. It raises no event itself;
// OverGuide does that after it returns.
void GuideManager::FinishGuide() {
    const int32_t guide = currentGuideId;
    if (PlayerVo* p = Player()) {
        if (!p->finishGuideIds) {
            p->finishGuideIds.emplace();
        }
        p->finishGuideIds->push_back(guide);
    }
    // Makes sure the optional holds a list before it is dereferenced below.
    currentNeedListenIds();
    auto& ids = *_currentNeedListenIds;
    ids.erase(std::remove(ids.begin(), ids.end(), guide), ids.end());
    SaveGuideId(0, 0);
    guideConfig = nullptr;
}

void GuideManager::SaveGuideId(int32_t guide, int32_t step) {
    engine::Log::Info("saveId");
    currentGuideId = guide;
    currentGuideLevel = step;
    if (PlayerVo* p = Player()) {
        p->currentGuidId = guide;
        p->currentGuideLevel = step;
    }
}

void GuideManager::ResumeAtStart(const ResumeHooks& hooks) {
    PlayerVo* p = Player();
    if (!p) {
        return;
    }
    engine::Log::Info("init" + std::to_string(p->currentGuidId));
    if (p->currentGuidId > 0 && !IsFinished(*p, p->currentGuidId)) {
        engine::Log::Info(std::to_string(p->currentGuideLevel));
        const GuideConfig* stored = Step(p->currentGuidId, p->currentGuideLevel);
        // Only a stored step with a quitJumpToGuideId is resumed. Otherwise currentGuideId is left
        // as it was, and when that is 0 the first-login trigger below can start guide 1.
        if (stored && stored->quitJumpToGuideId != 0) {
            currentNeedListenIds();
            const int32_t step = stored->quitJumpToGuideId % 1000;
            const GuideConfig* resume = Step(1, step);
            // Saved before EnterGuide, which would otherwise see guide 0 and set the step back to
            // 1.
            SaveGuideId(1, step);
            if (stored->quitJumpToGuideId == 1009 && hooks.jumpToBattlePanel) {
                hooks.jumpToBattlePanel();
            }
            if (resume) {
                EnterGuide(*resume);
            } else {
                engine::Log::Error("guide resume step " + std::to_string(1000 + step) +
                                   " is missing");
                // Back to no guide, so that the first-login trigger below gets its chance.
                SaveGuideId(0, 0);
            }
        }
    }
    if (currentGuideId == 0) {
        GuideEnterTrigger(GuideTriggerEventName(::GuideTriggerEvent::FirstLoginGame), 1);
    }
    const bool noneFinished = !p->finishGuideIds || p->finishGuideIds->empty();
    if (currentGuideId == 1 && (currentGuideLevel == 5 || currentGuideLevel <= 2) && noneFinished &&
        !GameConfig::globalConfig.isShield) {
        engine::Log::Info("SwitchRoom");
        if (hooks.showRoom) {
            hooks.showRoom();
        }
    }
    engine::Log::Info("SwitchRoom");
}

void GuideManager::ConnectArchive(ArchiveMgr& archive) {
    archive.SetGuideHooks(
        []() -> std::optional<ArchiveMgr::GuideProgress> {
            const GuideManager& g = GuideManager::instance();
            return ArchiveMgr::GuideProgress{g.currentGuideId, g.currentGuideLevel};
        },
        [] { return GameConfig::globalConfig.isShield; });
}
