// The current activity and the installed-package query.
#include "game/platform/PlatformActivity.h"

#include "engine/bridge/JavaClass.h"
#include "engine/bridge/PlatformClasses.h"

// Reaches Android through the Java bridge, one call at a time. The activity is read afresh from a
// static field on each request, and the package query goes from it to the package manager and then
// to the installed list, answering false as soon as one of these is null. So false can also mean
// that the list could not be read.
engine::JavaObjectRef CurrentActivity() {
    const engine::JavaClass player(engine::platform_class::Activity);
    return player.GetStatic(engine::platform_class::ActivityField).AsObject();
}

bool IsContainPackName(const std::string& packName) {
    const engine::JavaObjectRef activity = CurrentActivity();
    if (!activity) {
        return false;
    }
    const engine::JavaObjectRef pm = activity->Call("getPackageManager").AsObject();
    if (!pm) {
        return false;
    }
    const engine::JavaObjectRef packages =
        pm->Call("getInstalledPackages", {int32_t{0}}).AsObject();
    if (!packages) {
        return false;
    }
    const int32_t count = packages->Call("size").AsInt();
    for (int32_t i = 0; i < count; ++i) {
        const engine::JavaObjectRef info = packages->Call("get", {i}).AsObject();
        // A null entry is skipped, and the first match ends the walk, which saves further bridge
        // calls.
        if (info && info->Get("packageName").AsString() == packName) {
            return true;
        }
    }
    return false;
}
