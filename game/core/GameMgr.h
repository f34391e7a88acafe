// The game manager: the one object that owns the player's state at run time. This part holds the
// adopted records and their migration to the current archive version; the economy, events and
// the other operations build on it.
#pragma once

#include "game/core/GameData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class GameMgr {
public:
    // The archive version SetGameData brings every graph up to.
    static constexpr int32_t ArchiveVersion = 3;
    static constexpr int32_t RoleCount = 11;

    // What the migration reads from the game configuration: the sons of a first start
    // (GlobalConfig.initSonCount) and a role's unlock level (Role.unlockLevelId under the role id
    // in decimal, "101" to "111"; nullopt when the configuration has no such role).
    struct MigrationConfig {
        int64_t initSonCount = 0;
        std::function<std::optional<int32_t>(const std::string& roleKey)> roleUnlockLevelId;
    };

    static GameMgr& instance();
    // Drops the instance; the next instance() starts with no records. For tests.
    static void ResetForTests();

    // The adopted records; null before SetGameData. The graph (owned by ArchiveMgr) outlives them.
    PlayerVo* playerVo() const { return _playerVo; }
    LevelVo* levelVo() const { return _levelVo; }
    AudioData* audioData() const { return _audioData; }

    void SetMigrationConfig(MigrationConfig config) { migration_ = std::move(config); }

    // Adopts the graph's records and migrates them to the current archive version, in place.
    void SetGameData(GameData& gameData);

    // Living bosses (recentBoss entries whose time <= 0), counted by SetGameData.
    int liveBossCount = 0;

private:
    GameMgr() = default;

    void CreateRoles(PlayerVo& p);
    void MigrateVersion0(PlayerVo& p, const LevelVo& level);
    void MigrateToVersion3(PlayerVo& p);

    PlayerVo* _playerVo = nullptr;
    LevelVo* _levelVo = nullptr;
    AudioData* _audioData = nullptr;
    MigrationConfig migration_;
};
