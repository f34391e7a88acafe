// One skill entry of the shop.
#include "game/shop/views/ItemSkill.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/SkillVo.h"
#include "game/guide/GuideManager.h"
#include "game/ui/views/UIMgr.h"
#include "game/ui/views/UiSound.h"

#include <algorithm>

// Shows one skill's state from the player's record and opens the matching shop window on a tap.
// Awake looks the record up by skillId and wires the button; while enabled, two game events lead
// back to UpdateData, which redraws the entry from the record. A copy starts without the record,
// the subscriptions or the click listener and gains them through its own Awake and OnEnable.
ItemSkill::ItemSkill(const ItemSkill& other)
    : engine::Component(other), skillId(other.skillId), tipImage(other.tipImage),
      lockImage(other.lockImage), nameText(other.nameText), levelText(other.levelText),
      levelPill(other.levelPill) {}

void ItemSkill::Awake() {
    // Without a player there is no record to ask for; data stays null and UpdateData tries again.
    if (GameMgr::instance().playerVo() != nullptr) {
        data = GameMgr::instance().GetSkillVo(skillId);
    }
    if (!wired_) {
        if (auto* button = GetComponent<engine::Button>()) {
            button->onClick.AddListener([this] { OnClickBtn(); });
            wired_ = true;
        }
    }
}

void ItemSkill::OnEnable() {
    if (!subscribed_) {
        GameEvents& e = GameMgr::instance().events();
        e.CheckShopItemStateChangeEvent.Subscribe<&ItemSkill::UpdateData>(this);
        e.RefreshSkillEvent.Subscribe<&ItemSkill::OnRefreshSkill>(this);
        subscribed_ = true;
    }
    // Catches up with changes made while the events were not being followed.
    UpdateData();
}

void ItemSkill::OnDisable() {
    if (!subscribed_) {
        return;
    }
    subscribed_ = false;
    if (GameMgr* mgr = GameMgr::existingInstance()) {
        mgr->events().CheckShopItemStateChangeEvent.Unsubscribe<&ItemSkill::UpdateData>(this);
        mgr->events().RefreshSkillEvent.Unsubscribe<&ItemSkill::OnRefreshSkill>(this);
    }
}

// RefreshSkillEvent carries a skill number, so entries of other skills ignore it.
void ItemSkill::OnRefreshSkill(int32_t skill) {
    if (skill == skillId) {
        UpdateData();
    }
}

void ItemSkill::UpdateData() {
    if (data == nullptr && GameMgr::instance().playerVo() != nullptr) {
        data = GameMgr::instance().GetSkillVo(skillId);
    }
    if (data == nullptr) {
        return;
    }
    // Level -2 marks a locked skill; a level such as 0 counts as unlocked but not bought.
    const bool locked = data->level == -2;
    if (lockImage) {
        lockImage->SetActive(locked);
    }
    if (tipImage) {
        const auto& can = GameMgr::instance().canBuyItemIds();
        // The same list serves shop items and skills; here it is searched by skill number.
        tipImage->SetActive(!locked && std::find(can.begin(), can.end(), skillId) != can.end());
    }
    if (nameText) {
        // The name is taken from the level 1 record, whatever the player's level.
        if (const SkillConfig* first = GameConfig::FindSkill(skillId, 1)) {
            nameText->SetText(first->GetName());
        }
    }
    if (levelText) {
        // The level and its pill show once the skill is bought.
        levelText->SetText(data->level > 0 ? "Lv " + std::to_string(data->level) : "");
        if (engine::GameObject* pill = levelPill.Get()) {
            pill->SetActive(data->level > 0);
        }
    }
}

void ItemSkill::OnClickBtn() {
    engine::Log::Info(std::to_string(skillId));
    if (data == nullptr) {
        return;
    }
    if (data->level == -2) {
        // This return comes before the sound, so the tap passes silently.
        if (GuideManager::instance().isGuiding) {
            return;
        }
        PlayUiSound(0);
        UIMgr::instance().OpenWindows(WindowsType::ShopTipDialog, std::to_string(skillId));
        return;
    }
    PlayUiSound(0);
    UIMgr::instance().OpenWindows(WindowsType::SureBuyDialog, std::to_string(skillId));
}

void ItemSkill::RemapReferences(const engine::CloneMap& map) {
    tipImage = map.Remap(tipImage);
    lockImage = map.Remap(lockImage);
    nameText = map.Remap(nameText);
    levelText = map.Remap(levelText);
    levelPill = map.Remap(levelPill);
}
