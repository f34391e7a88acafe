// The exit-battle question.
#include "game/campaign/views/ExitBattleDialog.h"

#include "engine/ui/Selectable.h"
#include "game/campaign/views/BattleSound.h"
#include "game/core/GameMgr.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

// Wires the two buttons once, then lets them answer the question: closing goes to
// UIMgr::CloseWindows, confirming to GameMgr::ExitBattle.
void ExitBattleDialog::Register() {
    BaseWindows::Register();
    if (wired_) {
        return;
    }
    // Without this flag a second Register would add the listeners again and one tap would run its
    // handler twice.
    wired_ = true;
    if (closeBtn) {
        closeBtn->onClick.AddListener([this] { OnClickCloseBtn(); });
    }
    if (sureBtn) {
        sureBtn->onClick.AddListener([this] { OnClickSureExitBtn(); });
    }
}

void ExitBattleDialog::OnEnter(int order, std::string_view data) {
    BaseWindows::OnEnter(order, data);
    // The stop comes before the UI sound, here and in both click handlers, so it cannot cut off
    // the sound just started.
    StopBattleSounds();
    PlayUiSound(0);
}

void ExitBattleDialog::OnClickCloseBtn() {
    UIMgr::instance().CloseWindows();
    StopBattleSounds();
    PlayUiSound(0);
}

void ExitBattleDialog::OnClickSureExitBtn() {
    GameMgr::instance().ExitBattle();
    StopBattleSounds();
    PlayUiSound(0);
    PlayUiMusic(0);
}

void ExitBattleDialog::RemapReferences(const engine::CloneMap& map) {
    BaseWindows::RemapReferences(map);
    closeBtn = map.Remap(closeBtn);
    sureBtn = map.Remap(sureBtn);
}
