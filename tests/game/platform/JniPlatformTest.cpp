// The game's ad and purchase bridges over the JNI backend, against Java stand-ins of the libraries
// with the same class names: the same game code an Android build runs, on a desktop VM.
#if defined(GAME_BRIDGE_JNI)

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Time.h"
#include "engine/bridge/JniBackend.h"
#include "game/platform/AdSdk.h"
#include "game/platform/IAP.h"
#include "game/platform/SdkManager.h"
#include "tests/support/TestJvm.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <jni.h>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The VM handles its own SIGSEGVs (null checks, safepoints) and keeps memory until exit.
extern "C" const char* __asan_default_options() {
    // The sanitizer runtime looks this function up by name at start, so the options hold without
    // an environment variable. They have to be in force before the VM is created.
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}
#endif

namespace {

// Yields null on failure, which SetUp checks before anything uses the VM.
JavaVM* Vm() {
    return TestJvm(std::string(GAME_SOURCE_DIR) + "/tests/game/platform/java");
}

// Runs SdkManager with a JNI backend in place of the desktop platform, so answers come from Java
// code in real time. SetUp installs the backend and fills the values, FramesUntil drains the
// main-thread queue until an expected state is reached, and JavaEvents reads back what the Java
// side recorded. The game clock stands still unless a test moves it.
class JniPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here skips the test body, but TearDown still runs, so it has to cope
        // with a half-finished SetUp.
        ASSERT_NE(Vm(), nullptr) << "javac or the VM failed";
        auto backend = engine::JniBackend::Create(Vm(), nullptr);
        ASSERT_NE(backend, nullptr);
        engine::JavaBridge::SetBackend(backend);
        engine::MainThreadQueue::Clear();
        engine::Time::Reset();
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        values.channel = "Oversea";
        values.subChannel = "Google";
        values.adPlatform = "CSJ";
        values.appId = "app";
        values.appKey = "key";
        values.rewardPlacementId = {{"CSJ", "r1"}};
        values.interstitialPlacementId = {{"CSJ", "i1"}};
        values.IAPProductIds = {"role10", "gift1"};
    }
    void TearDown() override {
        // The SDK goes first, while the bridge still has its backend. Callbacks already queued are
        // then run, and only after that is the backend removed.
        SdkManager::Reset();
        engine::MainThreadQueue::Drain();
        engine::JavaBridge::Reset();
        engine::Log::SetSink(nullptr);
        engine::Time::Reset();
    }
    // Runs frames (bounded in real time) until `done` holds.
    static bool FramesUntil(const std::function<bool()>& done) {
        // The limit uses the steady clock because the game clock does not advance in this loop and
        // could never end it.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the queue is drained, so a state already reached returns
        // at once and leaves queued callbacks for later.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            engine::MainThreadQueue::Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    static std::vector<std::string> JavaEvents() {
        // Goes through the same bridge as the game, so it works only between SetUp and TearDown.
        return engine::JavaClass("com.brenvo.analytics.Analytics")
            .CallStatic("Events")
            .AsStringArray();
    }

    SdkValues values;
};

} // namespace

TEST_F(JniPlatformTest, AdsAndAPurchaseRunThroughTheJavaLibraries) {
    SdkManager::instance().Initialization(values);
    AdSdk& ad = *SdkManager::instance().ad;
    IAP& iap = *SdkManager::instance().iap;
    // The two ads and the product list load independently and may finish in any order, so the test
    // waits for all three together.
    ASSERT_TRUE(FramesUntil([&] {
        return ad.rewardAdState == LoadState::Loaded &&
               ad.interstitialAdState == LoadState::Loaded &&
               iap.GetProductById("role10") != nullptr;
    }));
    EXPECT_NE(ad.activity, nullptr);
    // Joins appId, appKey and the two placement ids stored under \"CSJ\", the value of adPlatform.
    EXPECT_EQ(engine::JavaClass("com.brenvo.adsdk.AdSdk").GetStatic("csjInfo").AsString(),
              "app,key,r1,i1");
    EXPECT_EQ(iap.GetProductById("role10")->microPrice, 4'990'000);

    // The clock was still at 0; four seconds take it past the three-second purchase gap, without
    // which BuyProduct below would be ignored.
    engine::Time::BeginFrame(4.0);
    int rewards = 0;
    SdkManager::instance().ShowRewardAd([&] { ++rewards; });
    // Waits for the reload as well as the reward: after being shown, the ad has to return to
    // Loaded by itself.
    ASSERT_TRUE(FramesUntil([&] { return rewards == 1 && ad.rewardAdState == LoadState::Loaded; }));

    std::vector<std::string> bought;
    // Added before the request so that the report cannot be missed.
    iap.BuyProductSuccessfulEvent.Add([&](const std::string& id) { bought.push_back(id); });
    SdkManager::instance().BuyProduct("role10");
    ASSERT_TRUE(FramesUntil([&] { return !bought.empty(); }));
    EXPECT_EQ(bought, std::vector<std::string>{"role10"});

    const auto events = JavaEvents();
    // Names are compared letter by letter, \"vedio\" included. Events with params have them
    // appended in the text form of a Java map.
    const std::vector<std::string> expected = {
        "pull_reward_vedio", "complete_reward_vedio", "buyrole10",
        "buy role10 success {af_currency=USD, af_revenue=4.99}",
        "purchase {af_currency=USD, af_revenue=4.99}"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(engine::JavaClass("com.brenvo.social.SocialSdk").GetStatic("lastPurchase").AsString(),
              "4.99 USD");
}

#endif
