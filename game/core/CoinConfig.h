// One coin pack; the last entry of the coin table holds the coins of the ad reward instead.
#pragma once

#include <cstdint>
#include <string>

struct CoinConfig {
    int32_t id = 0;
    int32_t payType = 0;     // a PayType: Money for a pack
    int32_t count = 0;       // coins
    std::string productName; // store product
    float price = 0;
};

template <class Visitor>
void Fields(Visitor&& v, CoinConfig& c) {
    v("id", c.id);
    v("payType", c.payType);
    v("count", c.count);
    v("productName", c.productName);
    v("price", c.price);
}
