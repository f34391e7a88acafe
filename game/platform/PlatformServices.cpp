// Bridged calls of the analytics client, the social SDK and the browser.
#include "game/platform/PlatformServices.h"

#include "engine/bridge/JavaClass.h"
#include "engine/bridge/PlatformClasses.h"

#include <vector>

namespace {

// Turns the SDK's Java callback into a plain function call; it owns the function for as long as
// the listener lives.
class SocialInitListener final : public engine::JavaProxy {
public:
    explicit SocialInitListener(std::function<void()> done)
        : JavaProxy(engine::platform_class::SocialInitListener), done_(std::move(done)) {}

protected:
    // Other method names are ignored without a log entry. An empty function is allowed and makes
    // the completion call do nothing.
    void Invoke(const std::string& method, const engine::JavaArgs&) override {
        if (method == "OnInitComplete" && done_) {
            done_();
        }
    }

private:
    std::function<void()> done_;
};

} // namespace

// The map is passed to Java as two parallel lists, where keys[i] belongs to values[i], so both
// must be filled in the same loop. Empty params still send two empty lists.
void SendAnalyticsEvent(const std::string& name, const EventParams& params) {
    std::vector<std::string> keys;
    std::vector<std::string> values;
    keys.reserve(params.size());
    values.reserve(params.size());
    for (const auto& [key, value] : params) {
        keys.push_back(key);
        values.push_back(value);
    }
    engine::JavaClass(engine::platform_class::Analytics)
        .CallStatic("TrackEvent", {name, std::move(keys), std::move(values)});
}

// No reference to the listener is kept here; after the call it lives only through the reference
// handed to the bridge.
void SocialInit(std::function<void()> onInitComplete) {
    auto listener = std::make_shared<SocialInitListener>(std::move(onInitComplete));
    engine::JavaClass(engine::platform_class::Social)
        .CallStatic("Init", {engine::JavaObjectRef(listener)});
}

bool SocialIsInitialized() {
    return engine::JavaClass(engine::platform_class::Social).CallStatic("IsInitialized").AsBool();
}

void SocialActivateApp() {
    engine::JavaClass(engine::platform_class::Social).CallStatic("ActivateApp");
}

// The amount is in whole currency units, not millionths: OnPurchaseSuccessful divides microPrice
// before it calls this.
void SocialLogPurchase(float amount, const std::string& currency) {
    engine::JavaClass(engine::platform_class::Social).CallStatic("LogPurchase", {amount, currency});
}

void OpenUrl(const std::string& url) {
    engine::JavaClass(engine::platform_class::Browser).CallStatic("OpenUrl", {url});
}
