// The values of the SDK configuration that the platform bridges read, handed to
// SdkManager::Initialization by the boot sequence. Kept as a plain struct at this seam so the
// bridges do not depend on how the configuration document is loaded.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

struct SdkValues {
    std::string channel;    // "China" switches purchases off
    std::string subChannel; // the store; purchases work for "Google" and "Huawei"
    std::string adPlatform; // the ad network: "Admob", "Huawei" or "CSJ"
    std::string appId;      // sent to the ad library only for "CSJ"
    std::string appKey;
    // Objects from ad-network name to placement id; read with adPlatform as the member name.
    nlohmann::json rewardPlacementId = nlohmann::json::object();
    nlohmann::json interstitialPlacementId = nlohmann::json::object();
    std::vector<std::string> IAPProductIds;
    bool isDebug = false;

    // Deployment settings: the application's store page (shared with pictures) and the maker's
    // developer page (more games).
    std::string storePageUrl = "https://play.google.com/store/apps/details?id=com.brenvo.sonsidle";
    std::string developerPageUrl = "https://play.google.com/store/apps/developer?id=Brenvo";

    // The placement id of `network` in one of the placement objects; empty when it has none.
    static std::string PlacementOf(const nlohmann::json& placements, const std::string& network) {
        auto it = placements.is_object() ? placements.find(network) : placements.end();
        return it != placements.end() && it->is_string() ? it->get<std::string>() : std::string();
    }
};
