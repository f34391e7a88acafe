// The ad bridge. Every library callback arrives through a proxy on the main thread; handlers hold
// the bridge weakly, so a callback that arrives after the bridge is gone does nothing.
#include "game/platform/AdSdk.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/bridge/JavaClass.h"
#include "game/platform/AdCallback.h"
#include "game/platform/AdShowAdListener.h"
#include "game/platform/PlatformActivity.h"
#include "game/platform/PlatformServices.h"

namespace {

void LogAdError(int error, const std::string& message) {
    engine::Log::Warning(std::to_string(error) + ":" + message);
}

} // namespace

// Only stores the settings; jo stays empty until Initialization. The object must already be owned
// by a shared_ptr when Initialization or a load runs, since weak_from_this otherwise gives an
// empty pointer and the callbacks could not reach the bridge.
AdSdk::AdSdk(std::string className_, SdkValues values)
    : className(std::move(className_)), values_(std::move(values)) {}

// Every call on the library object goes through here, so an empty jo gives a log line and a
// default value instead of a call through nothing.
engine::JavaValue AdSdk::CallLibrary(const char* method, const engine::JavaArgs& args) {
    if (!jo) {
        engine::Log::Error(std::string("ad library missing; ") + method + " skipped");
        return {};
    }
    return jo->Call(method, args);
}

void AdSdk::Initialization() {
    // Must come first: the CallLibrary calls below are skipped while jo is empty.
    jo = engine::JavaClass(className).CallStatic("getInstance").AsObject();
    activity = CurrentActivity();

    auto callback = std::make_shared<AdCallback>();
    callback->OnFailCallback = LogAdError;
    // Capturing a shared_ptr instead would let the callback keep the bridge alive for as long as
    // the callback itself is held.
    std::weak_ptr<AdSdk> weak = weak_from_this();
    callback->OnSuccessfulCallback = [weak] {
        if (auto self = weak.lock()) {
            self->OnInited();
        }
    };
    // For CSJ the ids and both placements are handed over before Init; other platforms go straight
    // to Init.
    if (values_.adPlatform == "CSJ") {
        CallLibrary("SetCsjInfo", {values_.appId, values_.appKey,
                                   SdkValues::PlacementOf(values_.rewardPlacementId, "CSJ"),
                                   SdkValues::PlacementOf(values_.interstitialPlacementId, "CSJ")});
    }
    CallLibrary("Init", {values_.adPlatform, activity, engine::JavaObjectRef(callback)});
}

// Runs when Init reports success, so the first ads are requested before anyone asks to show one.
// After a failed Init nothing is loaded here; a later show request starts the load.
void AdSdk::OnInited() {
    LoadRewardAd();
    LoadInterstitialAd();
}

// Moves the reward state from None or Loaded to Loading, and the callback then sets Loaded or
// None. Loading is set before the library call so that it cannot overwrite a result delivered
// during that call.
void AdSdk::LoadRewardAd() {
    rewardAdState = LoadState::Loading;
    auto callback = std::make_shared<AdCallback>();
    std::weak_ptr<AdSdk> weak = weak_from_this();
    callback->OnFailCallback = [weak](int error, const std::string& message) {
        LogAdError(error, message);
        if (auto self = weak.lock()) {
            // No retry happens here. Going back to None lets the next accepted show request start
            // a new load.
            self->rewardAdState = LoadState::None;
        }
    };
    callback->OnSuccessfulCallback = [weak] {
        if (auto self = weak.lock()) {
            self->rewardAdState = LoadState::Loaded;
        }
    };
    CallLibrary("LoadRewardAd",
                {SdkValues::PlacementOf(values_.rewardPlacementId, values_.adPlatform),
                 engine::JavaObjectRef(callback)});
}

