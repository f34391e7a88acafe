// The purchase listener: each Java method calls its callback when one is set; OnSuccess is
// overloaded by argument count.
#include "game/platform/IAPCallback.h"

#include "engine/base/Log.h"
#include "engine/bridge/PlatformClasses.h"

namespace {

// Only logs, so a listener call with an unfamiliar name or argument count does not stop the game.
void Unknown(const std::string& iface, const std::string& method, size_t args) {
    engine::Log::Warning(iface + ": unexpected call " + method + " with " + std::to_string(args) +
                         " arguments");
}

} // namespace

IAPCallback::IAPCallback() : JavaProxy(engine::platform_class::IapListener) {}

// Name and argument count together choose the callback: OnSuccess without arguments answers Init,
// with one it carries the product list or a purchased id. A known call whose callback is unset
// ends silently inside its branch, without the warning.
void IAPCallback::Invoke(const std::string& method, const engine::JavaArgs& args) {
    if (method == "OnFail" && args.size() == 1) {
        if (OnFailCallback) {
            OnFailCallback(args[0].AsInt());
        }
    } else if (method == "OnSuccess" && args.empty()) {
        if (OnSuccessfulCallback) {
            OnSuccessfulCallback();
        }
    } else if (method == "OnSuccess" && args.size() == 1) {
        if (OnSuccessfulContentCallback) {
            OnSuccessfulContentCallback(args[0].AsString());
        }
    } else {
        Unknown(ClassName(), method, args.size());
    }
}
