// The line of a coin offer.
#include "game/shop/views/ItemCoin.h"

#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/CoinConfig.h"
#include "game/core/ConfigText.h"
#include "game/core/PayType.h"

#include <array>
#include <string>

// Turns a coin offer record into one localized line, picking the text by payment type and filling
// its numbered places from the arguments in order.
void ItemCoin::SetData(const CoinConfig& record) {
    if (!contentText) {
        return;
    }
    if (record.payType == static_cast<int32_t>(PayType::Money)) {
        // The order matters: {0} is the count and {1} the price, so 500 coins at 2.5 put "500"
        // into {0}.
        const std::array<std::string, 2> args = {std::to_string(record.count),
                                                 ConfigText::FloatText(record.price)};
        contentText->SetText(
            ConfigText::Format(engine::Localization::Translate("花钱买金币"), args));
    } else {
        // Any pay type other than Money lands here.
        const std::array<std::string, 1> args = {std::to_string(record.count)};
        contentText->SetText(
            ConfigText::Format(engine::Localization::Translate("看广告买金币"), args));
    }
}

void ItemCoin::RemapReferences(const engine::CloneMap& map) {
    contentText = map.Remap(contentText);
}
