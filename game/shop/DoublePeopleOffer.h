// The doubled-sons offer as its window shows it: as many sons as the player has, capped for the
// coin sale, with the price of their tier, and an ad alternative while the count is small.
#pragma once

#include <cstdint>
#include <optional>

struct DoublePeopleOffer {
    int64_t rewardCount = 0; // sons sold for coins (capped at rewardPeopleLimitCount)
    bool showAd = false;     // the ad offer shows (the count is below rewardPeopleHideAdBtnCount)
    int64_t adCount = 0;     // sons the ad grants: the whole count, not capped
    int32_t price = 0;       // coins for rewardCount

    static DoublePeopleOffer Make(int64_t sonsCount);
    // The coin price of `count` sons: the first tier whose threshold is at least the count, else
    // the last tier; nothing when the tiers are not configured.
    static std::optional<int32_t> TierPrice(int64_t count);
};
