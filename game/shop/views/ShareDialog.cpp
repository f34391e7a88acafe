// The daily share.
#include "game/shop/views/ShareDialog.h"

#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/platform/SdkManager.h"
#include "game/shop/ShareRules.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

void ShareDialog::Register() {
    Dialog::Register();
    if (shareBtn) {
        shareBtn->onClick.AddListener([this] { OnClickShareBtn(); });
    }
}

void ShareDialog::OnClickShareBtn() {
    PlayUiSound(0);
    if (ShareRules::SharedToday(GameMgr::instance().playerVo()->lastShareTime)) {
        UIMgr::instance().OpenWindows(WindowsType::TextTipDialog, "shareMaxTip");
        return;
    }
    const engine::Handle<ShareDialog> self(this);
    SdkManager::instance().Share(
        [self] {
            GameMgr::instance().ShareFaceBook();
            if (self && UIMgr::instance().Top() == self.Get()) {
                UIMgr::instance().CloseWindows();
            }
        },
        [] { UIMgr::instance().OpenWindows(WindowsType::TextTipDialog, "ShareFail"); });
}

void ShareDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    shareBtn = map.Remap(shareBtn);
}
