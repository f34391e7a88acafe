// The offline reward.
#include "game/shop/views/OfflineRewardDialog.h"

#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameMgr.h"
#include "game/core/Utils.h"
#include "game/shop/views/Award.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

// Shows the pending offline earnings each time the window opens, and on the receive button
// collects them and closes the window.
void OfflineRewardDialog::Register() {
    Dialog::Register();
    if (receiveBtn) {
        receiveBtn->onClick.AddListener([this] { OnClickReceiveBtn(); });
    }
}

void OfflineRewardDialog::OnEnter(int order, std::string_view data) {
    Dialog::OnEnter(order, data);
    if (rewardText) {
        // The amount is read from GameMgr here, so it is as current as the moment of opening.
        rewardText->SetText("+" + Utils::SetStringToShort(GameMgr::instance().outlineReward));
    }
}

void OfflineRewardDialog::OnClickReceiveBtn() {
    // The argument false asks for the single reward rather than the doubled one.
    GameMgr::instance().ReceiveOutlineReward(false);
    PlayUiSound(0);
    UIMgr::instance().CloseWindows();
}

void OfflineRewardDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    rewardText = map.Remap(rewardText);
    receiveBtn = map.Remap(receiveBtn);
    award = map.Remap(award);
}
