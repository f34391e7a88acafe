// The game's single facade over the platform services: rewarded and interstitial ads, purchases,
// the share sheet, the social SDK and analytics events. Main thread only.
#pragma once

#include "engine/base/DateTime.h"
#include "game/core/EventReporter.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/ProductData.h"
#include "game/platform/SdkValues.h"
#include "game/platform/ShareRequest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AdSdk;
class IAP;

// Installs itself as the game's EventReporter when initialised, so game rules' events reach the
// attribution client.
class SdkManager final : public EventReporter {
public:
    // A share counts only when the sheet reports it done at least this long after it opened.
    static constexpr double MinShareSeconds = 6.0;

    // Supplies the file bytes of a share picture by texture key ("shareImg1", "shareImg2").
    using ShareImageSource = std::function<std::vector<uint8_t>(const std::string& key)>;

    ~SdkManager() override;

    static SdkManager& instance();
    // Drops the instance and its bridges (tests); the next instance() makes a fresh one.
    static void Reset();

    // Creates and initialises both bridges and the social SDK with the loaded SDK configuration
    // (boot), or with the values given (tests, tools).
    void Initialization();
    void Initialization(SdkValues values);

    void ShowRewardAd(std::function<void()> success);
    void ShowInterstitialAd();
    void Share(std::function<void()> success, std::function<void()> failure);
    const ProductData* GetProductById(const std::string& id) const;
    void BuyProduct(const std::string& id);
    void ReportEvent(std::string_view name, const EventParams& params = {}) override;
    void JumpMoreGame();
    // Opens the privacy policy in the system browser; an address that is not http(s) is
    // refused (logged), so a configuration cannot make the browser run anything else.
    void OpenPrivacyPolicy();

    void SetShareImageSource(ShareImageSource source) { shareImageSource_ = std::move(source); }

    std::shared_ptr<AdSdk> ad;
    std::shared_ptr<IAP> iap;
    std::optional<ShareRequest> shareRequest;
    engine::DateTime lastShareTime;

private:
    SdkValues values_;
    ShareImageSource shareImageSource_;
};
