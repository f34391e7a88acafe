// Buying stun charges (flashes) for sons, the rules of the stun-gun dialog without the window:
// the n-th charge held costs 10^n sons, and no more than flashMaxCount can be held.
#pragma once

#include <cstdint>
#include <functional>

class StungunRules {
public:
    enum class BuyResult {
        Bought,
        AtMaximum,     // the dialog opens the tip "MaxFlashCountTip"
        NotEnoughSons, // the dialog blinks its price
    };

    // 10 raised to (flashCount + 1), in single precision, truncated: 10, 100, 1000, ...
    static int64_t FlashPrice(int32_t flashCount);
    // Whether another charge can be held (the dialog's text: price or maximum).
    static bool CanHoldMore();
    // Takes the price and adds one charge; `close` runs once the charge is added.
    static BuyResult Topay(const std::function<void()>& close);
};
