// The desktop presenter: where the stand-ins ask the player. A full-screen ad, a store sheet and a
// share sheet each end with a decision (watched to the end or closed early, confirm or cancel).
// The stand-ins hold their rules; a presenter only shows and decides, so the drawn overlay and the
// headless policy used by tests and scripts are interchangeable.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct AdShowing {
    bool rewarded = false;
    std::string placementId;
    float countdownSeconds = 0.0f; // how long the ad runs before its close button ends it
};

enum class AdOutcome { WatchedToEnd, ClosedEarly };

struct StoreSheet {
    std::string productId;
    std::string name;
    std::string formatPrice;
};

struct ShareSheet {
    std::string title;
    std::string url;
    std::string fileName;       // empty when no picture is attached
    std::vector<uint8_t> image; // the picture's file bytes
};

class DesktopPresenter {
public:
    virtual ~DesktopPresenter() = default;
    // Each is called on the thread that asked the library to show (the game's main thread) and
    // must call `done` exactly once, from any thread, whenever the player has decided.
    virtual void ShowAd(const AdShowing& ad, std::function<void(AdOutcome)> done) = 0;
    virtual void ShowStoreSheet(const StoreSheet& sheet,
                                std::function<void(bool confirmed)> done) = 0;
    virtual void ShowShareSheet(const ShareSheet& sheet, std::function<void(bool shared)> done) = 0;
};

// Decides at once by policy: queued decisions first (one per showing, in order), then the default.
// Keeps what it was shown, for tests. Thread-safe.
class HeadlessPresenter final : public DesktopPresenter {
public:
    void ShowAd(const AdShowing& ad, std::function<void(AdOutcome)> done) override;
    void ShowStoreSheet(const StoreSheet& sheet, std::function<void(bool confirmed)> done) override;
    void ShowShareSheet(const ShareSheet& sheet, std::function<void(bool shared)> done) override;

    void SetDefaultAdOutcome(AdOutcome outcome);
    void SetDefaultStoreConfirm(bool confirm);
    void SetDefaultShareConfirm(bool confirm);
    void QueueAdOutcome(AdOutcome outcome);
    void QueueStoreConfirm(bool confirm);
    void QueueShareConfirm(bool confirm);

    std::vector<AdShowing> AdsShown() const;
    std::vector<StoreSheet> StoreSheetsShown() const;
    std::vector<ShareSheet> ShareSheetsShown() const;

private:
    mutable std::mutex mutex_;
    AdOutcome defaultAd_ = AdOutcome::WatchedToEnd;
    bool defaultStore_ = true;
    bool defaultShare_ = true;
    std::deque<AdOutcome> ads_;
    std::deque<bool> store_;
    std::deque<bool> share_;
    std::vector<AdShowing> adsShown_;
    std::vector<StoreSheet> storeShown_;
    std::vector<ShareSheet> shareShown_;
};

} // namespace engine
