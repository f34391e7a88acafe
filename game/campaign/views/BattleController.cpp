// The battle map view.
#include "game/campaign/views/BattleController.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "game/campaign/views/HurtTextSpawn.h"
#include "game/campaign/views/SonFormatSpawn.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/LevelVo.h"
#include "game/platform/ResourceMgr.h"

#include <algorithm>
#include <string>

namespace {
// A column of the outline counts from this alpha up.
constexpr float kOutlineAlpha = 0.3f;

// Drives the battle map from game events: selecting a level loads its two pictures and sets the
// reveal mask, and a completed attack moves the mask and starts the feedback. ConqueredRatio
// supplies the mask with damage divided by the needed count, or 0 when the level or campaign is
// missing. A tap goes out through the game manager, and its result comes back as an event.
// OnActive must have subscribed the view for this loop to work; OnDisActive and the destructor end
// the subscription.
float ConqueredRatio(int32_t level) {
    const LevelVo* lv = GameMgr::instance().levelVo();
    const LevelConfig* cfg = GameConfig::FindLevel(level);
    if (lv == nullptr || cfg == nullptr || cfg->needSonCount <= 0) {
        return 0.0f;
    }
    return static_cast<float>(lv->currentLevelDamage) / static_cast<float>(cfg->needSonCount);
}

int32_t CurrentLevel() {
    const LevelVo* lv = GameMgr::instance().levelVo();
    return lv ? lv->currentLevel : 0;
}
} // namespace

// Copies the scene links alone. The copy starts unsubscribed, with no level chosen and a fresh
// feedback timer, so it needs its own OnActive.
BattleController::BattleController(const BattleController& other)
    : engine::Component(other), map(other.map), maskMap(other.maskMap),
      sonFormatSpawn(other.sonFormatSpawn), hurtTextSpawn(other.hurtTextSpawn) {}

BattleController::~BattleController() {
    Unsubscribe();
}

void BattleController::OnActive() {
    gameObject().SetActive(true);
    // A second activation without a deactivation between must not subscribe the handlers twice, or
    // one attack would be handled twice.
    if (subscribed_) {
        return;
    }
    subscribed_ = true;
    GameEvents& e = GameMgr::instance().events();
    e.SelectLevelEvent.Subscribe<&BattleController::OnSelectLevel>(this);
    e.AttackMapCompleteEvent.Subscribe<&BattleController::OnAttackComplete>(this);
    e.PassLevelEvent.Subscribe<&BattleController::OnPasslevel>(this);
}

void BattleController::OnDisActive() {
    Unsubscribe();
    gameObject().SetActive(false);
}

void BattleController::Unsubscribe() {
    // Also runs from the destructor, when the manager may no longer exist. The flag is then
    // cleared without touching the events.
    GameMgr* mgr = GameMgr::existingInstance();
    if (!subscribed_ || mgr == nullptr) {
        subscribed_ = false;
        return;
    }
    subscribed_ = false;
    GameEvents& e = mgr->events();
    e.SelectLevelEvent.Unsubscribe<&BattleController::OnSelectLevel>(this);
    e.AttackMapCompleteEvent.Unsubscribe<&BattleController::OnAttackComplete>(this);
    e.PassLevelEvent.Unsubscribe<&BattleController::OnPasslevel>(this);
}

float BattleController::MaskOffsetFor(float ratio) {
    // A higher ratio lowers the offset: 0.5 gives 0.4 and 1 gives -0.1. Ratios below 0.1 all give
    // 0.8, so an untouched level still shows a strip.
    return 0.9f - std::max(ratio, 0.1f);
}

void BattleController::ApplyMask(float ratio) {
    maskUV.y = MaskOffsetFor(ratio);
    if (maskMap) {
        maskMap->maskEnabled = true;
        maskMap->maskOffset = maskUV;
    }
}

void BattleController::OnSelectLevel(int32_t level) {
    _level = level;
    ShowLevelMap();
    engine::Log::Info(std::to_string(level));
}

