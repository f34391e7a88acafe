// The state of one shop item.
#pragma once

#include "game/core/ItemStateType.h"

#include <cstdint>

struct ItemVo {
    int32_t id = 0;
    ItemStateType state = ItemStateType::Lock;
};
