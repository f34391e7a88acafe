// The doubled-sons offer and its tiers.
#include "game/shop/DoublePeopleOffer.h"

#include "game/core/GameConfig.h"

#include <algorithm>

// Builds the doubled-sons offer from the configured limits and tiers. With thresholds 100, 1000
// and 5000, 500 sons fall in the second tier and 9000 in the last. Empty or too short price lists
// give no price.
std::optional<int32_t> DoublePeopleOffer::TierPrice(int64_t count) {
    const GlobalConfig& g = GameConfig::globalConfig;
    const auto& counts = g.rewardPeopleCounts;
    if (counts.empty() || g.rewardPeoplePrice.size() < counts.size()) {
        return std::nullopt;
    }
    size_t tier = counts.size() - 1;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (counts[i] >= count) {
            tier = i;
            break;
        }
    }
    return g.rewardPeoplePrice[tier];
}

DoublePeopleOffer DoublePeopleOffer::Make(int64_t sonsCount) {
    const GlobalConfig& g = GameConfig::globalConfig;
    DoublePeopleOffer o;
    o.showAd = sonsCount < g.rewardPeopleHideAdBtnCount;
    o.adCount = sonsCount;
    o.rewardCount = std::min(sonsCount, g.rewardPeopleLimitCount);
    // The tier is chosen by the capped count, the one being sold; without configured tiers the
    // price shows as 0.
    o.price = TierPrice(o.rewardCount).value_or(0);
    return o;
}
