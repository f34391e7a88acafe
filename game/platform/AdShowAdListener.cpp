// The ad show listener: each Java method calls its callback when one is set.
#include "game/platform/AdShowAdListener.h"

#include "engine/base/Log.h"
#include "engine/bridge/PlatformClasses.h"

namespace {

// Reached both for an unknown name and for a known name with the wrong number of arguments.
void Unknown(const std::string& iface, const std::string& method, size_t args) {
    engine::Log::Warning(iface + ": unexpected call " + method + " with " + std::to_string(args) +
                         " arguments");
}

} // namespace

AdShowAdListener::AdShowAdListener() : JavaProxy(engine::platform_class::AdShowListener) {}

void AdShowAdListener::Invoke(const std::string& method, const engine::JavaArgs& args) {
    // Points at the member chosen by name, so the test for an unset callback is written once at
    // the end and no std::function is copied.
    const std::function<void()>* plain = nullptr;
    // Handled first because it is the only method that takes arguments; everything after the next
    // check requires none.
    if (method == "OnFail" && args.size() == 2) {
        if (OnFailCallback) {
            OnFailCallback(args[0].AsInt(), args[1].AsString());
        }
        return;
    }
    // OnFail with one argument is reported here, while OnFail with none passes this check and is
    // reported by the last else.
    if (!args.empty()) {
        Unknown(ClassName(), method, args.size());
        return;
    }
    if (method == "OnShow") {
        plain = &OnShowCallback;
    } else if (method == "OnRewarded") {
        plain = &OnRewardedCallback;
    } else if (method == "OnClose") {
        plain = &OnCloseCallback;
    } else {
        Unknown(ClassName(), method, args.size());
        return;
    }
    // plain cannot be null here, since each branch that leaves it unset has returned.
    if (*plain) {
        (*plain)();
    }
}
