// The second form of the consent window.
#include "game/ui/views/Privacylog.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/platform/SdkManager.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

namespace {

// Runs the consent form both inside and outside the window stack. Entering reads the player's Kai
// flag to choose the view, Consent sets it, and both answers leave through Close, which finds out
// how the form was shown. A missing player reads as not consented.
bool Kai() {
    const PlayerVo* p = GameMgr::instance().playerVo();
    return p != nullptr && p->Kai;
}

void LogKai() {
    engine::Log::Info(Kai() ? "True" : "False");
}

} // namespace

void Privacylog::Register() {
    Dialog::Register();
    auto bind = [](const engine::Handle<engine::GameObject>& control,
                   std::function<void()> action) {
        if (auto* button = control ? control->GetComponent<engine::Button>() : nullptr) {
            button->onClick.AddListener(std::move(action));
        }
    };
    bind(Ga1, [this] { Consent(); });
    bind(Ga2, [this] { Disagree(); });
    if (policyBtn) {
        policyBtn->onClick.AddListener([this] { OnPolicy(); });
    }
}

void Privacylog::OnPolicy() {
    PlayUiSound(0);
    SdkManager::instance().OpenPrivacyPolicy();
}

void Privacylog::OnEnter(int order, std::string_view data) {
    LogKai();
    const bool consented = Kai();
    if (Ga) {
        Ga->SetActive(consented);
    }
    // Only the consented case touches Ga1 and Ga2; nothing here switches them on again.
    if (consented) {
        if (Ga1) {
            Ga1->SetActive(false);
        }
        if (Ga2) {
            Ga2->SetActive(false);
        }
    }
    Dialog::OnEnter(order, data);
}

void Privacylog::Close() {
    // CloseWindows pops whichever window is on top, so it is called only when that is this form;
    // otherwise another window would be closed in its place.
    if (UIMgr::instance().Top() == this) {
        UIMgr::instance().CloseWindows();
    } else {
        // Shown by its screen, outside the window stack.
        OnExit();
    }
}

void Privacylog::Consent() {
    // Logged before the flag is set, so a first consent writes "False".
    LogKai();
    if (PlayerVo* p = GameMgr::instance().playerVo()) {
        p->Kai = true;
    }
    PlayUiSound(0);
    Close();
}

void Privacylog::Disagree() {
    PlayUiSound(0);
    // The form must be gone before ThinkDialog is pushed; afterwards it would no longer be the
    // top.
    Close();
    UIMgr::instance().OpenWindows(WindowsType::ThinkDialog);
}

void Privacylog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    Ga = map.Remap(Ga);
    Ga1 = map.Remap(Ga1);
    Ga2 = map.Remap(Ga2);
    policyBtn = map.Remap(policyBtn);
}
