// The purchase confirmation.
#include "game/shop/views/SureBuyDialog.h"

#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/GlobalParamsMgr.h"
#include "game/core/SkillVo.h"
#include "game/shop/ShopTexts.h"
#include "game/ui/views/RedBlink.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <charconv>

// Shows what is about to be bought and carries the purchase out through GameMgr. OnEnter parses
// the opening data into itemId, and OnClickBuyBtn reads that field when the button is tapped, so
// the window has to be opened before a purchase means anything. Ids below 100 are bought as a
// skill upgrade, the others as items. The outcome arrives in two callbacks that test a handle to
// the window before touching it.
void SureBuyDialog::Register() {
    Dialog::Register();
    if (buyBtn) {
        buyBtn->onClick.AddListener([this] { OnClickBuyBtn(); });
    }
}

void SureBuyDialog::OnEnter(int order, std::string_view data) {
    // Cleared first because from_chars leaves its target alone on failure, and the id of an
    // earlier opening would survive.
    itemId = 0;
    std::from_chars(data.data(), data.data() + data.size(), itemId);
    std::string name;
    std::string text;
    int64_t cost = 0;
    int32_t payType = 0;
    bool showPrice = true;
    if (itemId < 100) {
        const SkillVo* skill = GameMgr::instance().GetSkillVo(itemId);
        const int32_t level = skill ? skill->level : 0;
        // The record of the next level holds the price to pay: a skill at level 2 is shown with
        // the record of level 3. A skill without a SkillVo counts as level 0.
        const SkillConfig* record = GameConfig::FindSkill(itemId, level + 1);
        if (record == nullptr) {
            record = GameConfig::FindSkill(itemId, level);
            showPrice = false;
        }
        if (record != nullptr) {
            name = record->GetName();
            text = record->GetDescription();
            cost = record->price;
            payType = record->payType;
        }
    } else if (const EnhancementConfig* record = GameConfig::FindEnhancement(itemId)) {
        name = record->GetName();
        text = record->GetDescription();
        cost = record->price;
        payType = record->payType;
    }
    const std::string priceValue = ShopTexts::Price(cost, payType);
    // The price parameter is set before Dialog::OnEnter, so that it is in place for whatever the
    // base class does on opening. Without a params manager it goes to the localization directly,
    // under the same name.
    if (GlobalParamsMgr* params = GlobalParamsMgr::instacne.Get()) {
        params->SetValue(ParamsType::ItemPrice, priceValue);
    } else {
        engine::Localization::SetParameter(ParamsTypeName(ParamsType::ItemPrice), priceValue);
    }
    Dialog::OnEnter(order, data);
    if (nameText) {
        nameText->SetText(name);
    }
    if (description) {
        description->SetText(text);
    }
    if (price) {
        price->SetActive(showPrice);
    }
    if (priceText) {
        // White is the colour the red blink swaps.
        priceText->SetText("<color=white>" + priceValue + "</color>");
    }
}

void SureBuyDialog::OnClickBuyBtn() {
    const engine::Handle<SureBuyDialog> self(this);
    auto success = [self] {
        PlayUiSound(0);
        // CloseWindows takes no target, so this check keeps a late success from closing some other
        // window that has come on top.
        if (self && UIMgr::instance().Top() == self.Get()) {
            UIMgr::instance().CloseWindows();
            PlayUiSound(1);
        }
    };
    // Short of money: the price blinks and the tip says which currency is missing.
    int32_t payType = 0;
    if (itemId >= 100) {
        if (const EnhancementConfig* record = GameConfig::FindEnhancement(itemId)) {
            payType = record->payType;
        }
    } else if (const SkillVo* skill = GameMgr::instance().GetSkillVo(itemId)) {
        // Same next-level record as the price shown in OnEnter, so the tip names the currency of
        // that price. With no record payType stays 0, the coin tip.
        if (const SkillConfig* record = GameConfig::FindSkill(itemId, skill->level + 1)) {
            payType = record->payType;
        }
    }
    auto fail = [self, payType] {
        if (self && self->redBlink) {
            self->redBlink->Blink();
        }
        UIMgr::instance().OpenWindows(WindowsType::TextTipDialog,
                                      payType == 0 ? "coinNotEnough" : "sonNotEnough");
    };
    GameMgr& mgr = GameMgr::instance();
    if (itemId >= 100) {
        mgr.BuyItem(itemId, success, fail);
    } else {
        mgr.UpgradeSkill(itemId, success, fail);
    }
}

void SureBuyDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    // A cloned window must act on its own widgets; a handle missing here would keep pointing at
    // the original's.
    description = map.Remap(description);
    nameText = map.Remap(nameText);
    price = map.Remap(price);
    priceText = map.Remap(priceText);
    redBlink = map.Remap(redBlink);
    buyBtn = map.Remap(buyBtn);
}