// Follows the same steps as LoadRewardAd but on its own state, so one kind of ad can be loading
// while the other is ready.
void AdSdk::LoadInterstitialAd() {
    interstitialAdState = LoadState::Loading;
    auto callback = std::make_shared<AdCallback>();
    std::weak_ptr<AdSdk> weak = weak_from_this();
    callback->OnFailCallback = [weak](int error, const std::string& message) {
        LogAdError(error, message);
        if (auto self = weak.lock()) {
            self->interstitialAdState = LoadState::None;
        }
    };
    callback->OnSuccessfulCallback = [weak] {
        if (auto self = weak.lock()) {
            self->interstitialAdState = LoadState::Loaded;
        }
    };
    CallLibrary("LoadInterstitialAd",
                {SdkValues::PlacementOf(values_.interstitialPlacementId, values_.adPlatform),
                 engine::JavaObjectRef(callback)});
}

// Both kinds of ad share this gate. After a request accepted at 10.0 s, one at 12.5 s is refused
// and one at 13.0 s passes. A refused request leaves lastShowTime alone, so repeated taps do not
// extend the wait.
bool AdSdk::AcceptShowRequest() {
    const float now = engine::Time::time();
    if (now - lastShowTime < MinShowGap) {
        return false;
    }
    lastShowTime = now;
    return true;
}

// An accepted request shows an ad only in the Loaded state. While Loading it is dropped, and in
// None it only starts a load; in both cases success is neither run nor kept for later.
void AdSdk::ShowRewardAd(std::function<void()> success) {
    if (!AcceptShowRequest()) {
        return;
    }
    // Sent before the debug and state checks, so it counts accepted requests, not ads shown.
    SendAnalyticsEvent("pull_reward_vedio");
    if (values_.isDebug) {
        if (success) {
            success();
        }
        return;
    }
    if (rewardAdState == LoadState::Loading) {
        return;
    }
    if (rewardAdState == LoadState::None) {
        LoadRewardAd();
        return;
    }
    auto listener = std::make_shared<AdShowAdListener>();
    // Shared by the reward and close handlers, which run after this function has returned, so the
    // flag cannot be a local variable.
    auto rewarded = std::make_shared<bool>(false);
    std::weak_ptr<AdSdk> weak = weak_from_this();
    listener->OnRewardedCallback = [rewarded] { *rewarded = true; };
    // The reward is paid on close, not when it is earned, so OnRewarded has to arrive before
    // OnClose. The next load starts before success runs. Success sits outside the weak check and
    // does not depend on the bridge still existing.
    listener->OnCloseCallback = [weak, rewarded, success = std::move(success)] {
        if (auto self = weak.lock()) {
            self->LoadRewardAd();
        }
        if (*rewarded && success) {
            success();
        }
    };
    // A failed show loads a new ad and never runs success.
    listener->OnFailCallback = [weak](int error, const std::string& message) {
        LogAdError(error, message);
        if (auto self = weak.lock()) {
            self->LoadRewardAd();
        }
    };
    CallLibrary("ShowRewardAd", {engine::JavaObjectRef(listener)});
}

// Uses the same gate and state rules as the rewarded show, but has no analytics event, debug
// shortcut or completion callback.
void AdSdk::ShowInterstitialAd() {
    if (!AcceptShowRequest()) {
        return;
    }
    if (interstitialAdState == LoadState::Loading) {
        return;
    }
    if (interstitialAdState == LoadState::None) {
        LoadInterstitialAd();
        return;
    }
    auto listener = std::make_shared<AdShowAdListener>();
    std::weak_ptr<AdSdk> weak = weak_from_this();
    listener->OnCloseCallback = [weak] {
        if (auto self = weak.lock()) {
            self->LoadInterstitialAd();
        }
    };
    listener->OnFailCallback = [weak](int error, const std::string& message) {
        LogAdError(error, message);
        if (auto self = weak.lock()) {
            self->LoadInterstitialAd();
        }
    };
    CallLibrary("ShowInterstitialAd", {engine::JavaObjectRef(listener)});
}
