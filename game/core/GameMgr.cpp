// The game manager object, the adoption of the save graph and its migration from older archive
// versions.
#include "game/core/GameMgr.h"

#include "engine/base/Log.h"
#include "engine/base/WallClock.h"
#include "game/shop/Buffs.h"
#include "game/shop/Skill.h"

#include <algorithm>

namespace {

// The holder is a function-local static, so it is built on the first call and does not depend on
// the initialisation order of other statics. It may be empty, which lets existingInstance look
// without creating.
std::unique_ptr<GameMgr>& Instance() {
    static std::unique_ptr<GameMgr> instance;
    return instance;
}

// A negative value marks the role as locked: MigrateVersion0 unlocks by raising it to 0.
std::unique_ptr<girl> NewRole(int32_t id) {
    auto g = std::make_unique<girl>();
    g->id = id;
    g->value = -1;
    g->value2 = -1;
    g->speedMul = 1.0f;
    return g;
}

} // namespace

GameMgr& GameMgr::instance() {
    auto& instance = Instance();
    if (!instance) {
        // The constructor is private, so make_unique could not call it.
        instance.reset(new GameMgr());
    }
    return *instance;
}

GameMgr* GameMgr::existingInstance() {
    return Instance().get();
}

// References and pointers taken from instance() earlier dangle after this call.
void GameMgr::ResetForTests() {
    Instance().reset();
}

GameMgr::GameMgr() {
    // Room for every skill buff at once, so casting does not grow the list in play.
    _buffs.reserve(8);
    _waitBuyItemIds.reserve(32);
    _canBuyItemIds.reserve(32);
    // The per-second stamp lists hold the attacks and taps of one second; room for a fast tapper.
    secAttTimes.reserve(32);
    secCritTimes.reserve(32);
    TenTapTimes.reserve(64);
}

// Defined here because the header only forward-declares the buff and skill classes, and their
// unique_ptrs need the complete types to delete them.
GameMgr::~GameMgr() = default;

// The manager keeps raw pointers into the graph, so missing records are replaced before the
// pointers are taken. The role list must exist before the migrations, which dereference it
// unchecked.
void GameMgr::SetGameData(GameData& gameData) {
    // A graph from a damaged archive may lack a record; the game cannot run without them.
    if (!gameData.playerVo) {
        engine::Log::Warning("gamesave has no playerVo; a new one is used");
        gameData.playerVo = std::make_unique<PlayerVo>();
    }
    if (!gameData.levelVo) {
        engine::Log::Warning("gamesave has no levelVo; a new one is used");
        gameData.levelVo = std::make_unique<LevelVo>();
    }
    if (!gameData.audioData) {
        engine::Log::Warning("gamesave has no audioData; a new one is used");
        gameData.audioData = std::make_unique<AudioData>();
    }
    _playerVo = gameData.playerVo.get();
    _levelVo = gameData.levelVo.get();
    _audioData = gameData.audioData.get();
    PlayerVo& p = *_playerVo;

    if (!p.girls) {
        CreateRoles(p);
    }
    // An absent product list marks a first start. Creating it empty ends that state, so a later
    // load of the saved graph does not reset the sons. SetMigrationConfig must have run before
    // this, or the player starts with 0 sons.
    if (!p.alreadyOwnerProducts) {
        p.firstLoginTime = engine::WallClock::UtcNow();
        p.sonsCount = migration_.initSonCount;
        p.alreadyOwnerProducts.emplace();
    }
    if (p.version == 0) {
        MigrateVersion0(p, *_levelVo);
    }
    // Also reached by a version 0 graph, which the step above has just raised to 2.
    if (p.version <= 2) {
        MigrateToVersion3(p);
    }
    // Recounted from zero on each adoption, since the count is not saved; null entries are
    // skipped.
    liveBossCount = 0;
    if (p.recentBoss) {
        liveBossCount = static_cast<int>(
            std::count_if(p.recentBoss->begin(), p.recentBoss->end(),
                          [](const std::unique_ptr<Boss>& b) { return b && b->IsLiving(); }));
    }
}

void GameMgr::CreateRoles(PlayerVo& p) {
    p.girls.emplace();
    p.girls->reserve(RoleCount);
    for (int32_t id = 1; id <= RoleCount; ++id) {
        p.girls->push_back(NewRole(id));
    }
}

void GameMgr::MigrateVersion0(PlayerVo& p, const LevelVo& level) {
    auto& girls = *p.girls;
    // Only a list of exactly ten roles gains the eleventh; the loop below stops at ten, so it
    // stays locked.
    if (girls.size() == 10) {
        girls.push_back(NewRole(11));
    }
    // Roles unlocked by a passed, rewarded level count as unlocked; the first four start locked.
    const size_t count = std::min<size_t>(10, girls.size());
    for (size_t i = 0; i < count; ++i) {
        girl* g = girls[i].get();
        if (!g) {
            continue;
        }
        // Records number roles from 1 while the configuration starts at 101, so id 3 looks up
        // "103".
        const std::string key = std::to_string(g->id + 100);
        const std::optional<int32_t> unlock =
            migration_.roleUnlockLevelId ? migration_.roleUnlockLevelId(key) : std::nullopt;
        if (!unlock) {
            engine::Log::Warning("no role configuration " + key + "; its unlock is not migrated");
        } else if (g->value < 0 && *unlock < level.currentLevel && *unlock >= 1 &&
                   level.levelDatas && static_cast<size_t>(*unlock) <= level.levelDatas->size() &&
                   (*level.levelDatas)[static_cast<size_t>(*unlock) - 1].isRewarded) {
            // Reached only after the range checks have made the index valid. With unlock level 7
            // and current level 9, levelDatas[6] must be rewarded for the role to open.
            g->value = 0;
        }
        // Goes by list position, not id, and also undoes a 0 set just above; values over 0 are
        // kept.
        if (i <= 3 && g->value == 0) {
            g->value = -1;
        }
    }
    if (p.itemVoDict) {
        for (auto& [id, item] : *p.itemVoDict) {
            if (item && item->state == ItemStateType::Tip) {
                item->state = ItemStateType::UnLock;
            }
        }
    }
    if (level.currentLevel <= 2 && p.finishGuideIds) {
        auto& ids = *p.finishGuideIds;
        if (auto it = std::find(ids.begin(), ids.end(), 4); it != ids.end()) {
            ids.erase(it);
        }
    }
    // Set to 2 rather than ArchiveVersion, so that SetGameData still runs the next migration.
    p.version = 2;
}

// Must follow MigrateVersion0, whose changes to value decide what is derived here.
void GameMgr::MigrateToVersion3(PlayerVo& p) {
    const auto& girls = *p.girls;
    const size_t count = std::min<size_t>(RoleCount, girls.size());
    for (size_t i = 0; i < count; ++i) {
        girl* g = girls[i].get();
        if (!g) {
            continue;
        }
        g->value2 = -1;
        if (g->value >= 20) {
            g->isSex = true;
        }
        if (g->value >= 0) {
            // Each unlocked role overwrites the last, so the highest index wins: values 5, -1, 0
            // leave redDotId at 2. With no unlocked role it keeps its old value.
            p.redDotId = static_cast<int32_t>(i);
            engine::Log::Info("红点id" + std::to_string(i));
        }
    }
    p.version = ArchiveVersion;
}
