// The gift pack window.
#include "game/shop/views/GiftDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "game/core/GameConfig.h"
#include "game/platform/IAP.h"
#include "game/platform/ResourceMgr.h"
#include "game/platform/SdkManager.h"
#include "game/shop/views/GiftItem.h"
#include "game/ui/views/UIMgr.h"

#include <charconv>

// Shows one gift pack, chosen by the id in the opening data, and closes itself when that pack is
// bought. Each gift's layout is built at its first opening and kept in giftDict; OnExit only hides
// it, so later openings reuse it. The purchase subscription lasts from OnEnter to OnExit, with the
// destructor as a backstop. A copy takes content and config but no built items or subscription.
GiftDialog::GiftDialog(const GiftDialog& other)
    : BaseWindows(other), content(other.content), config(other.config) {}

GiftDialog::~GiftDialog() {
    Unsubscribe();
}

void GiftDialog::OnEnter(int order, std::string_view data) {
    BaseWindows::OnEnter(order, data);
    // Entering again without an exit would otherwise leave the earlier subscription behind.
    Unsubscribe();
    if (const auto& iap = SdkManager::instance().iap) {
        iap_ = iap;
        token_ = iap->BuyProductSuccessfulEvent.Add(
            [self = engine::Handle<GiftDialog>(this)](const std::string& id) {
                if (self) {
                    self->OnBuySuccessful(id);
                }
            });
    }
    int32_t id = 0;
    // Data without a leading number leaves id 0, which is then looked up like any other.
    std::from_chars(data.data(), data.data() + data.size(), id);
    const GiftConfig* gift = GameConfig::FindGift(id);
    if (gift == nullptr) {
        engine::Log::Error("no gift " + std::string(data));
        // Clears the previous gift's product name, so buying that gift no longer closes this
        // window.
        config = GiftConfig{};
        return;
    }
    config = *gift;
    // A failed build leaves an empty handle in the map, so the next opening tries again.
    engine::Handle<GiftItem>& item = giftDict[id];
    if (!item) {
        auto layout = ResourceMgr::instance().LoadResourceFromAddressables<engine::Template>(
            gift->productName);
        if (!layout) {
            engine::Log::Error("gift " + gift->productName + " has no layout");
            return;
        }
        engine::GameObject* parent = content ? content.Get() : &gameObject();
        const engine::Template::Result built = layout->Instantiate(parent);
        if (built.root != nullptr) {
            item = engine::Handle<GiftItem>(built.root->GetComponentInChildren<GiftItem>(true));
        }
        if (!item) {
            engine::Log::Error("gift " + gift->productName + " layout has no GiftItem");
            return;
        }
    }
    // Runs for reused items too, before they become visible.
    item->Init(id);
    item->gameObject().SetActive(true);
    shown_ = item;
}

void GiftDialog::OnBuySuccessful(const std::string& productId) {
    // The top check keeps a purchase from closing a window that lies over this one.
    if (productId == config.productName && UIMgr::instance().Top() == this) {
        UIMgr::instance().CloseWindows();
    }
}

void GiftDialog::OnExit() {
    BaseWindows::OnExit();
    if (shown_) {
        shown_->gameObject().SetActive(false);
    }
    shown_ = {};
    Unsubscribe();
}

// Clearing the token makes repeated calls harmless; the lock skips an IAP that is already gone.
void GiftDialog::Unsubscribe() {
    if (auto iap = iap_.lock(); iap && token_ != 0) {
        iap->BuyProductSuccessfulEvent.Remove(token_);
    }
    iap_.reset();
    token_ = 0;
}

void GiftDialog::RemapReferences(const engine::CloneMap& map) {
    BaseWindows::RemapReferences(map);
    content = map.Remap(content);
}
