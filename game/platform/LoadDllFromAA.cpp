// The boot-time content update.
#include "game/platform/LoadDllFromAA.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ContentUpdater.h"
#include "engine/base/Log.h"

#include <charconv>

namespace {

// The shortest text that reads back as the same float ("45.5", "100").
std::string FloatText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

const std::string Tag = std::string("[") + LoadDllFromAA::TypeName + "] ";

} // namespace

engine::Routine LoadDllFromAA::DoUpdateAddressadble(std::function<void()> complete,
                                                    std::function<void(float)> UpdateEvent) {
    // Read the setting now: the routine must not touch this component, which may go away first.
    std::string url =
        remoteCatalogUrl ? *remoteCatalogUrl : engine::Assets::Catalog().remoteCatalogUrl();
    return Run(std::move(url), std::move(complete), std::move(UpdateEvent));
}

engine::Routine LoadDllFromAA::Run(std::string url, std::function<void()> complete,
                                   std::function<void(float)> updateEvent) {
    using engine::Log;
    // Initialising the asset system: the catalog is read, and the routine yields once.
    engine::Assets::Catalog();
    co_await engine::NextFrame{};

    engine::ContentUpdater updater(url);
    Log::Info(Tag + "检查文件更新");
    auto check = updater.CheckForCatalogUpdates();
    co_await engine::WaitUntil{[&] { return check->IsDone(); }};
    // A check that fails (no network, a bad manifest) is logged by the updater; the game then
    // starts with the content it has rather than waiting for ever on the loading screen.
    const std::vector<std::string> names =
        check->Succeeded() ? check->Result() : std::vector<std::string>{};
    check.reset();
    if (names.empty()) {
        Log::Info(Tag + "文件无需更新");
        if (complete) {
            complete();
        }
        co_return;
    }

    auto update = updater.UpdateCatalogs(names);
    co_await engine::WaitUntil{[&] { return update->IsDone(); }};
    const std::vector<engine::ContentLocator> locators = update->Result();
    update.reset();

    for (const auto& locator : locators) {
        auto size = updater.GetDownloadSize(locator);
        co_await engine::WaitUntil{[&] { return size->IsDone(); }};
        const int64_t bytes = size->Result();
        size.reset();
        Log::Info("download size : " + std::to_string(bytes));
        if (bytes <= 0) {
            continue;
        }
        auto download = updater.DownloadDependencies(locator);
        float progress = 0.0f;
        while (!download->IsDone()) {
            const float fraction = download->PercentComplete();
            if (double(progress) * 1.01 < double(fraction)) {
                progress = fraction;
                Log::Info("下载百分比：" + FloatText(fraction * 100.0f) + "%");
                if (updateEvent) {
                    updateEvent(fraction);
                }
            }
            co_await engine::NextFrame{};
        }
        // A failed download ends like a finished one; the switch below then refuses the set.
        Log::Info("下载完毕!");
        download.reset();
    }

    if (updater.Commit()) {
        engine::Assets::Reload();
    }
    if (complete) {
        complete();
    }
}
