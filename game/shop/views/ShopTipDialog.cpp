// The information window of a shop item or skill.
#include "game/shop/views/ShopTipDialog.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/ItemStateType.h"
#include "game/core/ItemVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/SkillVo.h"

#include <algorithm>
#include <charconv>

namespace {

// Fills the window's labels from the id it is opened with, taking the texts from the configuration
// and the lock state from the player's data. OnEnter splits on the id: a skill is handled first
// and returns, an item goes on to the shop records. Both paths write through Set, which skips an
// unbound label, and finish in Warn. An id without a record leaves the labels as they were.
void Set(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (text) {
        text->SetText(value);
    }
}

// A null tip hides the label and any other shows it, so an opening also undoes what the previous
// one left.
void Warn(const engine::Handle<engine::Text>& text, const std::string* tip) {
    if (!text) {
        return;
    }
    text->gameObject().SetActive(tip != nullptr);
    if (tip) {
        text->SetText(*tip);
    }
}

} // namespace

void ShopTipDialog::OnEnter(int order, std::string_view data) {
    Dialog::OnEnter(order, data);
    int32_t id = 0;
    // Text that is not a number leaves id at 0, which then takes the skill path.
    std::from_chars(data.data(), data.data() + data.size(), id);
    GameMgr& mgr = GameMgr::instance();
    if (id < 100) {
        // The texts come from the level 1 record, whatever level the skill has reached.
        const SkillConfig* record = GameConfig::FindSkill(id, 1);
        if (record == nullptr) {
            return;
        }
        Set(nameText, record->GetName());
        Set(descriptionText, record->GetDescription());
        const SkillVo* skill = mgr.GetSkillVo(id);
        const std::string tip = record->GetUnlockTip();
        Warn(warnTipText, skill && skill->level == -2 ? &tip : nullptr);
        return;
    }
    const EnhancementConfig* record = GameConfig::FindEnhancement(id);
    const PlayerVo* p = mgr.playerVo();
    const auto* entry = p && p->itemVoDict ? p->itemVoDict->Find(id) : nullptr;
    if (record == nullptr || entry == nullptr || !*entry) {
        return;
    }
    Set(nameText, record->GetName());
    Set(descriptionText, record->GetDescription());
    if ((*entry)->state != ItemStateType::Lock) {
        Warn(warnTipText, nullptr);
        return;
    }
    std::string tip = record->GetUnlockTip();
    if (id == 1002) {
        // The hint counts down the taps still needed: the threshold in its text becomes what is
        // left of it.
        const std::string threshold = std::to_string(record->unlcokCount);
        // Stays at 0 once the taps exceed the threshold. With a threshold of 10 and 4 taps, the
        // first "10" in the hint becomes "6"; a hint without that number is shown unchanged.
        const int32_t left = std::max(record->unlcokCount - p->clickHouseCount, 0);
        if (const size_t at = tip.find(threshold); at != std::string::npos) {
            tip.replace(at, threshold.size(), std::to_string(left));
        }
    }
    Warn(warnTipText, &tip);
}

void ShopTipDialog::RemapReferences(const engine::CloneMap& map) {
    Dialog::RemapReferences(map);
    nameText = map.Remap(nameText);
    descriptionText = map.Remap(descriptionText);
    warnTipText = map.Remap(warnTipText);
}
