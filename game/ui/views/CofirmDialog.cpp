// The gender confirmation.
#include "game/ui/views/CofirmDialog.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LocalizedText.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayerVo.h"
#include "game/platform/PlatformServices.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <charconv>
#include <string>

// Shows the choice handed over by CastingDialog and either stores it or goes back. OnEnter turns
// the text into sex, which then selects the icon and the label and is what Affirm writes to the
// player; Anew reopens the choice and stores nothing.
void CofirmDialog::Register() {
    Dialog::Register();
    if (anewBtn) {
        anewBtn->onClick.AddListener([this] { Anew(); });
    }
    if (affirmBtn) {
        affirmBtn->onClick.AddListener([this] { Affirm(); });
    }
}

void CofirmDialog::OnEnter(int order, std::string_view data) {
    Dialog::OnEnter(order, data);
    engine::Log::Info(std::string(data));
    int32_t value = 0;
    // The end check refuses trailing characters, so "1x" becomes 0, as do "3" and empty data.
    const auto [end, ec] = std::from_chars(data.data(), data.data() + data.size(), value);
    // The choice passes "0", "1" or "2"; anything else is taken as neutral.
    sex = ec == std::errc() && end == data.data() + data.size() && value >= 0 && value <= 2 ? value
                                                                                            : 0;
    // An icon's index is the value it stands for: with sex 2, only sexIcons[2] is active and the
    // term below is "Sex2".
    for (size_t i = 0; i < sexIcons.size(); ++i) {
        if (sexIcons[i]) {
            sexIcons[i]->SetActive(static_cast<int32_t>(i) == sex);
        }
    }
    if (sexText) {
        sexText->SetTerm("Sex" + std::to_string(sex));
        sexText->Apply();
    }
}

void CofirmDialog::Anew() {
    UIMgr::instance().CloseWindows();
    UIMgr::instance().OpenWindows(WindowsType::CastingDialog);
    PlayUiSound(0);
}

void CofirmDialog::Affirm() {
    engine::Log::Info(std::to_string(sex));
    UIMgr::instance().CloseWindows();
    PlayerVo* p = GameMgr::instance().playerVo();
    // Without a player the choice is not stored, yet the event is still sent and the last log line
    // shows -1.
    if (p != nullptr) {
        p->Sex = sex;
    }
    SendAnalyticsEvent("SelectSex" + std::to_string(sex));
    PlayUiSound(0);
    engine::Log::Info(std::to_string(p != nullptr ? p->Sex : -1));
}

void CofirmDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    anewBtn = map.Remap(anewBtn);
    affirmBtn = map.Remap(affirmBtn);
    sexText = map.Remap(sexText);
    for (auto& icon : sexIcons) {
        icon = map.Remap(icon);
    }
}
