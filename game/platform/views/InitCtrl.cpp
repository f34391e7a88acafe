// The game scene's start.
#include "game/platform/views/InitCtrl.h"

#include "engine/base/WallClock.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"
#include "game/achieve/AchievementSystem.h"
#include "game/core/GameMgr.h"
#include "game/platform/InstallDay.h"
#include "game/platform/SdkManager.h"
#include "game/shop/GameMgrPurchaseGrants.h"
#include "game/shop/ShopListener.h"
#include "game/ui/views/UIMgr.h"

#include <string>

namespace {

void OnTipContent(void* self, std::string_view content) {
    static_cast<InitCtrl*>(self)->OnTipPop(content);
}

} // namespace

// Role unlocks, double models, coin packs (the first purchase doubled) and gift packs are granted
// through the game manager.
InitCtrl::InitCtrl()
    : grants_(std::make_unique<GameMgrPurchaseGrants>()),
      dispatch_(std::make_unique<PurchaseDispatch>(*grants_)) {}

// A copy starts afresh: the subscriptions belong to the original.
InitCtrl::InitCtrl(const InitCtrl& other)
    : engine::Component(other), grants_(std::make_unique<GameMgrPurchaseGrants>()),
      dispatch_(std::make_unique<PurchaseDispatch>(*grants_)) {}

InitCtrl::~InitCtrl() = default;

void InitCtrl::Start() {
    // The inline sprites of the game's texts: <sprite=0> sons, <sprite=1> coins.
    engine::Text::SetDefaultSprites({engine::LoadUiSprite("ui/game/icon_son.svg", 64, 64),
                                     engine::LoadUiSprite("ui/game/icon_coin.svg", 64, 64)});
    GameMgr& mgr = GameMgr::instance();
    if (PlayerVo* player = mgr.playerVo()) {
        if (auto day = TakeInstallDayToReport(*player, engine::WallClock::UtcNow())) {
            SdkManager::instance().ReportEvent("day " + std::to_string(*day));
        }
    }
    UIMgr::instance().OpenWindows(WindowsType::MainPanel);
    mgr.events().TipContentEvent.Subscribe(this, &OnTipContent);
    subscribed_ = true;
    // The trackers read and extend the player record: without one (no archive) they wait.
    if (mgr.playerVo() != nullptr) {
        achievements_ = std::make_unique<AchievementSystem>();
        achievements_->Init();
        shopListener_ = std::make_unique<ShopListener>();
        shopListener_->Init();
    }
    if (SdkManager::instance().iap) {
        dispatch_->Connect(SdkManager::instance().iap);
    }
}

void InitCtrl::Update() {
    dispatch_->Update();
}

void InitCtrl::OnDestroy() {
    if (GameMgr* mgr = GameMgr::existingInstance(); mgr && subscribed_) {
        mgr->events().TipContentEvent.Unsubscribe(this, &OnTipContent);
    }
    subscribed_ = false;
    achievements_.reset();
    shopListener_.reset();
    dispatch_->Disconnect();
}

void InitCtrl::OnTipPop(std::string_view content) {
    UIMgr::instance().OpenWindows(WindowsType::TextTipDialog, content);
}

void InitCtrl::OnBuySuccessful(const std::string& id) {
    dispatch_->OnBuySuccessful(id);
}
