// The stun-gun dialog.
#include "game/scene/views/StungunDialog.h"

#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/core/GlobalParamsMgr.h"
#include "game/core/PlayerVo.h"
#include "game/core/Utils.h"
#include "game/guide/GuideManager.h"
#include "game/scene/StungunRules.h"
#include "game/ui/views/RedBlink.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

// Shows the stun-charge offer and passes the purchase to StungunRules. Register wires the pay
// button to Topay once, while OnEnter refreshes the price and limit on each opening and picks the
// text that fits. Topay then turns the result of the purchase into a closed window, a tip or a
// blink.
StungunDialog::StungunDialog(const StungunDialog& other)
    : Dialog(other), maxtip(other.maxtip), flashNeedCount(other.flashNeedCount), des(other.des),
      redBlink(other.redBlink), payBtn(other.payBtn) {}

// The copy constructor takes over the source's handles as they are; this step swaps them for the
// ones the clone map gives, so the clone drives its own text, blink and button.
void StungunDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    des = map.Remap(des);
    redBlink = map.Remap(redBlink);
    payBtn = map.Remap(payBtn);
}

void StungunDialog::Register() {
    Dialog::Register();
    if (payBtn) {
        payBtn->onClick.AddListener([this] { Topay(); });
    }
}

void StungunDialog::OnEnter(int order, std::string_view data) {
    const PlayerVo& p = *GameMgr::instance().playerVo();
    // The parameters are set before the text is applied below, so that it shows the current price
    // and limit.
    if (GlobalParamsMgr* params = GlobalParamsMgr::instacne.Get()) {
        params->SetValue(ParamsType::flashNeedSonCount,
                         Utils::SetStringCommon(StungunRules::FlashPrice(p.flashCount)));
        params->SetValue(ParamsType::maxflashCount, Utils::SetStringCommon(p.flashMaxCount));
    }
    Dialog::OnEnter(order, data);
    GuideManager::instance().GuideOverTrigger(GuideOverEventEnum::ClickFlashBtn, 1);
    if (des) {
        des->SetTerm(StungunRules::CanHoldMore() ? flashNeedCount : maxtip);
        des->Apply();
    }
}

void StungunDialog::Topay() {
    PlayUiSound(0);
    switch (StungunRules::Topay([] { UIMgr::instance().CloseWindows(); })) {
    case StungunRules::BuyResult::Bought:
        // Nothing is left to do here, because closing the windows was handed to the rules as an
        // action.
        break;
    case StungunRules::BuyResult::AtMaximum:
        UIMgr::instance().OpenWindows(WindowsType::TextTipDialog, "MaxFlashCountTip");
        break;
    case StungunRules::BuyResult::NotEnoughSons:
        if (redBlink) {
            redBlink->Blink();
        }
        break;
    }
}
