// The guide controller of the game scene.
#include "game/guide/views/GuideController.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/guide/GuideDriver.h"
#include "game/guide/GuideManager.h"
#include "game/guide/views/GuidePanel.h"
#include "game/ui/WindowsType.h"

// Creates the guide rules and ties the guide panel's life to the manager's events. Awake builds
// the driver and subscribes, OnEnterGuide fetches or makes the panel, OnExitGuide closes it, and
// OnDestroy undoes the subscriptions. For an "Auto" step the panel closes and opens again within
// one over-event.
GuideController::GuideController() = default;

// A copy starts afresh: the rules and subscriptions belong to the original.
GuideController::GuideController(const GuideController& other)
    : engine::Component(other), isGuide(other.isGuide), guidePanelPrefab(other.guidePanelPrefab) {}

// Defined here because the header only declares GuideDriver, and unique_ptr needs the complete
// type to delete it.
GuideController::~GuideController() = default;

void GuideController::Awake() {
    // With isGuide off there is no driver and no subscription, so the forwarding methods below do
    // nothing.
    if (!isGuide || subscribed_) {
        return;
    }
    driver_ = std::make_unique<GuideDriver>();
    GuideManager& g = GuideManager::instance();
    g.EnterGuideEvent.Subscribe<&GuideController::OnEnterGuide>(this);
    g.OverGuideEvent.Subscribe<&GuideController::OnExitGuide>(this);
    subscribed_ = true;
}

void GuideController::OnDestroy() {
    // Matches the early return in Awake: nothing was subscribed, so nothing is removed.
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    GuideManager& g = GuideManager::instance();
    g.EnterGuideEvent.Unsubscribe<&GuideController::OnEnterGuide>(this);
    g.OverGuideEvent.Unsubscribe<&GuideController::OnExitGuide>(this);
    driver_.reset();
}

GuidePanel* GuideController::panel() {
    // The handle yields null once the panel is gone, and the next step then makes a new one.
    if (GuidePanel* p = guidePanel.Get()) {
        return p;
    }
    // Made under the windows' canvas, after the windows already there; it keeps itself on top.
    engine::GameObject* canvas = engine::SceneManager::Find("Canvas");
    GuidePanel* p = nullptr;
    if (!guidePanelPrefab.empty()) {
        p = guidePanelPrefab.InstantiateWith<GuidePanel>(canvas);
    }
    if (p == nullptr) {
        engine::Log::Error("GuideController: no guide panel template \"" + guidePanelPrefab.key() +
                           "\"");
        return nullptr;
    }
    guidePanel = engine::Handle<GuidePanel>(p);
    // Registered once per instance and before its first OnEnter, which relies on the tap listener
    // being in place.
    p->Register();
    return p;
}

void GuideController::OnGuideTrigger(std::string_view name, int32_t guide) {
    if (driver_) {
        driver_->OnGuideTrigger(name, guide);
    }
}

void GuideController::OnGuideOver(std::string_view name, int32_t guide) {
    if (driver_) {
        driver_->OnGuideOver(name, guide);
    }
}

void GuideController::OnEnterGuide() {
    if (GuidePanel* p = panel()) {
        p->OnEnter(10, {});
    }
}

void GuideController::OnExitGuide() {
    // Uses the handle rather than panel(), so that ending a step never creates a panel just to
    // close it.
    if (GuidePanel* p = guidePanel.Get()) {
        p->OnExit();
    }
}
