// Shop items: their states, buying per currency and what each item grants, and the two lists
// behind the shop's red dot (waiting to be bought; affordable now). Skills take part in the
// lists under their numbers (below 1000).
#include "engine/base/Log.h"
#include "game/core/CountMath.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/PayType.h"
#include "game/core/PlayerVo.h"

#include <algorithm>
#include <string>

namespace {

// Linear search, shared by the waiting and affordable lists, which hold plain ids.
bool Contains(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Removes the first match only, which is enough because both lists refuse duplicates on insertion.
// The result lets callers react only when something really left the list.
bool Erase(std::vector<int32_t>& list, int32_t id) {
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

} // namespace

// Only the Sell state counts as owned. An absent dictionary, an unknown id, a null record and the
// states Lock, Tip and UnLock all give false.
bool GameMgr::CheckOwnerItem(int32_t id) const {
    const auto& dict = _playerVo->itemVoDict;
    if (!dict) {
        return false;
    }
    const auto* entry = dict->Find(id);
    return entry && *entry && (*entry)->state == ItemStateType::Sell;
}

// Creates the dictionary on demand. An id already present is logged and left alone, so an item
// that is unlocked or sold never falls back to Lock here.
void GameMgr::AddMarkItem(int32_t id) {
    auto& dict = _playerVo->itemVoDict;
    if (!dict) {
        dict.emplace();
    }
    if (dict->Contains(id)) {
        engine::Log::Error("already owner this item" + std::to_string(id));
        return;
    }
    auto vo = std::make_unique<ItemVo>();
    vo->id = id;
    vo->state = ItemStateType::Lock;
    dict->Add(id, std::move(vo));
}

void GameMgr::UnlockItem(int32_t id) {
    const EnhancementConfig* cfg = GameConfig::FindEnhancement(id);
    if (id % 1000 == 1 && cfg) {
        // The whole chain enters the shop, locked, when its first item unlocks.
        for (int32_t k = 0; k < cfg->maxCount; ++k) {
            // With id 2001 and maxCount 3 this records 2001, 2002 and 2003; ids that already have
            // an entry keep their state.
            AddMarkItem(id + k);
        }
    }
    auto& dict = _playerVo->itemVoDict;
    if (!dict) {
        dict.emplace();
    }
    // Taken after the loop, because adding entries can move the dictionary's storage and
    // invalidate earlier references.
    std::unique_ptr<ItemVo>& entry = (*dict)[id];
    if (!entry) {
        entry = std::make_unique<ItemVo>();
        entry->id = id;
    }
    if (id == 1001) {
        // The first house item is owned from the start: no payment, no effect, no sale event.
        entry->state = ItemStateType::Sell;
    } else {
        // Set before the item joins the waiting list, since that can raise the red dot event and
        // its listeners should find the item unlocked.
        entry->state = ItemStateType::UnLock;
        AddWaitBuyItem(id);
    }
    _events.UnlockedEvent.Raise(id);
}

void GameMgr::AddWaitBuyItem(int32_t id) {
    if (Contains(_waitBuyItemIds, id)) {
        return;
    }
    _waitBuyItemIds.push_back(id);
    // The price is tested at once, so an item that is affordable when it unlocks lights the red
    // dot without waiting for a balance change.
    if (CheckItemCanBuy(id)) {
        AddCanBuyItem(id);
    }
}

void GameMgr::SubWaitBuyItem(int32_t id) {
    if (Erase(_waitBuyItemIds, id)) {
        SubCanBuyItem(id);
    }
}

// Prices a skill by its next level and an item by its own record. A balance equal to the price is
// enough; an id without a matching record cannot be bought.
bool GameMgr::CheckItemCanBuy(int32_t id) const {
    int32_t price = 0;
    int32_t payType = 0;
    if (id < 1000) {
        const auto& list = _playerVo->skillList;
        if (!list || id < 1 || static_cast<size_t>(id) > list->size()) {
            return false;
        }
        const SkillVo* vo = (*list)[static_cast<size_t>(id - 1)].get();
        // A missing skill record counts as level -2, the level GetSkillVo gives a new one, so
        // level -1 is looked up. A skill at level 3 is priced by level 4.
        const SkillConfig* next = GameConfig::FindSkill(id, (vo ? vo->level : -2) + 1);
        if (!next) {
            return false;
        }
        price = next->price;
        payType = next->payType;
    } else {
        const EnhancementConfig* cfg = GameConfig::FindEnhancement(id);
        if (!cfg) {
            return false;
        }
        price = cfg->price;
        payType = cfg->payType;
    }
    if (payType == static_cast<int32_t>(PayType::Coin)) {
        return _playerVo->coin >= price;
    }
    // Every other currency is compared with the sons, as the shop shows them.
    return _playerVo->sonsCount >= price;
}

void GameMgr::AddCanBuyItem(int32_t id) {
    // The early return keeps ids unique and raises the event only when the list changes.
    if (Contains(_canBuyItemIds, id)) {
        return;
    }
    engine::Log::Info(std::to_string(id) + "========");
    _canBuyItemIds.push_back(id);
    _events.redShopTipChangeEvent.Raise();
}

void GameMgr::SubCanBuyItem(int32_t id) {
    if (Erase(_canBuyItemIds, id)) {
        _events.redShopTipChangeEvent.Raise();
    }
}

// Order matters: payment, Sell state, effect, lists, sale event, then callback, so listeners find
// the purchase complete. The fail callback runs only when coins or sons are short.
void GameMgr::BuyItem(int32_t id, const std::function<void()>& successfil,
                      const std::function<void()>& fail) {
    const EnhancementConfig* cfg = GameConfig::FindEnhancement(id);
    auto& dict = _playerVo->itemVoDict;
    std::unique_ptr<ItemVo>* entry = dict ? dict->Find(id) : nullptr;
    // Leaves without either callback. After a sale the state is Sell, so a repeated call neither
    // charges nor grants again.
    if (!cfg || !entry || !*entry || (*entry)->state != ItemStateType::UnLock) {
        return;
    }
    if (cfg->payType == static_cast<int32_t>(PayType::Coin)) {
        if (_playerVo->coin < cfg->price) {
            if (fail) {
                fail();
            }
            return;
        }
        SubCoin(cfg->price);
    } else if (cfg->payType == static_cast<int32_t>(PayType::Son)) {
        if (_playerVo->sonsCount < cfg->price) {
            if (fail) {
                fail();
            }
            return;
        }
        SubSon(cfg->price);
    }
    // Money, ad and share prices are settled before the call: nothing is taken here.
    // The entry is looked up again: the payment's events may have changed the dictionary.
    (*dict->Find(id))->state = ItemStateType::Sell;
    // The id's range picks the effect: 1xxx house, 2xxx flash capacity, 3000 and up a role.
    // Effects replace the old value: a 2xxx item with effect 3.0 sets flashMaxCount to 3, whatever
    // it was.
    if (id >= 1000 && id < 2000) {
        GetHouseItem(cfg->effect);
    } else if (id >= 2000 && id < 3000) {
        if (!cfg->effect.empty()) {
            _playerVo->flashMaxCount = countmath::TruncToInt32(cfg->effect[0]);
        }
    } else if (id >= 3000) {
        GetGirlItem(cfg->unlockType, cfg->effect);
    }
    SubWaitBuyItem(id);
    _events.ItemSellEvent.Raise(1, id);
    if (successfil) {
        successfil();
    }
}

void GameMgr::GetHouseItem(const std::vector<float>& effect) {
    // An effect of {5, 1.5} sets clickAddCount to 5 and baseSpeedMul to 1.5. A single element
    // changes only the click count, and the speed event is raised in every case.
    if (effect.size() >= 2) {
        _playerVo->baseSpeedMul = effect[1];
    }
    if (!effect.empty()) {
        _playerVo->clickAddCount = countmath::TruncToInt32(effect[0]);
    }
    _events.SpeedChangeEvent.Raise();
}

void GameMgr::GetGirlItem(int32_t unlockType, const std::vector<float>& effect) {
    // The last two digits are the role's 1-based number: 103 gives index 2, while 200 gives -1 and
    // is rejected by the range check below.
    const int32_t index = unlockType % 100 - 1;
    auto& girls = _playerVo->girls;
    if (girls && index >= 0 && static_cast<size_t>(index) < girls->size() && (*girls)[index] &&
        !effect.empty()) {
        (*girls)[index]->speedMul = effect[0];
    }
    _events.SpeedChangeEvent.Raise();
}
