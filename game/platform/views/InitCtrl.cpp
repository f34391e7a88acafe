// The game scene's start.
#include "game/platform/views/InitCtrl.h"

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "game/core/GameMgr.h"
#include "game/platform/InstallDay.h"
#include "game/platform/SdkManager.h"
#include "game/shop/ShopListener.h"
#include "game/ui/views/UIMgr.h"

#include <string>

namespace {

// What a purchase grants, through the game manager and the player record. The gift packs and
// the double models are granted by parts of the game that are not in place yet: logged.
class GameGrants final : public PurchaseGrants {
public:
    void AddTeaseValue(int roleId, int amount) override {
        GameMgr::instance().AddTeaseValue(roleId, amount);
    }
    void RefreshFigure(int /*roleId*/) override {}
    void UnlockDoubleModel(int roleId, int /*type*/) override {
        engine::Log::Warning("purchase: double model of role " + std::to_string(roleId) +
                             " is not granted yet");
    }
    void BuyGift(const std::string& productId) override {
        engine::Log::Warning("purchase: gift pack " + productId + " is not granted yet");
    }
    int GetRedDotId() const override {
        const PlayerVo* p = GameMgr::instance().playerVo();
        return p ? p->redDotId : 0;
    }
    void SetRedDotId(int redDotId) override {
        if (PlayerVo* p = GameMgr::instance().playerVo()) {
            p->redDotId = redDotId;
        }
    }
};

void OnTipContent(void* self, std::string_view content) {
    static_cast<InitCtrl*>(self)->OnTipPop(content);
}

} // namespace

InitCtrl::InitCtrl()
    : grants_(std::make_unique<GameGrants>()),
      dispatch_(std::make_unique<PurchaseDispatch>(*grants_)) {}

// A copy starts afresh: the subscriptions belong to the original.
InitCtrl::InitCtrl(const InitCtrl& other)
    : engine::Component(other), grants_(std::make_unique<GameGrants>()),
      dispatch_(std::make_unique<PurchaseDispatch>(*grants_)) {}

InitCtrl::~InitCtrl() = default;

void InitCtrl::Start() {
    GameMgr& mgr = GameMgr::instance();
    if (PlayerVo* player = mgr.playerVo()) {
        if (auto day = TakeInstallDayToReport(*player, engine::WallClock::UtcNow())) {
            SdkManager::instance().ReportEvent("day " + std::to_string(*day));
        }
    }
    UIMgr::instance().OpenWindows(WindowsType::MainPanel);
    mgr.events().TipContentEvent.Subscribe(this, &OnTipContent);
    subscribed_ = true;
    // The achievement tracker joins here once it exists.
    if (mgr.playerVo() != nullptr) {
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
    shopListener_.reset();
    dispatch_->Disconnect();
}

void InitCtrl::OnTipPop(std::string_view content) {
    UIMgr::instance().OpenWindows(WindowsType::TextTipDialog, content);
}

void InitCtrl::OnBuySuccessful(const std::string& id) {
    dispatch_->OnBuySuccessful(id);
}
