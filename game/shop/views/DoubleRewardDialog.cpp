// The doubled achievement reward.
#include "game/shop/views/DoubleRewardDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/platform/SdkManager.h"
#include "game/shop/views/Award.h"
#include "game/shop/views/SharePictures.h"
#include "game/ui/views/UIMgr.h"

#include <charconv>

namespace {

// Reads the leading digits and stops at the first other character. Text without a number, or one
// too large for 32 bits, leaves 0.
int32_t Number(std::string_view text) {
    int32_t value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void SetTerm(const engine::Handle<engine::LocalizedText>& text, std::string_view term) {
    if (text) {
        text->SetTerm(term);
        text->Apply();
    }
}

} // namespace

void DoubleRewardDialog::Register() {
    Dialog::Register();
    InstallSharePictures();
    if (shareBtn) {
        shareBtn->onClick.AddListener([this] { OnClickShareBtn(); });
    }
}

void DoubleRewardDialog::OnEnter(int order, std::string_view data) {
    Dialog::OnEnter(order, data);
    // For "3.2.0" the dots are at 1 and 3, giving achievement 3, stage 2 and mode "0", the ad. For
    // "3" there is no dot: the whole text is the id, the stage is 0 and the empty mode selects the
    // share.
    const size_t dot = data.find('.');
    const size_t dot2 = dot == std::string_view::npos ? dot : data.find('.', dot + 1);
    achieveId = Number(data.substr(0, dot));
    // With a single dot, as in "3.2", dot2 is npos and the count is huge; substr cuts it at the
    // end of the text.
    stageIndex = dot == std::string_view::npos ? 0 : Number(data.substr(dot + 1, dot2 - dot - 1));
    const std::string_view mode =
        dot2 == std::string_view::npos ? std::string_view{} : data.substr(dot2 + 1);
    const bool ad = mode == "0";
    if (award) {
        award->gameObject().SetActive(ad);
        if (ad) {
            award->SetParams(data);
        }
    }
    if (shareBtn) {
        shareBtn->gameObject().SetActive(!ad);
    }
    SetTerm(titleText, ad ? "AD Reward" : "Share Reward");
    SetTerm(contentText, ad ? "AD Raward text" : "Share Reward text");
}

void DoubleRewardDialog::OnClickShareBtn() {
    // The ids are copied because the share can finish after this window was reopened with other
    // data or destroyed. The reward is then still given for the stage that was shared.
    const int32_t id = achieveId;
    const int32_t index = stageIndex;
    const engine::Handle<DoubleRewardDialog> self(this);
    SdkManager::instance().Share(
        [self, id, index] {
            GameMgr::instance().ReceiveAchieve(id, index, true);
            // CloseWindows names no window, so it is called only while this dialog is on top;
            // another one opened meanwhile stays.
            if (self && UIMgr::instance().Top() == self.Get()) {
                UIMgr::instance().CloseWindows();
            }
        },
        [] { UIMgr::instance().OpenWindows(WindowsType::TextTipDialog, "ShareFail"); });
}

void DoubleRewardDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    award = map.Remap(award);
    shareBtn = map.Remap(shareBtn);
    titleText = map.Remap(titleText);
    contentText = map.Remap(contentText);
}
