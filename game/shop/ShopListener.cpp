// The shop unlock tracker.
#include "game/shop/ShopListener.h"

#include "engine/base/Log.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"

#include <string>

namespace {

// Tracks which shop items and skills become available. Init builds at most one tracker per item
// chain, for the first item not owned, and subscribes to the manager's events. Those events reach
// the trackers, which call UnlockItem once their condition is met and move along the chain as
// items are sold. Item ids are chain * 1000 + position, so 2003 is the third item of chain 2.
// Skills have no tracker; their state is the level in SkillVo. The player record must exist before
// any of this runs.
const ItemVo* Entry(int32_t id) {
    const auto& dict = GameMgr::instance().playerVo()->itemVoDict;
    if (!dict) {
        return nullptr;
    }
    const auto* entry = dict->Find(id);
    return entry ? entry->get() : nullptr;
}

// Tease value of the role with that id, or -1 when it has no record.
int32_t TeaseValue(int32_t roleId) {
    const auto& girls = GameMgr::instance().playerVo()->girls;
    // The last two digits of the role id count from 1: 203 gives index 2, and 200 gives -1, which
    // the range check catches.
    const int32_t index = roleId % 100 - 1;
    if (!girls || index < 0 || static_cast<size_t>(index) >= girls->size() || !(*girls)[index]) {
        return -1;
    }
    return (*girls)[index]->value;
}

} // namespace

// The predecessor is the id just before: 2003 gives 2002, while the first item, 2001, gives 0 for
// none.
ShopListener::ItemState::ItemState(int32_t id)
    : enhancementConfig(GameConfig::FindEnhancement(id)), lastId(id % 1000 < 2 ? 0 : id - 1) {}

int32_t ShopListener::ItemState::id() const {
    return enhancementConfig ? enhancementConfig->id : 0;
}

// The handlers act only while the item has no entry or a locked one, so an item that is already
// unlocked isn't unlocked again.
bool ShopListener::ItemState::isListener() const {
    const ItemVo* entry = Entry(id());
    return !entry || entry->state == ItemStateType::Lock;
}

bool ShopListener::ItemState::checkLastItemOwner() const {
    return lastId == 0 || GameMgr::instance().CheckOwnerItem(lastId);
}

void ShopListener::ItemState::OnClickHouse() {
    // An unlockType of 0 stands for unlocking by house clicks; other types are left to the other
    // handlers.
    if (!enhancementConfig || enhancementConfig->unlockType != 0 || !isListener()) {
        return;
    }
    if (GameMgr::instance().playerVo()->clickHouseCount >= enhancementConfig->unlcokCount) {
        GameMgr::instance().UnlockItem(id());
    }
}

void ShopListener::ItemState::OnAddTeaseValue(int32_t roleId, int32_t value) {
    // Here unlockType is a role id, and the item opens only when that role's value reaches the
    // count and the previous item is owned.
    if (!enhancementConfig || roleId != enhancementConfig->unlockType || !isListener() ||
        value < enhancementConfig->unlcokCount || !checkLastItemOwner()) {
        return;
    }
    GameMgr::instance().UnlockItem(id());
}

void ShopListener::ItemState::BuyItem(int32_t boughtId) {
    if (!enhancementConfig) {
        return;
    }
    // When 1002 is sold in a chain of 5, the tracker moves to 1003 with lastId 1002. The same call
    // then goes on to the check below, so 1003 can be unlocked by this very sale.
    if (boughtId == id() && id() % 1000 < enhancementConfig->maxCount) {
        // Follow the next item of the chain; at the chain's end the tracker stays put.
        if (const EnhancementConfig* next = GameConfig::FindEnhancement(id() + 1)) {
            lastId = id();
            enhancementConfig = next;
        }
    }
    // Passes only for the sale of the item just before. At the chain's end the sold id is the
    // tracker's own, so the call stops here.
    if (!isListener() || boughtId != lastId) {
        return;
    }
    engine::Log::Info("BuyItem");
    const int32_t unlockType = enhancementConfig->unlockType;
    if (unlockType >= 2) {
        // The role may have reached its value before this sale, when the previous item was still
        // missing, so it is checked again now.
        if (TeaseValue(unlockType) >= enhancementConfig->unlcokCount && checkLastItemOwner()) {
            GameMgr::instance().UnlockItem(id());
        }
    } else if (unlockType == -1) {
        GameMgr::instance().UnlockItem(id());
    }
}

