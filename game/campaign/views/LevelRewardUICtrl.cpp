// The level reward card.
#include "game/campaign/views/LevelRewardUICtrl.h"

#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelConfig.h"
#include "game/core/Role.h"
#include "game/platform/ResourceMgr.h"

#include <string>

namespace {

// Switches the whole row by its parent object, so a label beside the value goes with it. A
// component without a parent is switched itself, and null is ignored.
void ShowRow(engine::Component* inRow, bool show) {
    if (inRow == nullptr) {
        return;
    }
    engine::Transform* row = inRow->transform().parent();
    (row ? row->gameObject() : inRow->gameObject()).SetActive(show);
}

} // namespace

// The running fade is left out, so a clone does not hold the original's tween.
LevelRewardUICtrl::LevelRewardUICtrl(const LevelRewardUICtrl& other)
    : engine::Component(other), roleAvator(other.roleAvator), coinCountText(other.coinCountText),
      speedText(other.speedText), sonCountText(other.sonCountText), fadeGroup(other.fadeGroup),
      parentRect(other.parentRect), parentMaxSize(other.parentMaxSize),
      parentMinSize(other.parentMinSize) {}

// The fade is ended before alpha is set; a fade still running would pull the card back towards 0.
void LevelRewardUICtrl::ShowCard() {
    fade_.Kill();
    gameObject().SetActive(true);
    if (fadeGroup) {
        fadeGroup->alpha = 1.0f;
    }
    if (parentRect) {
        parentRect->sizeDelta = parentMaxSize;
    }
}

void LevelRewardUICtrl::ShowAllRewardData(const LevelConfig& config) {
    ShowCard();
    if (speedText) {
        speedText->SetText("+" + std::to_string(config.speedReward));
    }
    ChangeCoinCount(config.coinReward);
    ShowRow(speedText.Get(), true);
    ShowRow(sonCountText.Get(), true);
    ShowRow(coinCountText.Get(), true);
    bool showRole = false;
    // The role row appears only for a reward id above 0 whose girl count is negative; a count of 0
    // or more hides it.
    if (config.roleReward > 0 && GameMgr::instance().GetGirlCount(config.roleReward) < 0) {
        showRole = true;
        if (roleAvator) {
            if (const Role* role = GameConfig::FindRole(config.roleReward)) {
                roleAvator->texture =
                    ResourceMgr::instance().LoadResourceFromAddressables<engine::Texture>(
                        role->womanName + "_head");
            }
        }
    }
    ShowRow(roleAvator.Get(), showRole);
}

// Reuses the same card for coins alone. Rows are switched explicitly because an earlier
// ShowAllRewardData may have left them on.
void LevelRewardUICtrl::ShowOnlyAdReward(int32_t coins) {
    ShowCard();
    ShowRow(speedText.Get(), false);
    ShowRow(sonCountText.Get(), false);
    ShowRow(roleAvator.Get(), false);
    ShowRow(coinCountText.Get(), true);
    ChangeCoinCount(coins);
}

void LevelRewardUICtrl::ChangeCoinCount(int32_t coins) {
    if (coinCountText) {
        coinCountText->SetText("+" + std::to_string(coins));
    }
}

// Hides at once by deactivating the object. Alpha may stay partly faded, which ShowCard puts
// right.
void LevelRewardUICtrl::Hide() {
    fade_.Kill();
    gameObject().SetActive(false);
    if (parentRect) {
        parentRect->sizeDelta = parentMinSize;
    }
}

// The parent shrinks immediately while the card fades. The object stays active at alpha 0, unlike
// after Hide, and without a fadeGroup only the size changes.
void LevelRewardUICtrl::FadeHide() {
    if (parentRect) {
        parentRect->sizeDelta = parentMinSize;
    }
    fade_.Kill();
    if (fadeGroup) {
        fade_ = engine::UiTweens::Fade(*fadeGroup.Get(), 0.0f, kFadeSeconds);
    }
}

// Points the handles at the clone's own objects, so that showing one card does not alter another.
void LevelRewardUICtrl::RemapReferences(const engine::CloneMap& map) {
    roleAvator = map.Remap(roleAvator);
    coinCountText = map.Remap(coinCountText);
    speedText = map.Remap(speedText);
    sonCountText = map.Remap(sonCountText);
    fadeGroup = map.Remap(fadeGroup);
    parentRect = map.Remap(parentRect);
}
