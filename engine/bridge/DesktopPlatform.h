// The desktop stand-ins for the platform libraries, registered with the bridge under the class
// names the game calls: the ad library, the purchase library, the share sheet, the social SDK, the
// analytics client, the browser and the engine's activity. They answer from a worker thread after
// a short delay and ask the player through a DesktopPresenter.
#pragma once

#include "engine/bridge/DesktopObject.h"
#include "engine/bridge/DesktopPresenter.h"
#include "engine/bridge/PlatformClasses.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DesktopSettings {
    // Delay before init, load, product-list and share-library answers.
    double callbackDelaySeconds = 0.25;
    // How long an ad's countdown runs before it can be watched to the end.
    float adCountdownSeconds = 5.0f;
    // Every ad load fails (no fill), for testing the game's reloads.
    bool adLoadsFail = false;
    // The purchase library reports an init failure.
    bool purchaseInitFails = false;
    std::string currency = "USD";
    // Prices in millionths by product id; other products get a plausible price of their own.
    std::map<std::string, int64_t, std::less<>> microPrices;
    // Package names the activity's package manager reports as installed.
    std::vector<std::string> installedPackages;
    // File names inside the data directory.
    std::string analyticsFile = "analytics.jsonl";
    std::string socialFile = "social.jsonl";

    // Reads the members above by name from a JSON object; missing members keep their defaults.
    // Malformed text is logged and gives the defaults.
    static DesktopSettings FromJson(std::string_view text);
};

class DesktopPlatform {
public:
    // Registers every stand-in under its class name, with `presenter` (a HeadlessPresenter when
    // null). The data directory is taken from engine::Paths now. Replaces an earlier install.
    static void Install(DesktopSettings settings = {},
                        std::shared_ptr<DesktopPresenter> presenter = nullptr);
    // Unregisters the stand-ins and stops their worker (answers not yet sent are dropped). The
    // program calls it before it exits, while the main-thread queue still exists.
    static void Uninstall();
    static bool IsInstalled();

    // Waits until the worker has sent every answer that is due or pending (tests, scripts).
    static bool WaitIdle(double timeoutSeconds = 10.0);

    // Every call made into the stand-ins (class or interface name, method, arguments).
    static DesktopCallLog& Calls();
    // The presenter in use; the headless one when none was given (null when not installed).
    static std::shared_ptr<DesktopPresenter> Presenter();
    static std::shared_ptr<HeadlessPresenter> Headless();

    // Changes the failing-loads setting while running.
    static void SetAdLoadsFail(bool fail);

    // A plausible store price for a product (millionths): settings first, else one of the usual
    // price points picked by the id.
    static int64_t MicroPriceFor(const DesktopSettings& settings, std::string_view productId);
};

} // namespace engine
