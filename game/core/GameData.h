// The root of the save graph: everything the archive holds.
#pragma once

#include "game/core/AudioData.h"
#include "game/core/LevelVo.h"
#include "game/core/OrderedDict.h"
#include "game/core/PlayerVo.h"
#include "game/core/SkillVo.h"

#include <memory>
#include <optional>
#include <string>

using SkillVoDict = OrderedDict<std::string, std::unique_ptr<SkillVo>>;

struct GameData {
    // Kept in the archive; nothing reads or fills it (skills live in PlayerVo::skillList).
    std::optional<SkillVoDict> skillVo = SkillVoDict{};
    std::unique_ptr<PlayerVo> playerVo = std::make_unique<PlayerVo>();
    std::unique_ptr<LevelVo> levelVo = std::make_unique<LevelVo>();
    std::unique_ptr<AudioData> audioData = std::make_unique<AudioData>();

    // A deep copy (the records hold unique_ptrs, so copying must be asked for).
    std::unique_ptr<GameData> Clone() const;
};
