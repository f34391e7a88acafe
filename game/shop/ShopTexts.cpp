// Price texts of the shop.
#include "game/shop/ShopTexts.h"

#include "game/core/Utils.h"

// Joins an amount formatted by Utils with the currency tag, which both price forms take from one
// function, so full and short prices agree.
std::string_view ShopTexts::CurrencySprite(int32_t payType) {
    return payType == 0 ? "<sprite=1>" : "<sprite=0>";
}

std::string ShopTexts::Price(int64_t price, int32_t payType) {
    return Utils::SetStringCommon(price) + std::string(CurrencySprite(payType));
}

std::string ShopTexts::ShortPrice(int64_t price, int32_t payType) {
    return Utils::SetStringToShort(price) + std::string(CurrencySprite(payType));
}
