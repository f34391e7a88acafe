// The game manager's 59 named events with their argument types. Views subscribe when they open
// and unsubscribe when they close; trackers subscribe once. Only GameMgr raises them, except
// ShowCostSonEvent, which anyone may raise.
//
//   GameMgr::instance().events().SonChangeEvent.Subscribe<&MainPanel::OnSonChange>(this);
#pragma once

#include "engine/base/Math.h"
#include "game/core/BossAttackType.h"
#include "game/core/GameEvent.h"

#include <cstdint>
#include <string_view>

struct Boss;
namespace engine {
class Texture;
}

struct GameEvents {
    // Economy.
    GameEvent<bool> CoinChangeEvent; // fly effect wanted
    GameEvent<> CheckShopItemStateChangeEvent;
    GameEvent<> SonChangeEvent;
    GameEvent<> MaxLiveSonChangeEvent;
    GameEvent<> SpeedChangeEvent;
    GameEvent<> rewardAttackMulChangeEvent;
    GameEvent<> rewardCritDamageMulChangeEvent;
    GameEvent<> LanguageChangeEvent;

    // Campaign.
    GameEvent<int32_t> SelectLevelEvent;                   // level
    GameEvent<int64_t, bool, bool> AttackMapCompleteEvent; // damage, critical, attack-up
    GameEvent<> PassLevelEvent;
    GameEvent<> AutoNextLevelEvent;
    GameEvent<int32_t, int32_t> GetLevelRewardCompleteEvent; // level, kind (0, 1, 2)
    GameEvent<> SecMaxAttTimeUpdateEvent;
    GameEvent<> SecMaxCritTimeUpdateEvent;
    GameEvent<> SureExitBattleEvent;
    GameEvent<std::string_view> TipContentEvent; // localization key

    // Skills.
    GameEvent<bool> UpdateSkillDoubleEffectEvent;  // show
    GameEvent<bool> UseSpeedSkillStateUpdateEvent; // in use
    GameEvent<int32_t> CastResetSkillEvent;        // skill number
    GameEvent<int32_t> RefreshSkillEvent;          // skill number

    // Shop and packs.
    GameEvent<int32_t> UnlockedEvent;          // item id
    GameEvent<int32_t, int32_t> ItemSellEvent; // kind, item id
    GameEvent<> redShopTipChangeEvent;
    GameEvent<> GiftStateUpdateEvent;

    // Achievements.
    GameEvent<int32_t, int32_t> ReceiveAchieveEvent; // achievement, stage
    GameEvent<> redAchieveTipChangeEvent;

    // Houses and rooms.
    GameEvent<> ClickHouseEvent;
    GameEvent<> TenMaxTapTimeUpdateEvent;
    GameEvent<int32_t> SwitchRommIdEvent;                             // room id
    GameEvent<engine::Vec3, const engine::Texture*> PressRewardImage; // position, picture

    // Bosses.
    GameEvent<Boss&> SpawnBossEvent;
    GameEvent<BossAttackType, Boss&> BossHurtEvent;
    GameEvent<Boss&> BossDieEvent;
    GameEvent<> BossKillSonEvent;
    GameEvent<int32_t, engine::Vec3> BossRewardItemSpawnEvent; // coin reward, position
    GameEvent<> FlashCountChangeEvent;

    // Roles.
    GameEvent<int32_t, int32_t> TeaseValueChangeEvent; // role id, new tease value
    GameEvent<int32_t> UnlockSexModelCompleteEvent;    // role id
    GameEvent<int32_t> UnlockDoubleModelCompleteEvent; // role id
    GameEvent<> UnlockDoubleModelAdCountEvent;
    GameEvent<int32_t> SonTipEvent;           // role id
    GameEvent<int32_t> BuyRoleSuccessful;     // role id
    GameEvent<int32_t> TipRefreshFigureEvent; // index
    GameEvent<int32_t> FigureActionEvent;     // role id
    GameEvent<> SpeedEvent;
    GameEvent<engine::Vec3> ParticleEvent; // position
    GameEvent<> RedDotEvent;
    GameEvent<> CloseRedDotEvent;
    PublicGameEvent<int64_t> ShowCostSonEvent; // sons spent

    // Declared for the views; no operation raises them.
    GameEvent<> SubCoinEvent;
    GameEvent<> UnlockBattleEvent;
    GameEvent<int32_t> ConsumeSonEvent;
    GameEvent<> LoadArchiveCompleteEvent;
    GameEvent<engine::Vec3> CancelTipEvent;
    GameEvent<int32_t, int32_t, int32_t> TipEvent;
    GameEvent<> FirstClickEvent;
    GameEvent<> ReceiveAchieveReward;
    GameEvent<> DoubleCountEvent;
};
