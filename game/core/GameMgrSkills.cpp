// Skills and their buffs: the buff list and its driver, the skill table, casting, cooldown
// resets and upgrades.
#include "engine/base/Log.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PayType.h"
#include "game/core/PlayerVo.h"
#include "game/shop/Buffs.h"
#include "game/shop/Skill.h"

#include <algorithm>
#include <string>

// Takes ownership and returns a plain pointer that serves as the handle for RemoveBuff. It is
// valid only while the buff exists; null means that nothing was added.
BaseBuff* GameMgr::AddBuff(std::unique_ptr<BaseBuff> buff) {
    if (!buff) {
        return nullptr;
    }
    BaseBuff* raw = buff.get();
    for (const auto& listed : _buffs) {
        if (listed.get() == raw) {
            engine::Log::Error("already add this buff");
            // The list already owns it; this second owner must not delete it.
            (void)buff.release();
            return nullptr;
        }
    }
    _buffs.push_back(std::move(buff));
    return raw;
}

// Gives ownership back without calling End. A caller that drops the result destroys the buff
// without ending it.
std::unique_ptr<BaseBuff> GameMgr::RemoveBuff(BaseBuff* buff) {
    auto it = std::find_if(_buffs.begin(), _buffs.end(),
                           [buff](const std::unique_ptr<BaseBuff>& b) { return b.get() == buff; });
    if (it == _buffs.end()) {
        engine::Log::Info("not contain this buff");
        return nullptr;
    }
    // Moved out first, because erasing the slot would otherwise destroy the buff.
    std::unique_ptr<BaseBuff> owned = std::move(*it);
    _buffs.erase(it);
    return owned;
}

void GameMgr::UpdateBuffs(float deltaTime) {
    // An index survives the list growing during Tick or End, where an iterator might not. A buff
    // appended during the pass is also ticked in it.
    size_t i = 0;
    while (i < _buffs.size()) {
        BaseBuff* buff = _buffs[i].get();
        buff->Tick(deltaTime);
        // Only a running buff advances the index. If B ends in A, B, C, then C slides into slot 1
        // and is ticked next.
        if (!buff->isFinished) {
            ++i;
            continue;
        }
        // Ended after it left the list, so the speed it no longer gives is what listeners see.
        if (std::unique_ptr<BaseBuff> owned = RemoveBuff(buff)) {
            owned->End();
        }
    }
}

void GameMgr::EndAllBuffs() {
    // Each buff leaves the list before its End runs, and the list is tested anew each time, so a
    // buff added by an End is ended too.
    while (!_buffs.empty()) {
        std::unique_ptr<BaseBuff> owned = std::move(_buffs.front());
        _buffs.erase(_buffs.begin());
        owned->End();
    }
}

void GameMgr::AddSkill(int32_t skillId) {
    // A repeated call keeps the existing Skill, so its state and the pointers handed out by
    // GetSkill survive.
    if (!_skillDict.contains(skillId)) {
        _skillDict.emplace(skillId, std::make_unique<Skill>(skillId));
    }
}

Skill* GameMgr::GetSkill(int32_t skillId) const {
    auto it = _skillDict.find(skillId);
    if (it == _skillDict.end()) {
        engine::Log::Warning("not contain the skill");
        return nullptr;
    }
    return it->second.get();
}

void GameMgr::UseSkill(Skill& skill) {
    skill.Cast();
    // After the cast, so that skill 6 resets the skill cast before it.
    lastSkillId = skill.skillId;
}

void GameMgr::UpdateDoubleSkill(bool isShow) {
    _events.UpdateSkillDoubleEffectEvent.Raise(isShow);
}

void GameMgr::UseSpeedUpSkill(bool isUse) {
    _events.UseSpeedSkillStateUpdateEvent.Raise(isUse);
}

// Resets without charging. The event is raised even when the skill is not in the table.
void GameMgr::CastResetSkill(int32_t skillId) {
    if (Skill* skill = GetSkill(skillId)) {
        skill->ResetCd();
    }
    _events.CastResetSkillEvent.Raise(skillId);
}

void GameMgr::PayToResetSkill(int32_t skillId, const std::function<void()>& successful) {
    if (skillId > 4) {
        return; // the doubling and reset skills cannot be reset
    }
    const SkillConfig* first = GameConfig::FindSkill(skillId, 1);
    if (!first) {
        return;
    }
    // The reset price comes from the level 1 record, whatever level the skill has reached.
    const int32_t price = first->refreshCoin;
    if (_playerVo->coin < price) {
        _events.TipContentEvent.Raise("coinNotEnough");
        return;
    }
    SubCoin(price);
    if (Skill* skill = GetSkill(skillId)) {
        skill->ResetCd();
    }
    if (successful) {
        successful();
    }
}

// Creates the list and the record on demand, so null means only that the number is out of range.
// Skill 3 sits at index 2.
SkillVo* GameMgr::GetSkillVo(int32_t skillId) {
    auto& list = _playerVo->skillList;
    if (!list) {
        list.emplace(PlayerVo::SkillCount);
    }
    if (skillId < 1 || static_cast<size_t>(skillId) > list->size()) {
        return nullptr;
    }
    std::unique_ptr<SkillVo>& slot = (*list)[static_cast<size_t>(skillId - 1)];
    if (!slot) {
        slot = std::make_unique<SkillVo>();
        slot->id = std::to_string(skillId);
        slot->level = -2;
    }
    return slot.get();
}

void GameMgr::UpgradeSkill(int32_t skillId, const std::function<void()>& successful,
                           const std::function<void()>& fail) {
    SkillVo* vo = GetSkillVo(skillId);
    if (!vo) {
        return;
    }
    // The record of the level being bought holds its price: level 4 pays for level 5. Without such
    // a record nothing is charged and no callback runs.
    const int32_t next = vo->level + 1;
    const SkillConfig* config = GameConfig::FindSkill(skillId, next);
    if (!config) {
        if (vo->level == -2) {
            vo->level = 0; // a locked skill without a record to buy becomes unlocked
        }
        return;
    }
    if (config->payType == static_cast<int32_t>(PayType::Son)) {
        if (_playerVo->sonsCount < config->price) {
            if (fail) {
                fail();
            }
            return;
        }
        SubSon(config->price);
    } else {
        if (_playerVo->coin < config->price) {
            if (fail) {
                fail();
            }
            return;
        }
        SubCoin(config->price);
    }
    // Taken off the affordable list while its price changes; the check at the end puts it back if
    // the following level is affordable too.
    SubCanBuyItem(skillId);
    // Buying the last level, such as 10 with maxCount 10, also ends the wait.
    if (next >= config->maxCount) {
        SubWaitBuyItem(skillId);
    }
    // Stored before the callback, the event and the last check, because CheckItemCanBuy reads this
    // level to find the following price.
    vo->level = next;
    if (successful) {
        successful();
    }
    _events.RefreshSkillEvent.Raise(skillId);
    // Tested against the balance left after payment. At level 20 the skill is no longer put back,
    // even if maxCount is higher.
    if (next < 20 && next < config->maxCount && CheckItemCanBuy(skillId)) {
        AddCanBuyItem(skillId);
    }
}
