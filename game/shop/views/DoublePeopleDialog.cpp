// The doubled-sons offer.
#include "game/shop/views/DoublePeopleDialog.h"

#include "engine/i18n/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameMgr.h"
#include "game/core/GlobalParamsMgr.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"
#include "game/shop/DoublePeopleOffer.h"
#include "game/shop/views/Award.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <string>

// Computes the offer afresh from the current son count at each opening and keeps its rewardCount
// for the buy click. The purchase therefore asks for the number that was shown, even if the
// player's sons have grown while the window was open.
void DoublePeopleDialog::Register() {
    Dialog::Register();
    if (buyBtn) {
        buyBtn->onClick.AddListener([this] { OnClickBuyDoublePeople(); });
    }
}

void DoublePeopleDialog::OnEnter(int order, std::string_view data) {
    const DoublePeopleOffer offer =
        DoublePeopleOffer::Make(GameMgr::instance().playerVo()->sonsCount);
    if (award) {
        award->gameObject().SetActive(offer.showAd);
        if (offer.showAd) {
            // The ad pays adCount, which the offer holds apart from the rewardCount sold for
            // coins.
            award->SetParams(std::to_string(offer.adCount));
        }
    }
    rewardCount = offer.rewardCount;
    const std::string count = Utils::SetStringCommon(rewardCount);
    // Without the parameter manager the count is written straight to the localization parameter of
    // the same name.
    if (GlobalParamsMgr* params = GlobalParamsMgr::instacne.Get()) {
        params->SetValue(ParamsType::doublePeopleCount, count);
    } else {
        engine::Localization::SetParameter(ParamsTypeName(ParamsType::doublePeopleCount), count);
    }
    // Runs after the parameter is set, so text refreshed during the base step can already use the
    // new count.
    Dialog::OnEnter(order, data);
    if (priceText) {
        priceText->SetText(Utils::SetStringCommon(offer.price) + "<sprite=1>");
    }
}

void DoublePeopleDialog::OnClickBuyDoublePeople() {
    // With no sons there is nothing to double: no coins are taken for zero sons.
    if (rewardCount > 0 && GameMgr::instance().BuyDoubleSonCount(rewardCount)) {
        UIMgr::instance().CloseWindows();
    }
    PlayUiSound(0);
}

void DoublePeopleDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    priceText = map.Remap(priceText);
    award = map.Remap(award);
    buyBtn = map.Remap(buyBtn);
}
