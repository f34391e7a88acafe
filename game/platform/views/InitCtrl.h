// The game scene's start: reports the install day, opens the main panel at the bottom of the
// window stack, routes the game manager's tip requests to the text tip, creates the two
// long-lived trackers (achievements, shop unlocks), connects purchase successes to the purchase
// dispatch (granted one frame later). Its subscriptions last as long as the game scene. The
// tutorial's rules are the guide controller's; its resume is the room view's.
#pragma once

#include "engine/scene/Component.h"
#include "game/platform/PurchaseDispatch.h"
#include "game/platform/PurchaseGrants.h"

#include <memory>
#include <string_view>

class AchievementSystem;
class ShopListener;

class InitCtrl : public engine::Component {
public:
    InitCtrl();
    InitCtrl(const InitCtrl& other);
    ~InitCtrl() override;

    void OnTipPop(std::string_view content);
    void OnBuySuccessful(const std::string& id);

    PurchaseDispatch* purchaseDispatch() { return dispatch_.get(); }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<PurchaseGrants> grants_;
    std::unique_ptr<PurchaseDispatch> dispatch_;
    std::unique_ptr<AchievementSystem> achievements_;
    std::unique_ptr<ShopListener> shopListener_;
    bool subscribed_ = false;
};
