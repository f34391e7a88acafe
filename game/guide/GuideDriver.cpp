// The guide controller's reaction to triggers and over-events.
#include "game/guide/GuideDriver.h"

#include "game/core/GuideConfig.h"
#include "game/guide/GuideManager.h"

// Compares the names raised by the guide manager with the step in guideConfig and enters or ends
// that step. The manager's events hold this object's address from here until the destructor
// unsubscribes it.
GuideDriver::GuideDriver() {
    GuideManager& g = GuideManager::instance();
    g.GuideTriggerEvent.Subscribe<&GuideDriver::OnGuideTrigger>(this);
    g.GuideOverTriggerEvent.Subscribe<&GuideDriver::OnGuideOver>(this);
}

GuideDriver::~GuideDriver() {
    GuideManager& g = GuideManager::instance();
    g.GuideTriggerEvent.Unsubscribe<&GuideDriver::OnGuideTrigger>(this);
    g.GuideOverTriggerEvent.Unsubscribe<&GuideDriver::OnGuideOver>(this);
}

void GuideDriver::OnGuideTrigger(std::string_view name, int32_t guide) {
    GuideManager& g = GuideManager::instance();
    // While a step is awaited only its own trigger name counts; a guide's first step is looked up
    // when none is set.
    if (g.guideConfig) {
        if (g.guideConfig->triggerEvent == name) {
            g.EnterGuide(*g.guideConfig);
        }
        return;
    }
    if (const GuideConfig* first = g.CheckTriggerEventGuideConfig(name, guide)) {
        g.EnterGuide(*first);
    }
}

void GuideDriver::OnGuideOver(std::string_view name, int32_t guide) {
    GuideManager& g = GuideManager::instance();
    if (!g.guideConfig || g.guideConfig->overEvent != name) {
        return;
    }
    g.OverGuide();
    // OverGuide has already moved guideConfig on, so this tests the following step, or null after
    // the last one.
    if (g.guideConfig && g.guideConfig->triggerEvent == "Auto") {
        OnGuideTrigger("Auto", guide);
    }
}
