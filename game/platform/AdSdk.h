// The bridge to the ad library: initialisation, loads with their states and reloads, and the
// rewarded and interstitial shows with their shared 3-second gap. Main thread only.
#pragma once

#include "engine/bridge/JavaObject.h"
#include "game/platform/LoadState.h"
#include "game/platform/SdkValues.h"

#include <functional>
#include <memory>
#include <string>

class AdSdk : public std::enable_shared_from_this<AdSdk> {
public:
    // Requests closer together than this (seconds of game time) are ignored, as are requests in
    // the first seconds after start (lastShowTime starts at 0).
    static constexpr float MinShowGap = 3.0f;

    AdSdk(std::string className, SdkValues values);

    void Initialization();
    void LoadRewardAd();
    void LoadInterstitialAd();
    // `success` runs only when the ad was watched to its reward (at once in debug mode).
    void ShowRewardAd(std::function<void()> success);
    void ShowInterstitialAd();

    std::string className;
    engine::JavaObjectRef jo;
    engine::JavaObjectRef activity;
    float lastShowTime = 0.0f;
    LoadState rewardAdState = LoadState::None;
    LoadState interstitialAdState = LoadState::None;

private:
    void OnInited();
    bool AcceptShowRequest();
    engine::JavaValue CallLibrary(const char* method, const engine::JavaArgs& args);

    SdkValues values_;
};
