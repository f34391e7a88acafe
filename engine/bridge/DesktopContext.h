// Shared by the desktop stand-ins (internal to the bridge module): settings, the presenter, the
// data directory, the call record and the way answers are sent from the worker thread.
#pragma once

#include "engine/bridge/DesktopObject.h"
#include "engine/bridge/DesktopPlatform.h"
#include "engine/bridge/DesktopPresenter.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine::desktop {

struct Context {
    DesktopSettings settings;
    std::shared_ptr<DesktopPresenter> presenter;
    std::shared_ptr<HeadlessPresenter> headless; // the presenter when it is the headless one
    std::filesystem::path dataDir;
    std::shared_ptr<DesktopCallLog> calls = std::make_shared<DesktopCallLog>();
    std::atomic<bool> adLoadsFail{false};
    std::mutex fileMutex;

    // Appends one JSON object as a line to a file of the data directory (any thread).
    void AppendJsonLine(const std::string& fileName, const nlohmann::json& line);
};

// Runs `work` on the stand-ins' worker thread after `delaySeconds`; dropped when the platform
// has been uninstalled.
void PostToWorker(double delaySeconds, std::function<void()> work);

// Calls `method` on a listener from the worker thread after `delaySeconds`. A null listener is
// skipped, as the real libraries skip a null listener.
void Answer(double delaySeconds, JavaObjectRef listener, std::string method, JavaArgs args = {});

// Every stand-in class, made for one install.
std::vector<std::shared_ptr<JavaClassImpl>> MakeAdLibrary(const std::shared_ptr<Context>& ctx);
std::vector<std::shared_ptr<JavaClassImpl>>
MakePurchaseLibrary(const std::shared_ptr<Context>& ctx);
std::vector<std::shared_ptr<JavaClassImpl>> MakeServices(const std::shared_ptr<Context>& ctx);

} // namespace engine::desktop
