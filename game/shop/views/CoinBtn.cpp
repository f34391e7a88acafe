// One coin pack of the coin shop.
#include "game/shop/views/CoinBtn.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"
#include "game/core/ConfigText.h"
#include "game/platform/IAP.h"
#include "game/platform/ProductData.h"
#include "game/platform/SdkManager.h"
#include "game/shop/CoinPacks.h"
#include "game/ui/views/UiSound.h"

// Shows one coin pack, starts its purchase on a tap and drops the badge once the store's success
// event names its product. SetData has to run first: until then the product name is empty and
// ShowPrice leaves the text alone. The event subscription is made in the first SetData that finds
// an IAP and ends in the destructor. A copy takes the handles and the record but neither the
// subscription nor the click wiring, so it sets up its own.
CoinBtn::CoinBtn(const CoinBtn& other)
    : engine::Component(other), priceText(other.priceText), countText(other.countText),
      doubleIcon(other.doubleIcon), icon(other.icon), config(other.config) {}

// The weak pointer covers an IAP destroyed before this button; token 0 means nothing was
// subscribed.
CoinBtn::~CoinBtn() {
    if (auto iap = iap_.lock(); iap && token_ != 0) {
        iap->BuyProductSuccessfulEvent.Remove(token_);
    }
}

void CoinBtn::Awake() {
    if (wired_) {
        return;
    }
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.AddListener([this] { OnClickBuyCoin(); });
        wired_ = true;
    }
}

void CoinBtn::ShowPrice() {
    if (priceText && !config.productName.empty()) {
        // Without a store product the configured price is shown, until a later OnEnable finds one.
        const ProductData* product = SdkManager::instance().GetProductById(config.productName);
        priceText->SetText(product ? product->formatPrice
                                   : ConfigText::FloatText(config.price) + "$");
    }
}

void CoinBtn::OnEnable() {
    ShowPrice();
}

void CoinBtn::SetData(const CoinConfig& record) {
    config = record;
    ShowPrice();
    if (countText) {
        countText->SetText("+" + std::to_string(config.count));
    }
    if (doubleIcon) {
        doubleIcon->SetActive(CoinPacks::IsFirstPurchase(config.productName));
    }
    if (icon) {
        // Record id 0 uses coin_pack_1.svg; if the sprite does not load, the current picture
        // stays.
        const std::string art = "ui/shop/coin_pack_" + std::to_string(config.id + 1) + ".svg";
        if (auto sprite = engine::LoadUiSprite(art, 100, 100)) {
            icon->sprite = sprite;
        }
    }
    // Kept for the button's whole life.
    if (token_ == 0) {
        // With no IAP yet, token_ stays 0 and the next SetData tries again.
        if (const auto& iap = SdkManager::instance().iap) {
            iap_ = iap;
            token_ = iap->BuyProductSuccessfulEvent.Add(
                [self = engine::Handle<CoinBtn>(this)](const std::string& id) {
                    if (self) {
                        self->OnBuySuccessful(id);
                    }
                });
        }
    }
}

void CoinBtn::OnClickBuyCoin() {
    PlayUiSound(0);
    SdkManager::instance().BuyProduct(config.productName);
}

void CoinBtn::OnBuySuccessful(const std::string& productId) {
    // The event reaches every pack's button, so each one compares the id with its current record;
    // a later SetData therefore needs no new subscription.
    if (productId != config.productName) {
        return;
    }
    if (doubleIcon) {
        doubleIcon->SetActive(false);
    }
    PlayUiSound(2);
}

void CoinBtn::RemapReferences(const engine::CloneMap& map) {
    priceText = map.Remap(priceText);
    countText = map.Remap(countText);
    doubleIcon = map.Remap(doubleIcon);
    icon = map.Remap(icon);
}
