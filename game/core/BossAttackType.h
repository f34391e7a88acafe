// How a boss was struck: a tap or a stun-item flash.
#pragma once

#include <cstdint>

enum class BossAttackType : int32_t {
    ClickAtt = 0,
    ElectricAtt = 1,
};
