// The rewarded-ad button.
#include "game/shop/views/Award.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/platform/SdkManager.h"
#include "game/ui/views/UIMgr.h"

Award::Award(const Award& other)
    : engine::Component(other), awardType(other.awardType), cd(other.cd), maxTimes(other.maxTimes),
      data(other.data) {}

void Award::Awake() {
    // The layout's values are final here: the uses start full.
    rules_ = AwardRules(awardType, cd, maxTimes);
    rules_.data = data;
    // The ad's completion can arrive after this button is gone (a scene load): it then grants
    // nothing.
    rules_.hooks.showRewardAd = [self =
                                     engine::Handle<Award>(this)](std::function<void()> completed) {
        SdkManager::instance().ShowRewardAd([self, completed = std::move(completed)] {
            if (self) {
                completed();
            }
        });
    };
    rules_.hooks.openTip = [](std::string_view key) {
        UIMgr::instance().OpenWindows(WindowsType::TextTipDialog, key);
    };
    rules_.hooks.closeTopWindow = [] { UIMgr::instance().CloseWindows(); };
    if (!wired_) {
        if (auto* button = GetComponent<engine::Button>()) {
            button->onClick.AddListener([this] { OnClickAwardBtn(); });
            wired_ = true;
        }
    }
}

void Award::SetParams(std::string_view value) {
    data = std::string(value);
    rules_.SetParams(data);
}

void Award::OnClickAwardBtn() {
    rules_.data = data;
    rules_.OnClickAwardBtn();
}

void Award::Update() {
    rules_.Update();
}
