// The purchase dispatch.
#include "game/platform/PurchaseDispatch.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "game/platform/IAP.h"

#include <charconv>

namespace {

// The id's digits with every run of other characters removed, as a number; false when there are
// none or they do not fit.
bool DigitsOf(const std::string& id, int& number) {
    std::string digits;
    for (const char c : id) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    return !digits.empty() && ec == std::errc() && end == digits.data() + digits.size() &&
           number <= 1'000'000;
}

} // namespace

PurchaseDispatch::~PurchaseDispatch() {
    Disconnect();
}

void PurchaseDispatch::Connect(const std::shared_ptr<IAP>& iap) {
    Disconnect();
    if (!iap) {
        return;
    }
    iap_ = iap;
    token_ =
        iap->BuyProductSuccessfulEvent.Add([this](const std::string& id) { OnBuySuccessful(id); });
}

void PurchaseDispatch::Disconnect() {
    if (auto iap = iap_.lock()) {
        iap->BuyProductSuccessfulEvent.Remove(token_);
    }
    iap_.reset();
}

void PurchaseDispatch::OnBuySuccessful(const std::string& id) {
    pending_.push_back(Pending{id, engine::Time::frameCount()});
}

void PurchaseDispatch::Update() {
    if (pending_.empty()) {
        return;
    }
    const int64_t frame = engine::Time::frameCount();
    for (Pending& p : pending_) {
        (p.frame < frame ? due_ : kept_).push_back(std::move(p));
    }
    pending_.swap(kept_);
    kept_.clear();
    for (const Pending& p : due_) { // a grant that reports another purchase: it waits its frame
        Dispatch(p.id);
    }
    due_.clear();
}

void PurchaseDispatch::Dispatch(const std::string& id) {
    const std::string prefix = id.substr(0, 4);
    if (prefix == "coin") {
        // Granted here, not by the coin shop's button, so that a purchase reported while the
        // coin shop was never opened still pays.
        grants_.BuyCoin(id);
        return;
    }
    if (prefix != "role" && prefix != "doub") {
        grants_.BuyGift(id);
        return;
    }
    int number = 0;
    if (!DigitsOf(id, number)) {
        engine::Log::Error("purchase " + id + " names no role");
        return;
    }
    const int roleId = number + 100;
    if (prefix == "doub") {
        grants_.UnlockDoubleModel(roleId, 3);
        return;
    }
    grants_.AddTeaseValue(roleId, 1);
    grants_.RefreshFigure(roleId);
    const int index = roleId % 100 - 1;
    if (grants_.GetRedDotId() < index) {
        grants_.SetRedDotId(index);
    }
}
