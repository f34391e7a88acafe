// An item of the level strip.
#include "game/campaign/views/LevelItem.h"

#include "engine/render/SpriteAtlas.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelVo.h"
#include "game/platform/ResourceMgr.h"

#include <algorithm>
#include <string>

namespace {

// Without level data the answer is 0, so no level from 1 up counts as conquered.
int32_t CurrentLevel() {
    const LevelVo* lv = GameMgr::instance().levelVo();
    return lv ? lv->currentLevel : 0;
}

// Whether both rewards of a conquered level were taken.
bool AllRewardsTaken(int32_t level) {
    const LevelVo* lv = GameMgr::instance().levelVo();
    // Levels count from 1 and the list from 0, so level 1 reads entry 0. A level outside the list
    // counts as not fully taken.
    if (lv == nullptr || !lv->levelDatas || level < 1 ||
        static_cast<size_t>(level) > lv->levelDatas->size()) {
        return false;
    }
    const LevelData& d = (*lv->levelDatas)[static_cast<size_t>(level - 1)];
    return d.isRewarded && d.isAdRewrad;
}

// Level 7 loads "map7".
std::shared_ptr<engine::Sprite> ConqueredSprite(int32_t level) {
    return ResourceMgr::instance().LoadResourceFromAddressables<engine::Sprite>(
        "map" + std::to_string(level));
}

} // namespace

LevelItem::LevelItem(const LevelItem& other)
    : engine::Component(other), icon(other.icon), redDot(other.redDot),
      numberText(other.numberText), lockObj(other.lockObj), level(other.level) {}

void LevelItem::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.AddListener([this] { OnClick(); });
    }
}

void LevelItem::SetData(int32_t value) {
    level = value;
    UpdateData();
    if (numberText) {
        numberText->SetText(std::to_string(level));
    }
}

// With current level 5, levels 1 to 4 show as conquered, 5 is open and 6 onwards are locked.
void LevelItem::UpdateData() {
    const int32_t current = CurrentLevel();
    const bool conquered = level < current;
    if (icon) {
        if (conquered) {
            icon->sprite = ConqueredSprite(level);
        } else if (auto atlas =
                       ResourceMgr::instance().LoadResourceFromAddressables<engine::SpriteAtlas>(
                           "redmap")) {
            icon->sprite = atlas->Get("redmap" + std::to_string(level));
        }
        // The picture keeps its proportions inside the item's frame.
        icon->preserveAspect = true;
    }
    if (redDot) {
        // The dot stays until both the normal and the ad reward are taken; one alone does not
        // clear it.
        redDot->SetActive(conquered && !AllRewardsTaken(level));
    }
    if (lockObj) {
        // The lower bound of 1 keeps level 1 unlocked even when the current level is 0.
        lockObj->SetActive(level > std::max(current, 1));
    }
}

void LevelItem::OnClick() {
    GameMgr::instance().SelectLevel(level);
}

// Sets the conquered look directly, without asking GameMgr, so the result does not depend on
// whether the current level has already advanced.
void LevelItem::SetPass() {
    if (icon) {
        icon->sprite = ConqueredSprite(level);
    }
    if (redDot) {
        redDot->SetActive(true);
    }
    if (lockObj) {
        lockObj->SetActive(false);
    }
}

// Clears the dot without checking the rewards; a later UpdateData works it out again from the
// saved flags.
void LevelItem::SetReceiveReward() {
    if (redDot) {
        redDot->SetActive(false);
    }
}

void LevelItem::RemapReferences(const engine::CloneMap& map) {
    icon = map.Remap(icon);
    redDot = map.Remap(redDot);
    numberText = map.Remap(numberText);
    lockObj = map.Remap(lockObj);
}
