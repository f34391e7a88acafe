// The values of the SDK configuration that the platform bridges read. The bridges take them as a
// plain struct (FromSdkConfig reads the loaded document) so tests can hand them any values.
#pragma once

#include <map>
#include <string>
#include <vector>

struct SdkValues {
    using Placements = std::map<std::string, std::string, std::less<>>;

    std::string channel;    // "China" switches purchases off
    std::string subChannel; // the store; purchases work for "Google" and "Huawei"
    std::string adPlatform; // the ad network: "Admob", "Huawei" or "CSJ"
    std::string appId;      // sent to the ad library only for "CSJ"
    std::string appKey;
    // Placement ids by ad-network name; the entry for adPlatform is used.
    Placements rewardPlacementId;
    Placements interstitialPlacementId;
    std::vector<std::string> IAPProductIds;
    bool isDebug = false;

    // Deployment settings: the application's store page (shared with pictures) and the maker's
    // developer page (more games).
    std::string storePageUrl = "https://play.google.com/store/apps/details?id=com.brenvo.sonsidle";
    std::string developerPageUrl = "https://play.google.com/store/apps/developer?id=Brenvo";
    // The privacy policy shown by the settings (the SDK configuration's "privacyPolicyUrl"
    // replaces it).
    std::string privacyPolicyUrl = "https://www.brenvo.com/sonsidle/privacy.html";

    // The values of the loaded SDK configuration document (SdkConfig), with the default links.
    static SdkValues FromSdkConfig();

    // The placement id of `network`; empty when it has none.
    static std::string PlacementOf(const Placements& placements, const std::string& network) {
        auto it = placements.find(network);
        return it != placements.end() ? it->second : std::string();
    }
};
