// The privacy consent window.
#include "game/ui/views/PrivacyDialog.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/platform/SdkManager.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

namespace {

// Wires the consent buttons in Register and decides on each entry which controls show, by reading
// the player's Kai flag. Consent sets the flag, while Disagree leaves it alone and swaps this
// window for the think-again dialog. The handlers close whatever is on top of the UIMgr stack, so
// they count on this window being there.
void Bind(const engine::Handle<engine::GameObject>& control, std::function<void()> action) {
    if (control) {
        if (auto* button = control->GetComponent<engine::Button>()) {
            button->onClick.AddListener(std::move(action));
        }
    }
}

} // namespace

void PrivacyDialog::Register() {
    Dialog::Register();
    if (closeBtn) {
        // Clears the base dialog's own close handler; with both attached, one click would close
        // two windows.
        closeBtn->onClick.RemoveAllListeners();
        closeBtn->onClick.AddListener([this] { Exit(); });
    }
    Bind(Ga1, [this] { Consent(); });
    Bind(Ga2, [this] { Disagree(); });
    if (policyBtn) {
        policyBtn->onClick.AddListener([] {
            PlayUiSound(0);
            SdkManager::instance().OpenPrivacyPolicy();
        });
    }
}

void PrivacyDialog::OnEnter(int order, std::string_view data) {
    Dialog::OnEnter(order, data);
    const PlayerVo* p = GameMgr::instance().playerVo();
    // A missing player counts as not consented, so the consent controls show.
    const bool consented = p != nullptr && p->Kai;
    if (Ga) {
        Ga->SetActive(consented);
    }
    if (Ga1) {
        Ga1->SetActive(!consented);
    }
    if (Ga2) {
        Ga2->SetActive(!consented);
    }
}

void PrivacyDialog::Consent() {
    if (PlayerVo* p = GameMgr::instance().playerVo()) {
        p->Kai = true;
    }
    PlayUiSound(0);
    UIMgr::instance().CloseWindows();
}

void PrivacyDialog::Disagree() {
    PlayUiSound(0);
    // Close before opening: CloseWindows pops the top, which in the other order would be the new
    // dialog.
    UIMgr::instance().CloseWindows();
    UIMgr::instance().OpenWindows(WindowsType::ThinkDialog);
}

void PrivacyDialog::Exit() {
    PlayUiSound(1);
    UIMgr::instance().CloseWindows();
}

void PrivacyDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    Ga = map.Remap(Ga);
    Ga1 = map.Remap(Ga1);
    Ga2 = map.Remap(Ga2);
    policyBtn = map.Remap(policyBtn);
}
