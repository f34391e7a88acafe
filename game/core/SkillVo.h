// The stored state of one skill.
#pragma once

#include "engine/base/DateTime.h"

#include <cstdint>
#include <optional>
#include <string>

struct SkillVo {
    std::optional<std::string> id; // the skill number in decimal; absent only in a damaged archive
    int32_t level = -2;
    engine::DateTime lastApplyTime; // of the last cast
};
