// A scripted headless session over the desktop stand-ins, driven frame by frame the way the game
// loop drives it: watch a rewarded ad to the end, close one early, buy a role through the store
// sheet, then check what the analytics file recorded and what was granted.
#include "PlatformFixture.h"
#include "game/platform/AdSdk.h"
#include "game/platform/PurchaseDispatch.h"

namespace {

class CountingGrants final : public PurchaseGrants {
public:
    void AddTeaseValue(int roleId, int) override { granted.push_back(roleId); }
    void RefreshFigure(int) override {}
    void UnlockDoubleModel(int, int) override {}
    void BuyGift(const std::string&) override {}
    void BuyCoin(const std::string&) override {}
    int GetRedDotId() const override { return redDotId; }
    void SetRedDotId(int id) override { redDotId = id; }
    std::vector<int> granted;
    int redDotId = 0;
};

} // namespace

class PlatformScenario : public PlatformFixture {
protected:
    // One frame of the game loop: the clock, the main-thread queue, the purchase dispatch.
    void Frame() {
        engine::Time::BeginFrame(0.0);
        ASSERT_TRUE(engine::DesktopPlatform::WaitIdle(10.0));
        engine::MainThreadQueue::Drain();
        dispatch.Update();
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60.0f); ++i) {
            Frame();
        }
    }

    CountingGrants grants;
    PurchaseDispatch dispatch{grants};
};

TEST_F(PlatformScenario, WatchCloseEarlyAndBuy) {
    settings.callbackDelaySeconds = 0.001;
    engine::Time::SetFixedStep(1.0f / 60.0f);
    Install();
    SdkManager::instance().Initialization(values);
    dispatch.Connect(SdkManager::instance().iap);
    Seconds(3.5f);

    int rewards = 0;
    auto& presenter = Presenter();
    presenter.QueueAdOutcome(engine::AdOutcome::WatchedToEnd);
    presenter.QueueAdOutcome(engine::AdOutcome::ClosedEarly);
    presenter.QueueStoreConfirm(true);

    SdkManager::instance().ShowRewardAd([&] { ++rewards; });
    Seconds(3.5f);
    SdkManager::instance().ShowRewardAd([&] { ++rewards; });
    Seconds(3.5f);
    SdkManager::instance().BuyProduct("role10");
    Frame(); // the store answers; the purchase is reported in this frame
    EXPECT_TRUE(grants.granted.empty());
    Frame(); // and granted in the next
    Seconds(1.0f);

    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(grants.granted, std::vector<int>{110});
    EXPECT_EQ(grants.redDotId, 9);
    EXPECT_EQ(
        AnalyticsNames(),
        (std::vector<std::string>{"pull_reward_vedio", "complete_reward_vedio", "pull_reward_vedio",
                                  "buyrole10", "buy role10 success", "purchase"}));
    EXPECT_EQ(Analytics().back().params,
              (nlohmann::json{{"af_currency", "USD"}, {"af_revenue", "4.99"}}));
    EXPECT_EQ(presenter.AdsShown().size(), 2u);
    ASSERT_EQ(presenter.StoreSheetsShown().size(), 1u);
    EXPECT_EQ(presenter.StoreSheetsShown()[0].formatPrice, "$4.99");
    EXPECT_EQ(SdkManager::instance().ad->rewardAdState, LoadState::Loaded);
}
