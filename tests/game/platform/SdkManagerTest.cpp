// The SDK facade and the ad bridge against the desktop stand-ins: initialisation per ad network,
// load states and reloads, the 3-second gap, rewarded and interstitial shows, debug mode, shares.
#include "PlatformFixture.h"
#include "game/core/EventReporter.h"
#include "game/core/SdkConfig.h"
#include "game/platform/AdSdk.h"
#include "game/platform/PlatformActivity.h"

using engine::AdOutcome;
namespace pc = engine::platform_class;

using SdkManagerTest = PlatformFixture;

// Runs the same start for three networks. Each must load the reward placement of its own network,
// and just the CSJ case sends SetCsjInfo with the app's id and key first.
TEST_F(SdkManagerTest, InitialisesPerAdNetworkAndLoadsBothKinds) {
    struct Case {
        const char* platform;
        bool csjInfo;
        const char* rewardPlacement;
    };
    for (const Case c : {Case{"Admob", false, "admob-reward"}, Case{"Huawei", false, "hw-reward"},
                         Case{"CSJ", true, "csj-reward"}}) {
        SCOPED_TRACE(c.platform);
        values.adPlatform = c.platform;
        StartSdk();
        const AdSdk& ad = *SdkManager::instance().ad;
        EXPECT_EQ(ad.rewardAdState, LoadState::Loaded);
        EXPECT_EQ(ad.interstitialAdState, LoadState::Loaded);
        EXPECT_NE(ad.activity, nullptr);

        const auto calls = engine::DesktopPlatform::Calls().Snapshot();
        std::vector<std::string> order;
        for (const auto& call : calls) {
            if (call.className == pc::AdSdk) {
                order.push_back(call.method);
            }
        }
        std::vector<std::string> expected = {"getInstance", "Init", "LoadRewardAd",
                                             "LoadInterstitialAd"};
        if (c.csjInfo) {
            // Position 1 puts it between getInstance and Init: the CSJ details have to be there
            // before the library is initialised.
            expected.insert(expected.begin() + 1, "SetCsjInfo");
            const auto csj = CallsOf(pc::AdSdk, "SetCsjInfo");
            ASSERT_EQ(csj.size(), 1u);
            EXPECT_EQ(csj[0].args[0].AsString(), "app-id");
            EXPECT_EQ(csj[0].args[1].AsString(), "app-key");
            EXPECT_EQ(csj[0].args[2].AsString(), "csj-reward");
            EXPECT_EQ(csj[0].args[3].AsString(), "csj-inter");
        }
        EXPECT_EQ(order, expected);
        EXPECT_EQ(CallsOf(pc::AdSdk, "Init")[0].args[0].AsString(), c.platform);
        EXPECT_EQ(CallsOf(pc::AdSdk, "LoadRewardAd")[0].args[0].AsString(), c.rewardPlacement);
        // Resets the manager and the recorded calls by hand so the next case counts from zero.
        // SetUp must come last, because the framework runs TearDown once more after the test.
        TearDown();
        SetUp();
        values.adPlatform = c.platform;
    }
}

TEST_F(SdkManagerTest, LoadStatesCycleAndAFailedLoadFallsBackToNone) {
    // This setting has to be in place before StartSdk, which already makes the first loads;
    // afterwards the switch is made through SetAdLoadsFail.
    settings.adLoadsFail = true;
    StartSdk();
    AdSdk& ad = *SdkManager::instance().ad;
    EXPECT_EQ(ad.rewardAdState, LoadState::None);
    EXPECT_EQ(ad.interstitialAdState, LoadState::None);
    EXPECT_TRUE(Logged("201:no fill"));

    // A request while nothing is loaded starts a load and gets nothing.
    engine::DesktopPlatform::SetAdLoadsFail(false);
    // Past the 3-second gap after start, so the request is judged by the load state and not turned
    // away by the gap.
    AdvanceTo(4.0f);
    int successes = 0;
    SdkManager::instance().ShowRewardAd([&] { ++successes; });
    EXPECT_EQ(ad.rewardAdState, LoadState::Loading);
    // While loading, a request (after the gap) does nothing, not even a second load.
    AdvanceTo(8.0f);
    SdkManager::instance().ShowRewardAd([&] { ++successes; });
    // One failed load at the start and one begun by the request at 4 seconds; the one at 8 seconds
    // adds none.
    EXPECT_EQ(CallCount(pc::AdSdk, "LoadRewardAd"), 2u);
    Pump();
    EXPECT_EQ(ad.rewardAdState, LoadState::Loaded);
    // The finished load does not bring back the earlier requests: their callbacks are dropped, and
    // the player has to ask again.
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(CallCount(pc::AdSdk, "ShowRewardAd"), 0u);
}

