// The SDK facade.
#include "game/platform/SdkManager.h"

#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/WallClock.h"
#include "engine/bridge/PlatformClasses.h"
#include "game/platform/AdSdk.h"
#include "game/platform/IAP.h"

namespace {

// Forwards ads, purchases, sharing and events to the platform. The instance sits in a
// function-local static pointer: instance() fills it on first use, and after Reset the next call
// builds a new, uninitialised one. Initialization creates the two bridges; before it runs, ads and
// purchases do nothing and product lookups give null. A share spans two moments: Share records
// when the sheet was opened, and the result callback later reads that time from whichever instance
// is then current.
std::unique_ptr<SdkManager>& Instance() {
    static std::unique_ptr<SdkManager> instance;
    return instance;
}

} // namespace

SdkManager& SdkManager::instance() {
    auto& p = Instance();
    if (!p) {
        p = std::make_unique<SdkManager>();
    }
    return *p;
}

SdkManager::~SdkManager() {
    // Uninstalls the reporter only if it is still this object, so destroying a manager leaves any
    // other installed reporter in place.
    if (EventReporter::Installed() == this) {
        EventReporter::Install(nullptr);
    }
}

void SdkManager::Reset() {
    Instance().reset();
}

void SdkManager::Initialization() {
    Initialization(SdkValues::FromSdkConfig());
}

void SdkManager::Initialization(SdkValues values) {
    // Must come first: both bridges below are constructed from values_, not from the parameter,
    // which is empty after the move.
    values_ = std::move(values);
    EventReporter::Install(this);
    iap = std::make_shared<IAP>(engine::platform_class::Iap, values_);
    ad = std::make_shared<AdSdk>(engine::platform_class::AdSdk, values_);
    iap->Initialization();
    ad->Initialization();
    SocialInit([] {
        if (SocialIsInitialized()) {
            SocialActivateApp();
        } else {
            engine::Log::Info("Failed to Initialize the Facebook SDK");
        }
    });
}

void SdkManager::ShowRewardAd(std::function<void()> success) {
    if (!ad) {
        return;
    }
    // The analytics event goes out before the caller's callback, and also when that callback is
    // empty.
    ad->ShowRewardAd([success = std::move(success)] {
        SendAnalyticsEvent("complete_reward_vedio");
        if (success) {
            success();
        }
    });
}

void SdkManager::ShowInterstitialAd() {
    if (ad) {
        ad->ShowInterstitialAd();
    }
}

void SdkManager::Share(std::function<void()> success, std::function<void()> failure) {
    // In debug mode no sheet opens: success runs before Share returns, failure is never called,
    // and shareRequest and lastShareTime stay untouched.
    if (values_.isDebug) {
        if (success) {
            success();
        }
        return;
    }
    // The request object is reused, so it is cleared first; otherwise a share without a picture
    // source would send the previous picture again.
    if (shareRequest) {
        shareRequest->Clear();
    } else {
        shareRequest.emplace();
    }
    const std::string key = "shareImg" + std::to_string(engine::Random::Range(1, 3));
    if (shareImageSource_) {
        shareRequest->AddFile(shareImageSource_(key), "Image.png");
    } else {
        engine::Log::Warning("no share picture source; sharing " + key + " without its picture");
    }
    shareRequest->SetTitle("Share");
    shareRequest->SetUrl(values_.storePageUrl);
    shareRequest->SetCallback(
        [success = std::move(success), failure = std::move(failure)](engine::ShareResult result) {
            // The clock is read when the result is handled (on the main thread), so a moved wall
            // clock in tests is what counts.
            const SdkManager& self = SdkManager::instance();
            const double elapsed =
                static_cast<double>(engine::WallClock::Now().ticks - self.lastShareTime.ticks) /
                static_cast<double>(engine::DateTime::TicksPerSecond);
            // Both conditions must hold. Shared after 5.9 seconds runs failure, while Shared at
            // exactly 6.0 succeeds; any other result runs failure however long it took.
            if (result == engine::ShareResult::Shared && elapsed >= MinShareSeconds) {
                SendAnalyticsEvent("share facebook success");
                if (success) {
                    success();
                }
            } else if (failure) {
                failure();
            }
        });
    shareRequest->Share();
    // The start time from which the callback above measures the elapsed seconds.
    lastShareTime = engine::WallClock::Now();
}

const ProductData* SdkManager::GetProductById(const std::string& id) const {
    return iap ? iap->GetProductById(id) : nullptr;
}

void SdkManager::BuyProduct(const std::string& id) {
    if (iap) {
        iap->BuyProducts(id);
    }
}

void SdkManager::ReportEvent(std::string_view name, const EventParams& params) {
    SendAnalyticsEvent(std::string(name), params);
}

void SdkManager::JumpMoreGame() {
    OpenUrl(values_.developerPageUrl);
}

void SdkManager::OpenPrivacyPolicy() {
    const std::string& url = values_.privacyPolicyUrl;
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        engine::Log::Error("SdkManager: the privacy policy address is not a web address");
        return;
    }
    OpenUrl(url);
}
