// The purchase bridge against the desktop store: stores and channels, the product list, the
// 3-second gap, purchases through the store sheet and their analytics, unlisted products.
#include "game/platform/IAP.h"

#include "PlatformFixture.h"

namespace pc = engine::platform_class;

// The tests drive purchases through SdkManager and judge them by what is left behind: calls
// recorded by the desktop platform, log lines, the analytics and social files, and
// BuyProductSuccessfulEvent. The usual order is StartSdk, Listen, AdvanceTo, BuyProduct, Pump.
// AdvanceTo is needed because a request in the first three seconds of game time is ignored, and
// Pump because the store's answer reaches the game only when the main-thread queue is drained.
// Listen has to come before that Pump, or the event is raised with nobody recording it.
class IAPTest : public PlatformFixture {
protected:
    IAP& Iap() { return *SdkManager::instance().iap; }

    std::vector<std::string> BoughtIds() const { return bought_; }

    void Listen() {
        Iap().BuyProductSuccessfulEvent.Add([this](const std::string& id) {
            EXPECT_TRUE(OnMainThread());
            bought_.push_back(id);
        });
    }

    std::vector<std::string> bought_;
};

TEST_F(IAPTest, OnlyGoogleAndHuaweiOutsideChinaInitialiseTheStore) {
    struct Case {
        const char* channel;
        const char* store;
        bool inited;
        const char* log;
    };
    for (const Case c :
         {Case{"Oversea", "Google", true, "Google"}, Case{"Oversea", "Huawei", true, "Huawei"},
          Case{"Oversea", "Tap", false, nullptr}, Case{"Oversea", "Haoyou", false, nullptr},
          Case{"China", "Google", false, "not this channel store"}}) {
        SCOPED_TRACE(testing::Message() << c.channel << "/" << c.store);
        values.channel = c.channel;
        values.subChannel = c.store;
        StartSdk();
        EXPECT_EQ(Iap()._inited, c.inited);
        // Every case expects exactly 0 or 1 calls, so this also relies on the call record starting
        // empty for each case.
        EXPECT_EQ(CallCount(pc::Iap, "Init"), c.inited ? 1u : 0u);
        EXPECT_EQ(Iap().products.has_value(), c.inited);
        if (c.log != nullptr) {
            EXPECT_TRUE(Logged(c.log));
        }
        // Ten seconds is well past the purchase gap, so a count of 0 below comes from the store
        // not being initialised and not from the time limit.
        AdvanceTo(10.0f);
        SdkManager::instance().BuyProduct("role10");
        EXPECT_EQ(CallCount(pc::Iap, "BuyProduct"), c.inited ? 1u : 0u);
        if (!c.inited) {
            EXPECT_EQ(SdkManager::instance().GetProductById("role10"), nullptr);
        }
        // The loop runs the fixture by hand to give each case a fresh SDK and data folder. SetUp
        // also runs after the last case, which leaves the framework's own TearDown a complete
        // fixture to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(IAPTest, TheProductListIsFetchedOnceReadyAndLookedUpById) {
    // Done in separate steps because StartSdk ends with a Pump, and the state before the list
    // arrives could then not be observed.
    Install();
    SdkManager::instance().Initialization(values);
    EXPECT_EQ(SdkManager::instance().GetProductById("role10"), nullptr); // not arrived yet
    Pump();
    const auto get = CallsOf(pc::Iap, "GetProducts");
    ASSERT_EQ(get.size(), 1u);
    EXPECT_EQ(get[0].args[0].AsStringArray(), values.IAPProductIds);
    EXPECT_EQ(get[0].args[1].AsString(), "Consume");

    const ProductData* role10 = SdkManager::instance().GetProductById("role10");
    ASSERT_NE(role10, nullptr);
    EXPECT_EQ(role10->id, "role10");
    // The price is in millionths of the currency unit: 4'990'000 / 1'000'000 = 4.99, which matches
    // formatPrice.
    EXPECT_EQ(role10->microPrice, 4'990'000);
    EXPECT_EQ(role10->currency, "USD");
    EXPECT_EQ(role10->formatPrice, "$4.99");
    EXPECT_FALSE(role10->name.empty());
    EXPECT_EQ(SdkManager::instance().GetProductById("unknown"), nullptr);
    // The fixture sets prices only for role10 and doublerole3, so this also covers listed products
    // whose price is not configured, such as coin1.
    for (const auto& id : values.IAPProductIds) {
        EXPECT_GT(SdkManager::instance().GetProductById(id)->microPrice, 0) << id;
    }
}

TEST_F(IAPTest, AnInitFailureIsLoggedAndTurnsPurchasesOff) {
    // Has to be set before StartSdk, which hands the settings to the desktop platform.
    settings.purchaseInitFails = true;
    StartSdk();
    EXPECT_FALSE(Iap()._inited);
    EXPECT_TRUE(Logged("2iap error"));
    AdvanceTo(10.0f);
    SdkManager::instance().BuyProduct("role10");
    EXPECT_EQ(CallCount(pc::Iap, "BuyProduct"), 0u);
}

TEST_F(IAPTest, PurchaseRequestsWithinThreeSecondsAreIgnored) {
    StartSdk();
    // The gap counts from time 0 and then from the last accepted request. 1.0 is too early and 3.2
    // passes; 4.0 and 6.1 are only 0.8 and 2.9 seconds after it, while 6.3 is 3.1 seconds after it
    // and passes.
    for (const float at : {1.0f, 3.2f, 4.0f, 6.1f, 6.3f}) {
        AdvanceTo(at);
        SdkManager::instance().BuyProduct("gift1");
    }
    EXPECT_EQ(CallCount(pc::Iap, "BuyProduct"), 2u); // at 3.2 and 6.3
    // An ignored request leaves no analytics either, so five attempts give two events.
    const auto names = AnalyticsNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "buygift1"), 2);
}