TEST_F(SdkManagerTest, RequestsWithinThreeSecondsAreIgnoredIncludingAtStart) {
    StartSdk();
    int successes = 0;
    auto reward = [&] { SdkManager::instance().ShowRewardAd([&] { ++successes; }); };
    struct Step {
        float at;
        bool rewarded; // else an interstitial
        bool accepted;
    };
    // Accepted are 3.5, 6.6 and 9.7, each at least 3 seconds after the start or the last accepted
    // one. An ignored request does not restart the gap: 6.6 is 0.6 after the ignored 6.0 but 3.1
    // after 3.5, and so goes through. Both kinds of ad share one gap.
    const Step steps[] = {
        {1.0f, true, false},  // the first 3 seconds after start
        {2.9f, false, false}, // interstitials too
        {3.5f, true, true},   {5.0f, true, false},
        {6.0f, false, false}, // interstitial within 3 seconds of a rewarded one
        {6.6f, false, true},  {9.0f, true, false},
        {9.7f, true, true},
    };
    size_t shows = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        AdvanceTo(s.at);
        if (s.rewarded) {
            reward();
        } else {
            SdkManager::instance().ShowInterstitialAd();
        }
        shows += s.accepted ? 1 : 0;
        EXPECT_EQ(CallCount(pc::AdSdk, "ShowRewardAd") + CallCount(pc::AdSdk, "ShowInterstitialAd"),
                  shows);
        // Lets the ad finish and its replacement load, so that at the next step the gap alone
        // decides.
        Pump();
    }
    // The rewarded ones at 3.5 and 9.7; the accepted request at 6.6 is an interstitial, which has
    // no success callback.
    EXPECT_EQ(successes, 2);
    // Ignored requests send nothing either.
    const auto names = AnalyticsNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "pull_reward_vedio"), 2);
}

TEST_F(SdkManagerTest, ARewardedAdWatchedToTheEndPaysOnceOnTheMainThreadAndReloads) {
    StartSdk();
    AdvanceTo(5.0f);
    std::vector<bool> onMain;
    SdkManager::instance().ShowRewardAd([&] { onMain.push_back(OnMainThread()); });
    EXPECT_TRUE(onMain.empty()); // the library answers later, from its own thread
    Pump();
    EXPECT_EQ(onMain, std::vector<bool>{true});
    EXPECT_EQ(AnalyticsNames(),
              (std::vector<std::string>{"pull_reward_vedio", "complete_reward_vedio"}));
    EXPECT_EQ(CallCount(pc::AdSdk, "LoadRewardAd"), 2u);
    EXPECT_EQ(SdkManager::instance().ad->rewardAdState, LoadState::Loaded);
    const auto shown = Presenter().AdsShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].rewarded);
    EXPECT_EQ(shown[0].placementId, "admob-reward");
}

TEST_F(SdkManagerTest, ARewardedAdClosedEarlyPaysNothingAndStartsANewLoad) {
    StartSdk();
    // Queued ahead of the show, since the presenter takes its outcome from the queue when the ad
    // comes up.
    Presenter().QueueAdOutcome(AdOutcome::ClosedEarly);
    AdvanceTo(5.0f);
    int successes = 0;
    SdkManager::instance().ShowRewardAd([&] { ++successes; });
    Pump();
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(CallCount(pc::AdSdk, "LoadRewardAd"), 2u);
    EXPECT_EQ(SdkManager::instance().ad->rewardAdState, LoadState::Loaded);
    EXPECT_EQ(AnalyticsNames(), std::vector<std::string>{"pull_reward_vedio"});
}

TEST_F(SdkManagerTest, AFailedShowIsLoggedAndReloads) {
    StartSdk();
    AdSdk& ad = *SdkManager::instance().ad;
    AdvanceTo(5.0f);
    SdkManager::instance().ShowInterstitialAd(); // uses up the loaded interstitial
    ad.interstitialAdState = LoadState::Loaded;  // the game believes another one is ready
    engine::DesktopPlatform::SetAdLoadsFail(true);
    Pump(); // the close reloads, and that load fails
    EXPECT_EQ(ad.interstitialAdState, LoadState::None);
    // The failed reload has overwritten the state with None, so Loaded is set again. The bridge
    // then passes the show on to a library that holds no ad, which is what brings up the error.
    ad.interstitialAdState = LoadState::Loaded;
    AdvanceTo(9.0f);
    SdkManager::instance().ShowInterstitialAd();
    Pump();
    EXPECT_TRUE(Logged("300:no ad loaded"));
    // One at the start, one after the first ad closed and one after the failed show.
    EXPECT_EQ(CallCount(pc::AdSdk, "LoadInterstitialAd"), 3u);
}

