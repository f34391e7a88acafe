// The headless presenter.
#include "engine/bridge/DesktopPresenter.h"

namespace engine {
namespace {

// Each show call records its request and takes its answer here, then runs the callback before
// returning. Queued answers are used once each, oldest first; the default serves when none is left
// and stays in place. The caller must hold mutex_.
template <class T>
T Take(std::deque<T>& queue, T fallback) {
    if (queue.empty()) {
        return fallback;
    }
    T value = queue.front();
    queue.pop_front();
    return value;
}

} // namespace

void HeadlessPresenter::ShowAd(const AdShowing& ad, std::function<void(AdOutcome)> done) {
    AdOutcome outcome;
    {
        std::lock_guard lock(mutex_);
        adsShown_.push_back(ad);
        outcome = Take(ads_, defaultAd_);
    }
    // Called after the lock is released, because the callback may use this presenter again and
    // locking the mutex twice would deadlock. It must not be empty: std::function would throw.
    done(outcome);
}

void HeadlessPresenter::ShowStoreSheet(const StoreSheet& sheet, std::function<void(bool)> done) {
    bool confirm;
    {
        std::lock_guard lock(mutex_);
        storeShown_.push_back(sheet);
        confirm = Take(store_, defaultStore_);
    }
    done(confirm);
}

void HeadlessPresenter::ShowShareSheet(const ShareSheet& sheet, std::function<void(bool)> done) {
    bool confirm;
    {
        std::lock_guard lock(mutex_);
        shareShown_.push_back(sheet);
        confirm = Take(share_, defaultShare_);
    }
    done(confirm);
}

void HeadlessPresenter::SetDefaultAdOutcome(AdOutcome outcome) {
    std::lock_guard lock(mutex_);
    defaultAd_ = outcome;
}

void HeadlessPresenter::SetDefaultStoreConfirm(bool confirm) {
    std::lock_guard lock(mutex_);
    defaultStore_ = confirm;
}

void HeadlessPresenter::SetDefaultShareConfirm(bool confirm) {
    std::lock_guard lock(mutex_);
    defaultShare_ = confirm;
}

void HeadlessPresenter::QueueAdOutcome(AdOutcome outcome) {
    std::lock_guard lock(mutex_);
    ads_.push_back(outcome);
}

// With a default of false and one true queued, the first sheet is confirmed and the second is not.
void HeadlessPresenter::QueueStoreConfirm(bool confirm) {
    std::lock_guard lock(mutex_);
    store_.push_back(confirm);
}

void HeadlessPresenter::QueueShareConfirm(bool confirm) {
    std::lock_guard lock(mutex_);
    share_.push_back(confirm);
}

// Returns a copy made under the lock, so the caller can read it while other threads show more ads.
std::vector<AdShowing> HeadlessPresenter::AdsShown() const {
    std::lock_guard lock(mutex_);
    return adsShown_;
}

std::vector<StoreSheet> HeadlessPresenter::StoreSheetsShown() const {
    std::lock_guard lock(mutex_);
    return storeShown_;
}

std::vector<ShareSheet> HeadlessPresenter::ShareSheetsShown() const {
    std::lock_guard lock(mutex_);
    return shareShown_;
}

} // namespace engine