TEST_F(IAPTest, AConfirmedPurchaseReportsRevenueInWholeUnitsAndRaisesTheEvent) {
    StartSdk();
    Listen();
    AdvanceTo(5.0f);
    SdkManager::instance().BuyProduct("role10");
    const auto buy = CallsOf(pc::Iap, "BuyProduct");
    ASSERT_EQ(buy.size(), 1u);
    EXPECT_EQ(buy[0].args[0].AsString(), "role10");
    EXPECT_EQ(buy[0].args[1].AsString(), "Consume");
    // The call is recorded already, but its answer still waits for the queue, so nothing may be
    // reported before Pump.
    EXPECT_TRUE(BoughtIds().empty());
    Pump();
    EXPECT_EQ(BoughtIds(), std::vector<std::string>{"role10"});

    const auto sheets = Presenter().StoreSheetsShown();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].productId, "role10");
    EXPECT_EQ(sheets[0].formatPrice, "$4.99");

    const auto events = Analytics();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].event, "buyrole10");
    EXPECT_TRUE(events[0].params.empty());
    // Analytics gets the revenue as text, \"4.99\" from 4'990'000 millionths, while the social log
    // below gets a number under \"amount\".
    const nlohmann::json revenue = {{"af_currency", "USD"}, {"af_revenue", "4.99"}};
    EXPECT_EQ(events[1].event, "buy role10 success");
    EXPECT_EQ(events[1].params, revenue);
    EXPECT_EQ(events[2].event, "purchase");
    EXPECT_EQ(events[2].params, revenue);

    const auto social = ReadEvents(settings.socialFile);
    // Only the last entry is checked, because starting the SDK writes an ActivateApp event to the
    // same file.
    ASSERT_EQ(social.back().event, "LogPurchase");
    EXPECT_DOUBLE_EQ(social.back().params.at("amount").get<double>(), 4.99);
    EXPECT_EQ(social.back().params.at("currency"), "USD");
}

TEST_F(IAPTest, ACancelledPurchaseProducesNothing) {
    StartSdk();
    Listen();
    // The refusal is queued before the request so that it is there when the sheet opens.
    Presenter().QueueStoreConfirm(false);
    AdvanceTo(5.0f);
    SdkManager::instance().BuyProduct("role10");
    Pump();
    EXPECT_TRUE(BoughtIds().empty());
    // The \"buy\" event is written at the request, before the player decides, so it remains after
    // a cancel. The success and \"purchase\" events need a confirmation.
    EXPECT_EQ(AnalyticsNames(), std::vector<std::string>{"buyrole10"});
}

TEST_F(IAPTest, APurchaseOfAnUnlistedProductIsGrantedAndReportedWithoutAPrice) {
    StartSdk();
    Listen();
    AdvanceTo(5.0f);
    SdkManager::instance().BuyProduct("gift9"); // not in "IAPProductIds"
    Pump();
    EXPECT_EQ(BoughtIds(), std::vector<std::string>{"gift9"});
    const auto events = Analytics();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[1].event, "buy gift9 success");
    // Without product data there is no price or currency to report, so the params stay empty
    // instead of carrying a zero revenue.
    EXPECT_TRUE(events[1].params.empty());
    EXPECT_EQ(events[2].event, "purchase");
    EXPECT_TRUE(events[2].params.empty());
    EXPECT_EQ(ReadEvents(settings.socialFile).back().event, "ActivateApp"); // no purchase logged
}

TEST_F(IAPTest, ProductListsParseLeniently) {
    // Three elements give two products: the 7 is not an object and is dropped, the unknown
    // \"extra\" key is ignored, and the text price of \"b\" turns into 0 without losing the
    // product.
    const auto list = ProductData::ListFromJson(
        R"([{"id":"a","microPrice":990000,"extra":1},7,{"id":"b","microPrice":"x"}])");
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].microPrice, 990'000);
    EXPECT_EQ((*list)[1].id, "b");
    EXPECT_EQ((*list)[1].microPrice, 0);
    // Valid JSON that is not an array gives no list at all, which a caller can tell from an empty
    // list.
    EXPECT_FALSE(ProductData::ListFromJson("{}").has_value());
    EXPECT_FALSE(ProductData::ListFromJson("not json").has_value());
}

TEST_F(IAPTest, ImageAndTextSharesReportBack) {
    StartSdk();
    int done = 0;
    // Both callbacks count into the same local, which they hold by reference, so Pump has to
    // deliver them before the test returns.
    Iap().ShareImg(
        "/tmp/a.png", [&] { ++done; }, [](int) { FAIL(); });
    Iap().ShareText(
        "hello", [&] { ++done; }, [](int) { FAIL(); });
    Pump();
    EXPECT_EQ(done, 2);
}
