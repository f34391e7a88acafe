// States of a shop item; stored in the archive as the enum's int32 value.
#pragma once

#include <cstdint>

enum class ItemStateType : int32_t {
    Lock = 0,
    Tip = 1,
    UnLock = 2,
    Sell = 3,
};
