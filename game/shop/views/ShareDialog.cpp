// The daily share.
#include "game/shop/views/ShareDialog.h"

#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/platform/SdkManager.h"
#include "game/shop/ShareRules.h"
#include "game/shop/views/SharePictures.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

// Loads the two share pictures when the dialog is registered, and on a tap starts a share whose
// reward is paid only in the success callback.
void ShareDialog::Register() {
    Dialog::Register();
    InstallSharePictures();
    int n = 1;
    for (engine::Image* picture : {picture1.Get(), picture2.Get()}) {
        if (picture != nullptr) {
            if (auto sprite = SharePictureSprite(n)) {
                picture->sprite = sprite;
            }
        }
        // The number advances even when a picture is unset, so picture2 keeps shareImg2.
        ++n;
    }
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
    // The share may finish after this dialog is destroyed. The handle then tests false: the reward
    // is still paid, and no window is closed.
    const engine::Handle<ShareDialog> self(this);
    SdkManager::instance().Share(
        [self] {
            GameMgr::instance().ShareFaceBook();
            // CloseWindows names no window, so the test keeps another one opened meanwhile from
            // being closed instead.
            if (self && UIMgr::instance().Top() == self.Get()) {
                UIMgr::instance().CloseWindows();
            }
        },
        [] { UIMgr::instance().OpenWindows(WindowsType::TextTipDialog, "ShareFail"); });
}

void ShareDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    shareBtn = map.Remap(shareBtn);
    picture1 = map.Remap(picture1);
    picture2 = map.Remap(picture2);
}