TEST_F(SdkManagerTest, DebugModeKeepsTheGapAndSucceedsAtOnce) {
    values.isDebug = true;
    StartSdk();
    int successes = 0;
    AdvanceTo(2.0f);
    SdkManager::instance().ShowRewardAd([&] { ++successes; });
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(AnalyticsNames().empty());
    // Exactly 3 seconds is enough: the request at 2.0 was ignored, this one is accepted.
    AdvanceTo(3.0f);
    SdkManager::instance().ShowRewardAd([&] { ++successes; });
    EXPECT_EQ(successes, 1); // without waiting for any library
    EXPECT_EQ(AnalyticsNames(),
              (std::vector<std::string>{"pull_reward_vedio", "complete_reward_vedio"}));
    EXPECT_EQ(CallCount(pc::AdSdk, "ShowRewardAd"), 0u);

    int shares = 0;
    // The failure callback fails the test if it is called at all; the success one must have run
    // before Share returns, as nothing is pumped.
    SdkManager::instance().Share([&] { ++shares; }, [] { FAIL() << "debug shares succeed"; });
    EXPECT_EQ(shares, 1);
    EXPECT_EQ(CallCount(pc::ShareSheet, "Share"), 0u);
}

// The time is judged when the report is handled on the main thread. A report after 4 seconds is
// too early even if shared, exactly 6 is enough, and 7 without sharing still fails.
TEST_F(SdkManagerTest, AShareCountsOnlyWhenReportedAtLeastSixSecondsAfterTheSheetOpened) {
    struct Case {
        double after;
        bool shared;
        bool succeeds;
    };
    for (const Case c : {Case{4.0, true, false}, Case{7.0, true, true}, Case{6.0, true, true},
                         Case{7.0, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.after << (c.shared ? " shared" : " not shared"));
        StartSdk();
        // The picture's bytes are simply the letters of its key, so the image shown by the sheet
        // tells which key was picked.
        SdkManager::instance().SetShareImageSource(
            [](const std::string& key) { return std::vector<uint8_t>(key.begin(), key.end()); });
        Presenter().QueueShareConfirm(c.shared);
        int successes = 0;
        int failures = 0;
        SdkManager::instance().Share([&] { ++successes; }, [&] { ++failures; });
        // Lets the library finish its answer while the main thread has not handled it yet. The
        // clock is then moved on before Pump; with Pump first, the elapsed time would be 0 and no
        // share would count.
        ASSERT_TRUE(engine::DesktopPlatform::WaitIdle(10.0));
        engine::WallClock::Advance(c.after); // the player takes this long in the sheet
        Pump();
        EXPECT_EQ(successes, c.succeeds ? 1 : 0);
        EXPECT_EQ(failures, c.succeeds ? 0 : 1);
        const auto names = AnalyticsNames();
        EXPECT_EQ(std::count(names.begin(), names.end(), "share facebook success"),
                  c.succeeds ? 1 : 0);

        const auto sheets = Presenter().ShareSheetsShown();
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0].title, "Share");
        EXPECT_EQ(sheets[0].url, values.storePageUrl);
        EXPECT_EQ(sheets[0].fileName, "Image.png");
        const std::string picture(sheets[0].image.begin(), sheets[0].image.end());
        EXPECT_TRUE(picture == "shareImg1" || picture == "shareImg2") << picture;
        const auto written = dataDir_ / "shared" / "Image.png";
        EXPECT_EQ(std::filesystem::exists(written), c.shared);
        TearDown();
        SetUp();
    }
}

TEST_F(SdkManagerTest, ASecondShareReusesTheRequestAndPicksEitherPicture) {
    StartSdk();
    std::vector<std::string> keys;
    SdkManager::instance().SetShareImageSource([&](const std::string& key) {
        keys.push_back(key);
        return std::vector<uint8_t>{1};
    });
    // Twenty shares make it near certain that both pictures turn up: with an even pick, the chance
    // that one is missing is 2 in 2^20, about 1 in 524,000.
    for (int i = 0; i < 20; ++i) {
        SdkManager::instance().Share(nullptr, nullptr);
    }
    Pump();
    EXPECT_NE(std::find(keys.begin(), keys.end(), "shareImg1"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "shareImg2"), keys.end());
    for (const auto& key : keys) {
        EXPECT_TRUE(key == "shareImg1" || key == "shareImg2") << key;
    }
}

