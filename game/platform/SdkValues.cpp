// Reading the bridges' values from the SDK configuration document.
#include "game/platform/SdkValues.h"

#include "game/core/SdkConfig.h"

// Copies the static SdkConfig fields into a separate struct, so the configuration must be loaded
// before the call, and later changes to it do not reach the copy.
SdkValues SdkValues::FromSdkConfig() {
    SdkValues v;
    v.channel = SdkConfig::channel;
    v.subChannel = SdkConfig::subChannel;
    v.adPlatform = SdkConfig::adPlatform;
    v.appId = SdkConfig::appId;
    v.appKey = SdkConfig::appKey;
    v.rewardPlacementId = SdkConfig::rewardPlacementId;
    v.interstitialPlacementId = SdkConfig::interstitialPlacementId;
    v.IAPProductIds = SdkConfig::IAPProductIds;
    v.isDebug = SdkConfig::isDebug;
    // An empty setting keeps the struct's default link.
    if (!SdkConfig::privacyPolicyUrl.empty()) {
        v.privacyPolicyUrl = SdkConfig::privacyPolicyUrl;
    }
    return v;
}
