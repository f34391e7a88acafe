// The SDK configuration document ("SdkConfig"): distribution channel, store, ad network, products,
// debug mode and the application versions that run in restricted mode. Read once at boot.
#pragma once

#include "game/core/ConfigSource.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class SdkConfig {
public:
    static inline std::string channel; // "China" or "Oversea"; "China" switches purchases off
    static inline std::string
        subChannel; // store: "Google", "TapOversea", "Tap", "Haoyou" or "Huawei"
    static inline std::string adPlatform; // ad network: "Admob", "Huawei" or "CSJ"
    static inline std::string appId;      // the ad network's ids, sent only for "CSJ"
    static inline std::string appKey;
    // Placement ids per ad network; the entry named by adPlatform is the one used.
    static inline std::map<std::string, std::string, std::less<>> rewardPlacementId;
    static inline std::map<std::string, std::string, std::less<>> interstitialPlacementId;
    static inline std::vector<std::string> IAPProductIds;
    static inline bool isDebug = false;
    static inline std::vector<std::string> shieldVersions;
    // The privacy policy's web address (optional; empty: the build's own address).
    static inline std::string privacyPolicyUrl;

    static constexpr std::string_view kAssetKey = "SdkConfig";

    // Same contract as GameConfig::LoadConfig: values change only when the whole document reads.
    static ConfigLoadResult LoadConfig();
    static ConfigLoadResult LoadConfig(const ConfigTextSource& source);
    static ConfigLoadResult LoadFromText(std::string_view text);
    static void Clear();

    // The placement ids for the current adPlatform; empty when the document has none for it.
    static std::string RewardPlacement();
    static std::string InterstitialPlacement();
    // Whether `version` is listed in shieldVersions (restricted mode).
    static bool IsShieldVersion(std::string_view version);
};