TEST_F(SdkManagerTest, TheSocialSdkIsActivatedOnceItReportsBack) {
    StartSdk();
    // The social events are read back in the order they were written. ActivateApp comes second
    // because it is sent in answer to the report that Init is done.
    const auto social = ReadEvents(settings.socialFile);
    ASSERT_EQ(social.size(), 2u);
    EXPECT_EQ(social[0].event, "Init");
    EXPECT_EQ(social[1].event, "ActivateApp");
}

TEST_F(SdkManagerTest, ReportEventSendsItsParametersAndJumpMoreGameOpensTheDeveloperPage) {
    StartSdk();
    SdkManager::instance().ReportEvent("day 3");
    SdkManager::instance().ReportEvent("PassLevel7", {{"level", "7"}, {"mode", "auto"}});
    const auto events = Analytics();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].event, "day 3");
    EXPECT_TRUE(events[0].params.empty());
    EXPECT_EQ(events[1].params, (nlohmann::json{{"level", "7"}, {"mode", "auto"}}));

    SdkManager::instance().JumpMoreGame();
    const auto opened = CallsOf(pc::Browser, "OpenUrl");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].args[0].AsString(), values.developerPageUrl);
}

TEST_F(SdkManagerTest, InstalledPackagesAreMatchedExactly) {
    Install();
    EXPECT_TRUE(IsContainPackName("com.example.other"));
    EXPECT_TRUE(IsContainPackName("com.brenvo.sonsidle"));
    EXPECT_FALSE(IsContainPackName("com.example"));
    EXPECT_FALSE(IsContainPackName("com.example.other2"));
    EXPECT_FALSE(IsContainPackName(""));
}

TEST_F(SdkManagerTest, WithoutThePlatformLibrariesNothingBreaks) {
    // No stand-ins installed: every bridged call logs and answers null.
    AdvanceTo(5.0f);
    SdkManager::instance().Initialization(values);
    // At 5 seconds the gap no longer turns the request away, so it goes on to the ad code, finds
    // no library there and must not report success.
    SdkManager::instance().ShowRewardAd([] { FAIL(); });
    SdkManager::instance().BuyProduct("role10");
    EXPECT_EQ(SdkManager::instance().GetProductById("role10"), nullptr);
    EXPECT_FALSE(IsContainPackName("com.brenvo.sonsidle"));
    // Runs whatever was queued, so a late success callback would still fail the test.
    engine::MainThreadQueue::Drain();
}

TEST_F(SdkManagerTest, BootReadsTheLoadedSdkConfiguration) {
    ASSERT_TRUE(SdkConfig::LoadFromText(R"({"channel":"Oversea","subChannel":"Huawei",
        "adPlatform":"CSJ","appId":"i","appKey":"k","rewardPlacementId":{"CSJ":"r","Admob":"x"},
        "interstitialPlacementId":{"CSJ":"t"},"IAPProductIds":["a","b"],"isDebug":true})"));
    Install();
    SdkManager::instance().Initialization();
    Pump();
    // The configuration is static and would leak into later tests. It is cleared ahead of the
    // assertions because a failing ASSERT leaves the test at once.
    SdkConfig::Clear();
    const auto csj = CallsOf(pc::AdSdk, "SetCsjInfo");
    ASSERT_EQ(csj.size(), 1u);
    // The entry for the adPlatform is chosen: "r" under CSJ, not "x" under Admob.
    EXPECT_EQ(csj[0].args[2].AsString(), "r");
    EXPECT_EQ(CallsOf(pc::AdSdk, "LoadInterstitialAd").at(0).args[0].AsString(), "t");
    // The store gets the subChannel, here "Huawei", and neither the channel nor the ad network.
    EXPECT_EQ(CallsOf(pc::Iap, "Init").at(0).args[0].AsString(), "Huawei");
    EXPECT_EQ(CallsOf(pc::Iap, "GetProducts").at(0).args[0].AsStringArray(),
              (std::vector<std::string>{"a", "b"}));
}

TEST_F(SdkManagerTest, GameRulesReportThroughTheFacadeOnceItIsInitialised) {
    EventReporter::Report("before"); // nothing installed yet: dropped
    StartSdk();
    EventReporter::Report("ad_award3", {{"k", "v"}});
    // Reset also takes the reporter away, so the last report is dropped and one event remains.
    SdkManager::Reset();
    EXPECT_EQ(EventReporter::Installed(), nullptr);
    EventReporter::Report("after");
    const auto events = Analytics();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, "ad_award3");
    EXPECT_EQ(events[0].params, (nlohmann::json{{"k", "v"}}));
}
