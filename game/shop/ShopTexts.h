// Price texts of the shop: the amount followed by the inline sprite of its currency,
// "<sprite=1>" for coins (pay type 0) and "<sprite=0>" (sons) for every other pay type.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class ShopTexts {
public:
    static std::string_view CurrencySprite(int32_t payType);
    // Grouped digits: "12,000<sprite=1>" (the purchase confirmation).
    static std::string Price(int64_t price, int32_t payType);
    // The short number form: "1.5M<sprite=0>" (the item entries).
    static std::string ShortPrice(int64_t price, int32_t payType);
};
