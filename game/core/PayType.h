// The currency or means by which a price is paid.
#pragma once

#include <cstdint>

enum class PayType : int32_t {
    Coin = 0,
    Son = 1,
    Money = 2,
    AD = 3,
    Share = 4,
};
