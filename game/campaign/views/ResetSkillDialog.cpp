// The skill reset dialog.
#include "game/campaign/views/ResetSkillDialog.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/campaign/views/BattleSound.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/SkillConfig.h"
#include "game/core/Utils.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <charconv>
#include <string>

// Lets the player end a skill's cooldown either through the award rules or by paying coins.
// Register wires the buttons and gives the rules their way to open a tip or close the window.
// OnEnter turns the window's data into skillId, which the payment later uses, and hands the same
// text to the rules, which Update then drives every frame.
ResetSkillDialog::ResetSkillDialog(const ResetSkillDialog& other)
    : BaseWindows(other), awardBtn(other.awardBtn), award(other.award),
      coinCountText(other.coinCountText), payBtn(other.payBtn), closeBtn(other.closeBtn) {}

void ResetSkillDialog::Register() {
    BaseWindows::Register();
    // The hooks are set on every Register, while the click listeners below are added once. A
    // second listener would run each click twice.
    award.hooks.openTip = [](std::string_view key) {
        UIMgr::instance().OpenWindows(WindowsType::TextTipDialog, key);
    };
    award.hooks.closeTopWindow = [] { UIMgr::instance().CloseWindows(); };
    if (wired_) {
        return;
    }
    wired_ = true;
    if (awardBtn) {
        awardBtn->onClick.AddListener([this] { award.OnClickAwardBtn(); });
    }
    if (payBtn) {
        payBtn->onClick.AddListener([this] { OnClickPayToReset(); });
    }
    if (closeBtn) {
        closeBtn->onClick.AddListener([this] { OnClickCloseBtn(); });
    }
}

void ResetSkillDialog::OnEnter(int order, std::string_view data) {
    int32_t value = 0;
    // from_chars leaves value alone when the text is no number or does not fit, so such data gives
    // skill 0.
    std::from_chars(data.data(), data.data() + data.size(), value);
    skillId = value;
    if (coinCountText) {
        // The price is read from the skill's level 1 entry whatever level the player has. Without
        // an entry the text shows 0.
        const SkillConfig* first = GameConfig::FindSkill(skillId, 1);
        coinCountText->SetText(Utils::SetStringCommon(first ? first->refreshCoin : 0) +
                               "<sprite=1>");
    }
    BaseWindows::OnEnter(order, data);
    award.SetParams(std::string(data));
    StopBattleSounds();
    PlayUiSound(0);
}

void ResetSkillDialog::OnClickPayToReset() {
    StopBattleSounds();
    PlayUiSound(0);
    // Closing is left to the callback, so the dialog stays open until the manager reports back
    // through it.
    GameMgr::instance().PayToResetSkill(skillId, [] { UIMgr::instance().CloseWindows(); });
}

void ResetSkillDialog::OnClickCloseBtn() {
    UIMgr::instance().CloseWindows();
    StopBattleSounds();
    PlayUiSound(1);
}

void ResetSkillDialog::Update() {
    award.Update();
}

void ResetSkillDialog::RemapReferences(const engine::CloneMap& map) {
    BaseWindows::RemapReferences(map);
    awardBtn = map.Remap(awardBtn);
    coinCountText = map.Remap(coinCountText);
    payBtn = map.Remap(payBtn);
    closeBtn = map.Remap(closeBtn);
}
