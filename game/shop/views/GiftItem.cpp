// One gift pack's layout.
#include "game/shop/views/GiftItem.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/ConfigText.h"
#include "game/core/GameConfig.h"
#include "game/core/Utils.h"
#include "game/platform/ProductData.h"
#include "game/platform/SdkManager.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

namespace {

// A reward row is the text's parent object.
void ShowRow(const engine::Handle<engine::Text>& text, int32_t count) {
    if (!text) {
        return;
    }
    engine::GameObject& row =
        text->transform().parent() ? text->transform().parent()->gameObject() : text->gameObject();
    // A count of 0 or less hides the row and leaves its old text as it was.
    row.SetActive(count > 0);
    if (count > 0) {
        text->SetText("+" + Utils::SetStringCommon(count));
    }
}

} // namespace

// The wired_ flag keeps a repeated call from adding a second listener, which would call BuyProduct
// twice per tap.
void GiftItem::Awake() {
    if (wired_) {
        return;
    }
    wired_ = true;
    if (buyBtn) {
        buyBtn->onClick.AddListener([this] { OnClickBuyGiftBtn(); });
    }
    if (closeBtn) {
        closeBtn->onClick.AddListener([this] { OnClickCloseBtn(); });
    }
}

// Before Init the product name is empty and nothing is written. Afterwards the store's formatted
// price wins, and the configured price is used while the store has no such product.
void GiftItem::ShowPrice() {
    if (priceText && !config.productName.empty()) {
        const ProductData* product = SdkManager::instance().GetProductById(config.productName);
        priceText->SetText(product ? product->formatPrice : config.price);
    }
}

void GiftItem::OnEnable() {
    ShowPrice();
}

// An unknown id returns false before config or any text is touched. The record is copied, so later
// taps and price refreshes use this layout's own copy.
bool GiftItem::Init(int32_t id) {
    const GiftConfig* gift = GameConfig::FindGift(id);
    if (gift == nullptr) {
        return false;
    }
    config = *gift;
    if (titleText) {
        const auto language = static_cast<size_t>(ConfigText::CurrentLanguage());
        const bool has = !config.title.empty();
        titleText->gameObject().SetActive(has);
        if (has) {
            // A language without its own title falls back to the first: with 2 titles, language 1
            // takes title[1] and language 4 takes title[0].
            titleText->SetText(config.title[language < config.title.size() ? language : 0]);
        }
    }
    if (worthText) {
        worthText->gameObject().SetActive(!config.orginPrice.empty());
        worthText->SetText(config.orginPrice);
    }
    // OnEnable may have run while config was still empty, so the price is written here too.
    ShowPrice();
    ShowRow(peopleRewardCount, config.people);
    ShowRow(coinRewardCount, config.coin);
    ShowRow(flashRewardCount, config.flash);
    return true;
}

void GiftItem::OnClickBuyGiftBtn() {
    PlayUiSound(0);
    SdkManager::instance().BuyProduct(config.productName);
}

void GiftItem::OnClickCloseBtn() {
    UIMgr::instance().CloseWindows();
    PlayUiSound(1);
}

void GiftItem::RemapReferences(const engine::CloneMap& map) {
    worthText = map.Remap(worthText);
    priceText = map.Remap(priceText);
    titleText = map.Remap(titleText);
    peopleRewardCount = map.Remap(peopleRewardCount);
    coinRewardCount = map.Remap(coinRewardCount);
    flashRewardCount = map.Remap(flashRewardCount);
    buyBtn = map.Remap(buyBtn);
    closeBtn = map.Remap(closeBtn);
}