// Trackers are added without clearing earlier ones, so Init should run once per listener.
void ShopListener::Init() {
    GameMgr& mgr = GameMgr::instance();
    for (int32_t chain = 1; chain <= kChainCount; ++chain) {
        const int32_t first = chain * 1000 + 1;
        const EnhancementConfig* firstCfg = GameConfig::FindEnhancement(first);
        if (!firstCfg) {
            continue;
        }
        // A chain's first item has no predecessor whose sale could open it, so type -1 is unlocked
        // here, before the walk reads its entry.
        if (!Entry(first) && firstCfg->unlockType == -1) {
            mgr.UnlockItem(first);
        }
        for (int32_t k = 1; k <= firstCfg->maxCount; ++k) {
            const int32_t id = chain * 1000 + k;
            if (mgr.CheckOwnerItem(id)) {
                continue;
            }
            auto state = std::make_unique<ItemState>(id);
            if (state->enhancementConfig) {
                // An item unlocked earlier but not bought goes back on the waiting list.
                if (const ItemVo* entry = Entry(id);
                    entry && entry->state == ItemStateType::UnLock) {
                    mgr.AddWaitBuyItem(id);
                }
                itemStates.push_back(std::move(state));
            }
            // Only the first item not owned is followed; a chain that is fully owned gets no
            // tracker.
            break;
        }
    }

    for (int32_t n = 1; n <= static_cast<int32_t>(PlayerVo::SkillCount); ++n) {
        const SkillConfig* firstLevel = GameConfig::FindSkill(n, 1);
        // Without a first-level record the count is 0, and the skill is never put on the waiting
        // list here.
        const int32_t maxCount = firstLevel ? firstLevel->maxCount : 0;
        SkillVo* vo = mgr.GetSkillVo(n);
        if (vo->level == -1) {
            // Older archives mark an unlocked, unbought skill with -1.
            vo->level = 0;
            if (maxCount > 0) {
                mgr.AddWaitBuyItem(n);
            }
        } else if (vo->level >= 0 && vo->level <= maxCount - 1) {
            // With a maxCount of 5, levels 0 to 4 still have something to buy and 5 does not.
            mgr.AddWaitBuyItem(n);
        }
    }

    GameEvents& events = mgr.events();
    // Remembered so that the destructor can tell whether this is still the manager it subscribed
    // to.
    subscribedTo_ = &mgr;
    events.ClickHouseEvent.Subscribe<&ShopListener::OnClickHouse>(this);
    events.TeaseValueChangeEvent.Subscribe<&ShopListener::OnTeaseValueChange>(this);
    events.ItemSellEvent.Subscribe<&ShopListener::OnItemSell>(this);
    events.PassLevelEvent.Subscribe<&ShopListener::OnPassLevel>(this);
    events.CheckShopItemStateChangeEvent.Subscribe<&ShopListener::OnCheckShopItemState>(this);

    LevelVo& lv = *mgr.levelVo();
    // A player still at level 0 who already produces fast enough moves to level 1 at once, and
    // skills that open by then are unlocked without waiting for a passed level.
    if (lv.currentLevel == 0 &&
        mgr.baseSpeed() >= static_cast<double>(GameConfig::globalConfig.unlockBattleSpeed)) {
        lv.currentLevel = 1;
        CheckSkillUnlock();
    }
}

ShopListener::~ShopListener() {
    // The manager may have been replaced (tests reset it); then there is nothing to undo.
    GameMgr* mgr = GameMgr::existingInstance();
    if (!subscribedTo_ || mgr != subscribedTo_) {
        return;
    }
    // Each subscription made in Init needs its counterpart here, since the events were given this
    // object's address.
    GameEvents& events = mgr->events();
    events.ClickHouseEvent.Unsubscribe<&ShopListener::OnClickHouse>(this);
    events.TeaseValueChangeEvent.Unsubscribe<&ShopListener::OnTeaseValueChange>(this);
    events.ItemSellEvent.Unsubscribe<&ShopListener::OnItemSell>(this);
    events.PassLevelEvent.Unsubscribe<&ShopListener::OnPassLevel>(this);
    events.CheckShopItemStateChangeEvent.Unsubscribe<&ShopListener::OnCheckShopItemState>(this);
}

void ShopListener::OnClickHouse() {
    for (const auto& state : itemStates) {
        state->OnClickHouse();
    }
}

void ShopListener::OnTeaseValueChange(int32_t roleId, int32_t value) {
    for (const auto& state : itemStates) {
        state->OnAddTeaseValue(roleId, value);
    }
}

void ShopListener::OnItemSell(int32_t /*kind*/, int32_t id) {
    // Every tracker sees the sale, but one whose own id and lastId both differ from the sold id
    // ignores it.
    for (const auto& state : itemStates) {
        state->BuyItem(id);
    }
}

void ShopListener::OnPassLevel() {
    CheckSkillUnlock();
}

void ShopListener::OnCheckShopItemState() {
    GameMgr& mgr = GameMgr::instance();
    // By index: adding to the can-buy list raises an event whose handlers may change the list.
    const std::vector<int32_t>& waiting = mgr.waitBuyItemIds();
    for (size_t i = 0; i < waiting.size(); ++i) {
        // Copied rather than referenced, because the calls below may change the list.
        const int32_t id = waiting[i];
        if (mgr.CheckItemCanBuy(id)) {
            mgr.AddCanBuyItem(id);
        } else {
            mgr.SubCanBuyItem(id);
        }
    }
}

void ShopListener::CheckSkillUnlock() {
    GameMgr& mgr = GameMgr::instance();
    const int32_t currentLevel = mgr.levelVo()->currentLevel;
    for (int32_t n = 1; n <= static_cast<int32_t>(PlayerVo::SkillCount); ++n) {
        SkillVo* vo = mgr.GetSkillVo(n);
        // Level -2 marks a skill that is still locked. Unlocking sets 0, so later calls skip it
        // and it joins the waiting list once.
        if (vo->level != -2) {
            continue;
        }
        engine::Log::Info(std::to_string(currentLevel));
        const SkillConfig* firstLevel = GameConfig::FindSkill(n, 1);
        // The bound is inclusive: an unLockLevel of 3 opens the skill when currentLevel is 3.
        if (firstLevel && currentLevel >= firstLevel->unLockLevel) {
            vo->level = 0;
            mgr.AddWaitBuyItem(n);
        }
    }
}
