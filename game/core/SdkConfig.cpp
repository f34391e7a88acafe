/*
 * Loads the SDK configuration document into the class's static members and answers lookups on
 * them. LoadConfig gets the text from a source, then LoadFromText parses it and reads it into a
 * local Values. Install moves that into the statics only once both steps have succeeded, so a
 * failed load leaves the earlier settings in place.
 */
#include "game/core/SdkConfig.h"

#include "game/core/ConfigJson.h"

#include <algorithm>

namespace {

// Staging copy of SdkConfig's statics. A new setting needs a member here, a line in Fields and a
// line in Install, or it is never carried over.
struct Values {
    std::string channel;
    std::string subChannel;
    std::string adPlatform;
    std::string appId;
    std::string appKey;
    // Held as JSON values: a member that is not a string is no placement, not a broken document.
    config_json::Placements rewardPlacementId;
    config_json::Placements interstitialPlacementId;
    std::vector<std::string> IAPProductIds;
    bool isDebug = false;
    std::vector<std::string> shieldVersions;
    std::string privacyPolicyUrl;
};

template <class Visitor>
void Fields(Visitor&& v, Values& c) {
    v("channel", c.channel);
    v("subChannel", c.subChannel);
    v("adPlatform", c.adPlatform);
    v("appId", c.appId);
    v("appKey", c.appKey);
    v("rewardPlacementId", c.rewardPlacementId);
    v("interstitialPlacementId", c.interstitialPlacementId);
    v("IAPProductIds", c.IAPProductIds);
    v("isDebug", c.isDebug);
    v("shieldVersions", c.shieldVersions);
    v("privacyPolicyUrl", c.privacyPolicyUrl);
}

void Install(Values&& v) {
    SdkConfig::channel = std::move(v.channel);
    SdkConfig::subChannel = std::move(v.subChannel);
    SdkConfig::adPlatform = std::move(v.adPlatform);
    SdkConfig::appId = std::move(v.appId);
    SdkConfig::appKey = std::move(v.appKey);
    SdkConfig::rewardPlacementId = std::move(v.rewardPlacementId.ids);
    SdkConfig::interstitialPlacementId = std::move(v.interstitialPlacementId.ids);
    SdkConfig::IAPProductIds = std::move(v.IAPProductIds);
    SdkConfig::isDebug = v.isDebug;
    SdkConfig::shieldVersions = std::move(v.shieldVersions);
    SdkConfig::privacyPolicyUrl = std::move(v.privacyPolicyUrl);
}

// Uses adPlatform as it is at the time of the call. The result is a copy, so a later load does not
// invalidate it.
std::string Placement(const std::map<std::string, std::string, std::less<>>& ids) {
    auto it = ids.find(SdkConfig::adPlatform);
    return it == ids.end() ? std::string() : it->second;
}

} // namespace

ConfigLoadResult SdkConfig::LoadConfig() {
    return LoadConfig(DefaultConfigSource());
}

ConfigLoadResult SdkConfig::LoadConfig(const ConfigTextSource& source) {
    // Calling an empty std::function throws, so an empty source is treated like a missing
    // document.
    std::optional<std::string> text = source ? source(kAssetKey) : std::nullopt;
    if (!text) {
        return ConfigLoadResult::Failure(std::string(kAssetKey) + ": the document is missing");
    }
    return LoadFromText(*text);
}

ConfigLoadResult SdkConfig::LoadFromText(std::string_view text) {
    nlohmann::json document;
    std::string error;
    if (!config_json::ParseDocument(kAssetKey, text, document, error)) {
        return ConfigLoadResult::Failure(std::move(error));
    }
    Values values;
    config_json::Reader reader;
    reader.Read(document, values);
    if (reader.Failed()) {
        return ConfigLoadResult::Failure(std::string(kAssetKey) + ": " + reader.Error());
    }
    Install(std::move(values));
    return ConfigLoadResult::Success();
}

// Installs a default Values: empty texts and lists, with isDebug false.
void SdkConfig::Clear() {
    Install(Values{});
}

std::string SdkConfig::RewardPlacement() {
    return Placement(rewardPlacementId);
}

std::string SdkConfig::InterstitialPlacement() {
    return Placement(interstitialPlacementId);
}

// Compares whole strings exactly: a listed "1.2" does not match "1.2.0".
bool SdkConfig::IsShieldVersion(std::string_view version) {
    return std::find(shieldVersions.begin(), shieldVersions.end(), version) != shieldVersions.end();
}
