// Shared set-up for the platform tests: a fresh data folder, the desktop stand-ins answering at
// once from their worker thread, a game clock the test moves, and readers for what was recorded.
#pragma once

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/base/WallClock.h"
#include "engine/bridge/DesktopPlatform.h"
#include "engine/bridge/JavaClass.h"
#include "game/platform/SdkManager.h"
#include "game/platform/SdkValues.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Puts the engine's global state (bridge, queue, clocks, random numbers, log) into a known
// condition for each test and clears it afterwards. A test adjusts settings and values, calls
// StartSdk, moves time with AdvanceTo and lets answers arrive with Pump. Worker threads answer
// into the main-thread queue and Pump runs those callbacks on the test's own thread, so results
// change only at points the test chooses. What happened is then read back from the call record,
// the log lines and event files in the data folder, each line of which becomes one of these
// records.
struct RecordedEvent {
    std::string event;
    nlohmann::json params;
};

class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("platform_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                    std::to_string(getpid())); // runs of two builds at once must not share it
        // Clears what an interrupted run with the same process id may have left; old event files
        // would add to the counts.
        std::filesystem::remove_all(dataDir_);
        engine::Paths::SetDataDir(dataDir_);
        engine::JavaBridge::Reset();
        engine::MainThreadQueue::Clear();
        engine::Time::Reset();
        // With no fixed step the clock moves by what is passed to BeginFrame, which AdvanceTo
        // depends on.
        engine::Time::SetFixedStep(0.0f);
        engine::WallClock::Freeze(1'700'000'000'000);
        engine::Random::InitState(1);
        engine::Log::SetSink([this](engine::LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex_); // stand-ins may log from their worker
            logLines.emplace_back(line);
        });
        // Answers come without delay, so Pump does not have to wait for real time to pass.
        settings.callbackDelaySeconds = 0.0;
        settings.microPrices = {{"role10", 4'990'000}, {"doublerole3", 2'990'000}};
        settings.installedPackages = {"com.brenvo.sonsidle", "com.example.other"};
        values.channel = "Oversea";
        values.subChannel = "Google";
        values.adPlatform = "Admob";
        values.appId = "app-id";
        values.appKey = "app-key";
        // Keyed by ad platform, so a test can switch adPlatform without filling in new ids.
        values.rewardPlacementId = {
            {"Admob", "admob-reward"}, {"CSJ", "csj-reward"}, {"Huawei", "hw-reward"}};
        values.interstitialPlacementId = {
            {"Admob", "admob-inter"}, {"CSJ", "csj-inter"}, {"Huawei", "hw-inter"}};
        values.IAPProductIds = {"role9", "role10", "doublerole3", "coin1", "gift1"};
        // SetUp runs on the thread that later drains the queue, so this is the thread on which
        // callbacks are expected.
        mainThread_ = std::this_thread::get_id();
    }

    // The order matters: the SDK is reset while the platform still exists, and the queue is
    // cleared after the platform is gone so that late callbacks are dropped. The log sink holds
    // this fixture and is removed before its members are destroyed.
    void TearDown() override {
        SdkManager::Reset();
        engine::DesktopPlatform::Uninstall();
        engine::MainThreadQueue::Clear();
        engine::JavaBridge::Reset();
        engine::Log::SetSink(nullptr);
        engine::WallClock::Unfreeze();
        engine::Time::Reset();
        std::filesystem::remove_all(dataDir_);
    }

    void Install() { engine::DesktopPlatform::Install(settings); }
    // Valid only after Install, since it dereferences the platform's headless presenter.
    engine::HeadlessPresenter& Presenter() { return *engine::DesktopPlatform::Headless(); }

    // Starts the SDK facade at game time `atSeconds` and lets every answer arrive.
    void StartSdk(float atSeconds = 0.0f) {
        Install();
        // The clock is moved before Initialization, so the SDK sees this time as its start.
        AdvanceTo(atSeconds);
        SdkManager::instance().Initialization(values);
        Pump();
    }

    // Lets the stand-ins answer and hands their callbacks to the main thread, until both are quiet.
    void Pump() {
        // One round is not enough, because a callback can issue a new request, as the store's
        // initialisation does with the product list. The limit of 50 turns an endless exchange
        // into a failure.
        for (int i = 0; i < 50; ++i) {
            // Waiting comes first, so answers still being prepared are in the queue before Pending
            // is read. A failure leaves only Pump; the calling test goes on.
            ASSERT_TRUE(engine::DesktopPlatform::WaitIdle(10.0)) << "stand-ins did not go idle";
            if (engine::MainThreadQueue::Pending() == 0) {
                return;
            }
            engine::MainThreadQueue::Drain();
        }
        FAIL() << "callbacks kept coming";
    }

    // Moves the game clock forward by one frame to `seconds`.
    void AdvanceTo(float seconds) {
        // BeginFrame takes a step, not a time: from 3.2 to 5.0 it is 1.8. A target in the past
        // gives a step of 0, so the clock never runs backwards, but a new frame still begins.
        const double step =
            static_cast<double>(seconds) - static_cast<double>(engine::Time::time());
        engine::Time::BeginFrame(step > 0.0 ? step : 0.0);
    }

    size_t CallCount(const char* cls, const char* method) {
        return engine::DesktopPlatform::Calls().Count(cls, method);
    }

    // Keeps the recorded order, so index 0 is the earliest matching call.
    std::vector<engine::DesktopCall> CallsOf(const char* cls, const char* method) {
        std::vector<engine::DesktopCall> out;
        for (auto& c : engine::DesktopPlatform::Calls().Snapshot()) {
            if (c.className == cls && c.method == method) {
                out.push_back(std::move(c));
            }
        }
        return out;
    }

    std::vector<RecordedEvent> ReadEvents(const std::string& fileName) {
        std::vector<RecordedEvent> out;
        // A file that was never written simply gives no events.
        std::ifstream in(dataDir_ / fileName);
        for (std::string line; std::getline(in, line);) {
            // Each line has to be a complete JSON object with an \"event\"; anything else throws
            // and fails the test. Missing params are read as an empty object.
            const nlohmann::json j = nlohmann::json::parse(line);
            out.push_back(
                {j.at("event").get<std::string>(), j.value("params", nlohmann::json::object())});
        }
        return out;
    }
    std::vector<RecordedEvent> Analytics() { return ReadEvents(settings.analyticsFile); }
    std::vector<std::string> AnalyticsNames() {
        std::vector<std::string> names;
        for (const auto& e : Analytics()) {
            names.push_back(e.event);
        }
        return names;
    }

    // Matches any part of a line. The lock is needed because workers may be adding lines
    // meanwhile.
    bool Logged(const std::string& text) const {
        std::lock_guard lock(logMutex_);
        for (const auto& line : logLines) {
            if (line.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    bool OnMainThread() const { return std::this_thread::get_id() == mainThread_; }

    // Changes to the settings and values belong between SetUp and StartSdk, which passes both on.
    engine::DesktopSettings settings;
    SdkValues values;
    mutable std::mutex logMutex_;
    std::vector<std::string> logLines;
    std::filesystem::path dataDir_;
    std::thread::id mainThread_;
};
