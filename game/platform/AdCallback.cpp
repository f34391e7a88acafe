// The ad result listener: each Java method calls its callback when one is set.
#include "game/platform/AdCallback.h"

#include "engine/base/Log.h"
#include "engine/bridge/PlatformClasses.h"

namespace {

// Logs a call that Invoke could not match, with the argument count, because a known method name
// with the wrong count also ends up here.
void Unknown(const std::string& iface, const std::string& method, size_t args) {
    engine::Log::Warning(iface + ": unexpected call " + method + " with " + std::to_string(args) +
                         " arguments");
}

} // namespace

AdCallback::AdCallback() : JavaProxy(engine::platform_class::AdCallback) {}

void AdCallback::Invoke(const std::string& method, const engine::JavaArgs& args) {
    // Name and count are tested together, so args[0] and args[1] exist in this branch. OnFail with
    // one argument falls through to Unknown.
    if (method == "OnFail" && args.size() == 2) {
        if (OnFailCallback) {
            OnFailCallback(args[0].AsInt(), args[1].AsString());
        }
    } else if (method == "OnSuccessful" && args.empty()) {
        // Calling an empty std::function throws, so an unset callback is skipped silently.
        if (OnSuccessfulCallback) {
            OnSuccessfulCallback();
        }
    } else {
        Unknown(ClassName(), method, args.size());
    }
}