void BattleController::ShowLevelMap() {
    ResourceMgr& res = ResourceMgr::instance();
    const std::string number = std::to_string(_level);
    if (maskMap) {
        maskMap->sprite = res.LoadResourceFromAddressables<engine::Sprite>("map" + number);
    }
    if (map) {
        if (auto atlas = res.LoadResourceFromAddressables<engine::SpriteAtlas>("redmap")) {
            map->sprite = atlas->Get("redmap" + number);
        }
    }
    // Later conversions from outline fractions to distances use this size, so it is taken again
    // whenever a new picture is loaded.
    if (maskMap && maskMap->sprite) {
        mapSize = maskMap->sprite->size();
    }
    const int32_t current = CurrentLevel();
    // The current level shows its real progress, earlier ones are fully revealed, and later ones
    // get the minimum strip.
    if (_level == current) {
        ApplyMask(ConqueredRatio(_level));
    } else if (_level < current) {
        ApplyMask(1.0f);
        if (sonFormatSpawn) {
            sonFormatSpawn->ClearAllFormat();
        }
    } else {
        ApplyMask(0.1f);
    }
}

void BattleController::OnClickMap() {
    engine::Log::Info(std::to_string(_level));
    // Levels that are merely being looked at cannot be attacked.
    if (_level != CurrentLevel()) {
        return;
    }
    engine::Log::Info("Attack");
    GameMgr::instance().AttackMap();
}

void BattleController::OnAttackComplete(int64_t damage, bool isCrit, bool isAttackUp) {
    if (_level != CurrentLevel()) {
        return;
    }
    const float now = engine::Time::time();
    // Attacks inside the gap skip the mask update too. Nothing is lost, because the next one shown
    // reads the accumulated damage again.
    if (now - lastAttackTime < kFeedbackGap) {
        return;
    }
    lastAttackTime = now;
    const float r = ConqueredRatio(_level);
    ApplyMask(r);
    // Serves as a height within the picture, so it stays within 0.1 to 1 even when the damage
    // exceeds the needed count.
    const float t = std::clamp(r, 0.1f, 1.0f);
    if (sonFormatSpawn) {
        // The front line's height, from the map's bottom edge, in the spawner's space (which
        // sits at the map's bottom edge).
        sonFormatSpawn->UpdateTarget(t * mapSize.y);
        // The range comes in map widths around the centre: -0.3 to 0.4 on a map 6 units wide
        // becomes -1.8 to 2.4.
        const engine::Vec2 x = GetMapXRange(t);
        sonFormatSpawn->UpdateFirePosition({x.x * mapSize.x, x.y * mapSize.x});
        sonFormatSpawn->SpawnFormat();
    }
    if (map) {
        engine::Transform& mt = map->transform();
        // Ends the running shake before a new one starts, so that two do not move the map at once.
        engine::Tweens::Kill(map->gameObject(), true);
        engine::Tweens::PunchPosition(mt, {0.0f, 0.1f, 0.0f}, 0.1f, 3, 1.0f);
    }
    // The number appears at a point of the front line, so it needs the spawner as well, after its
    // target and range were updated above.
    if (hurtTextSpawn && sonFormatSpawn) {
        hurtTextSpawn->SpawnDamageHurtText(damage, isCrit, isAttackUp,
                                           sonFormatSpawn->GetLineRangePoint());
    }
}

void BattleController::OnPasslevel() {
    ApplyMask(1.0f);
    if (sonFormatSpawn) {
        sonFormatSpawn->ClearAllFormat();
    }
}

engine::Vec2 BattleController::GetMapXRange(float v) const {
    const engine::Sprite* sprite = maskMap ? maskMap->sprite.get() : nullptr;
    if (sprite == nullptr) {
        return {0.0f, 0.0f};
    }
    // Samples eleven columns from the left for the first opaque one, then from the right for the
    // last. If columns 2 to 8 are opaque, the result is (-0.3, 0.3).
    for (int i = 0; i <= 10; ++i) {
        if (sprite->SampleAlpha(static_cast<float>(i) / 10.0f, v) >= kOutlineAlpha) {
            for (int n = 10; n >= 0; --n) {
                if (sprite->SampleAlpha(static_cast<float>(n) / 10.0f, v) >= kOutlineAlpha) {
                    return {static_cast<float>(i) / 10.0f - 0.5f,
                            static_cast<float>(n) / 10.0f - 0.5f};
                }
            }
            return {static_cast<float>(i) / 10.0f - 0.5f, 0.0f};
        }
    }
    return {0.0f, 0.0f};
}

void BattleController::RemapReferences(const engine::CloneMap& m) {
    // The copied handles still name the source's objects; the map swaps them for the clone's own.
    map = m.Remap(map);
    maskMap = m.Remap(maskMap);
    sonFormatSpawn = m.Remap(sonFormatSpawn);
    hurtTextSpawn = m.Remap(hurtTextSpawn);
}
