// The desktop stand-ins: what each library answers, in which order, and from which thread.
#include "engine/bridge/DesktopPlatform.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/bridge/JavaClass.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <unistd.h>

using namespace engine;

namespace {

// A listener that records calls where they happen (not a proxy: it sees the library's thread).
class RawListener final : public JavaObject {
public:
    const std::string& ClassName() const override { return name_; }
    // Runs on whichever thread the library calls from. The method name is copied from its view and
    // the arguments are copied too, so a record stays valid after the call.
    JavaValue Call(std::string_view method, const JavaArgs& args) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({std::string(method), args, std::this_thread::get_id()});
        return {};
    }
    using JavaObject::Call;

    struct Received {
        std::string method;
        JavaArgs args;
        std::thread::id thread;
    };
    // Returns a copy made under the lock, so a test can walk through it while more calls arrive.
    std::vector<Received> Calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    // Goes through Calls and takes no lock itself: the mutex is not recursive, and locking it
    // twice on one thread would be an error.
    std::vector<std::string> Methods() const {
        std::vector<std::string> names;
        for (const auto& c : Calls()) {
            names.push_back(c.method);
        }
        return names;
    }

private:
    std::string name_ = "test.RawListener";
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    std::vector<Received> calls_;
};

class DesktopPlatformTest : public ::testing::Test {
protected:
    // Test name and process id give each test its own folder, and removing it first clears what a
    // crashed run with the same id may have left. The data folder is set before a test installs
    // the platform. With no delay, answers are due at once.
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("desktop_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(getpid()));
        std::filesystem::remove_all(dir_);
        Paths::SetDataDir(dir_);
        JavaBridge::Reset();
        settings.callbackDelaySeconds = 0.0;
        Log::SetSink([](LogLevel, std::string_view) {});
    }
    // Uninstalling comes first, so no late answer meets a cleared registry or a removed folder. It
    // also runs for tests that have already uninstalled the platform themselves.
    void TearDown() override {
        DesktopPlatform::Uninstall();
        JavaBridge::Reset();
        MainThreadQueue::Clear();
        Log::SetSink(nullptr);
        std::filesystem::remove_all(dir_);
    }
    // Kept out of SetUp because the settings are handed over here: a test changes them first and
    // then installs.
    void Install() { DesktopPlatform::Install(settings); }
    // A timeout marks the test as failed, but a fatal assertion leaves only the function it stands
    // in, so the calling test goes on.
    void Wait() { ASSERT_TRUE(DesktopPlatform::WaitIdle(10.0)); }

    // Asks for the library the way the game does, by class name and getInstance. The platform must
    // be installed by then.
    static JavaObjectRef Instance(const char* cls) {
        return JavaClass(cls).CallStatic("getInstance").AsObject();
    }
    static std::shared_ptr<RawListener> Listener() { return std::make_shared<RawListener>(); }

    // Returns the ad library after a successful Init, which loads need. The wait makes sure the
    // answer has arrived before the caller goes on.
    JavaObjectRef ReadyAds() {
        JavaObjectRef ads = Instance(platform_class::AdSdk);
        auto init = Listener();
        ads->Call("Init", {"Admob", JavaValue(), JavaObjectRef(init)});
        Wait();
        EXPECT_EQ(init->Methods(), std::vector<std::string>{"OnSuccessful"});
        return ads;
    }

    DesktopSettings settings;
    std::filesystem::path dir_;
};

} // namespace

TEST_F(DesktopPlatformTest, AdShowsReportInOrderFromTheWorkerThread) {
    struct Case {
        bool rewarded;
        AdOutcome outcome;
        std::vector<std::string> expected;
    };
    // Only a rewarded ad watched to its end brings OnRewarded, and it comes before OnClose. An
    // interstitial reports the same two calls whatever the outcome.
    const Case cases[] = {
        {true, AdOutcome::WatchedToEnd, {"OnShow", "OnRewarded", "OnClose"}},
        {true, AdOutcome::ClosedEarly, {"OnShow", "OnClose"}},
        {false, AdOutcome::WatchedToEnd, {"OnShow", "OnClose"}},
        {false, AdOutcome::ClosedEarly, {"OnShow", "OnClose"}},
    };
    Install();
    JavaObjectRef ads = ReadyAds();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rewarded << " " << static_cast<int>(c.outcome));
        auto load = Listener();
        ads->Call(c.rewarded ? "LoadRewardAd" : "LoadInterstitialAd",
                  {"placement", JavaObjectRef(load)});
        Wait();
        ASSERT_EQ(load->Methods(), std::vector<std::string>{"OnSuccessful"});
        // The headless presenter has no player, so the outcome is queued before the show that will
        // use it.
        DesktopPlatform::Headless()->QueueAdOutcome(c.outcome);
        auto show = Listener();
        ads->Call(c.rewarded ? "ShowRewardAd" : "ShowInterstitialAd", {JavaObjectRef(show)});
        Wait();
        EXPECT_EQ(show->Methods(), c.expected);
        for (const auto& call : show->Calls()) {
            EXPECT_NE(call.thread, std::this_thread::get_id());
        }
        // An ad is shown once: showing again without a load fails.
        auto again = Listener();
        ads->Call(c.rewarded ? "ShowRewardAd" : "ShowInterstitialAd", {JavaObjectRef(again)});
        Wait();
        ASSERT_EQ(again->Methods(), std::vector<std::string>{"OnFail"});
        // Code 300 marks a show with no loaded ad. The successful show above used up the load,
        // which is why each round loads again.
        EXPECT_EQ(again->Calls()[0].args[0].AsInt(), 300);
    }
    // Four rounds give four ads. The repeated shows failed before reaching the presenter and are
    // not counted.
    EXPECT_EQ(DesktopPlatform::Headless()->AdsShown().size(), 4u);
    EXPECT_FLOAT_EQ(DesktopPlatform::Headless()->AdsShown()[0].countdownSeconds,
                    settings.adCountdownSeconds);
}

TEST_F(DesktopPlatformTest, AdLoadsFailBeforeInitOnSettingAndWithoutPlacement) {
    // Set before Install. The three failures below have their own codes, 200, 201 and 202, so each
    // check shows which rule refused the load.
    settings.adLoadsFail = true;
    Install();
    JavaObjectRef ads = Instance(platform_class::AdSdk);
    auto early = Listener();
    ads->Call("LoadRewardAd", {"placement", JavaObjectRef(early)});
    Wait();
    ASSERT_EQ(early->Methods(), std::vector<std::string>{"OnFail"});
    // The missing Init is found before the fail setting is looked at: both apply here, and the
    // code is 200, not 201.
    EXPECT_EQ(early->Calls()[0].args[0].AsInt(), 200);

    // The result isn't needed: getInstance hands out the same library, so the reference obtained
    // earlier is now initialised too.
    ReadyAds();
    auto failing = Listener();
    ads->Call("LoadInterstitialAd", {"placement", JavaObjectRef(failing)});
    Wait();
    EXPECT_EQ(failing->Calls().at(0).args[0].AsInt(), 201);

    // Changes the platform while it runs. With the setting off, the empty placement is the only
    // reason left to refuse the load.
    DesktopPlatform::SetAdLoadsFail(false);
    auto empty = Listener();
    ads->Call("LoadRewardAd", {"", JavaObjectRef(empty)});
    Wait();
    // A missing call makes at throw, which fails the test, where plain indexing would read past
    // the end.
    EXPECT_EQ(empty->Calls().at(0).args[0].AsInt(), 202);
}

TEST_F(DesktopPlatformTest, CsjNeedsItsInfoBeforeInit) {
    Install();
    JavaObjectRef ads = Instance(platform_class::AdSdk);
    auto init = Listener();
    ads->Call("Init", {"CSJ", JavaValue(), JavaObjectRef(init)});
    Wait();
    // Without the four values of SetCsjInfo, Init answers with code 101. That failure isn't final:
    // once they are set, the same call succeeds.
    EXPECT_EQ(init->Calls().at(0).args[0].AsInt(), 101);
    ads->Call("SetCsjInfo", {"id", "key", "r", "i"});
    auto again = Listener();
    ads->Call("Init", {"CSJ", JavaValue(), JavaObjectRef(again)});
    Wait();
    EXPECT_EQ(again->Methods(), std::vector<std::string>{"OnSuccessful"});
}

TEST_F(DesktopPlatformTest, TheStoreReportsConfirmedPurchasesOnThePurchaseListener) {
    // Prices are in millionths of a currency unit, so 4'990'000 reads as $4.99. The second product
    // has no entry, to show that it is still listed.
    settings.microPrices = {{"p1", 4'990'000}};
    Install();
    JavaObjectRef store = Instance(platform_class::Iap);
    auto buyEarly = Listener();
    store->Call("BuyProduct", {"p1", "Consume", JavaObjectRef(buyEarly)});
    Wait();
    EXPECT_EQ(buyEarly->Methods(), std::vector<std::string>{"OnFail"}); // not initialised

    auto init = Listener();
    // Handed over once at Init. Later purchases are reported here, not on the listener given to
    // BuyProduct.
    auto purchases = Listener();
    store->Call("Init", {"Google", JavaValue(), JavaObjectRef(init), JavaObjectRef(purchases)});
    auto products = Listener();
    Wait();
    store->Call("GetProducts",
                {std::vector<std::string>{"p1", "p2"}, "Consume", JavaObjectRef(products)});
    Wait();
    ASSERT_EQ(products->Methods(), std::vector<std::string>{"OnSuccess"});
    const auto list = nlohmann::json::parse(products->Calls()[0].args[0].AsString());
    ASSERT_EQ(list.size(), 2u);
    // Looks at the product without a set price, since that is where a field would most easily be
    // absent.
    for (const char* key : {"id", "name", "describe", "formatPrice", "currency", "microPrice"}) {
        EXPECT_TRUE(list[1].contains(key)) << key;
    }
    EXPECT_EQ(list[0]["formatPrice"], "$4.99");

    // Answers are used in the order they were queued: the first sheet, for p1, is confirmed and
    // the second, for p2, is cancelled.
    DesktopPlatform::Headless()->QueueStoreConfirm(true);
    DesktopPlatform::Headless()->QueueStoreConfirm(false);
    auto buy1 = Listener();
    auto buy2 = Listener();
    store->Call("BuyProduct", {"p1", "Consume", JavaObjectRef(buy1)});
    store->Call("BuyProduct", {"p2", "Consume", JavaObjectRef(buy2)});
    Wait();
    // A confirmed purchase leaves its own listener silent, so code that waits there for success
    // would wait forever. Failure does arrive there.
    EXPECT_TRUE(buy1->Calls().empty());
    EXPECT_EQ(buy2->Methods(), std::vector<std::string>{"OnFail"}); // cancelled
    const auto bought = purchases->Calls();
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].method, "OnSuccess");
    EXPECT_EQ(bought[0].args[0].AsString(), "p1");
    const auto sheets = DesktopPlatform::Headless()->StoreSheetsShown();
    // The cancelled purchase counts too, as its sheet was shown. The purchase attempted before
    // Init showed none.
    ASSERT_EQ(sheets.size(), 2u);
    // The sheet's name is made from the product id: p1 becomes "P 1".
    EXPECT_EQ(sheets[0].name, "P 1");
    EXPECT_EQ(sheets[0].formatPrice, "$4.99");
}

TEST_F(DesktopPlatformTest, TheShareSheetWritesOnlyPlainFileNamesIntoTheDataFolder) {
    Install();
    const JavaClass share(platform_class::ShareSheet);
    const std::vector<uint8_t> png = {0x89, 'P', 'N', 'G'};
    struct Case {
        const char* fileName;
        bool written;
        int result;
    };
    // One plain name is accepted. The others climb out of the folder, name the parent itself or
    // contain a separator, and each is answered with 2 instead of 1.
    for (const Case c : {Case{"Image.png", true, 1}, Case{"../escape.png", false, 2},
                         Case{"..", false, 2}, Case{"a/b.png", false, 2}}) {
        SCOPED_TRACE(c.fileName);
        auto listener = Listener();
        share.CallStatic("Share", {"Share", "https://example.invalid", c.fileName, png,
                                   JavaObjectRef(listener)});
        Wait();
        // A refused name still gets exactly one answer, so the caller is never left waiting.
        ASSERT_EQ(listener->Calls().size(), 1u);
        EXPECT_EQ(listener->Calls()[0].args[0].AsInt(), c.result);
    }
    // Binary mode keeps the bytes as they are, so the comparison covers the exact content.
    std::ifstream in(dir_ / "shared" / "Image.png", std::ios::binary);
    const std::vector<uint8_t> written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written, png);
    // Files go into the "shared" folder, so "../escape.png" would have landed one level up,
    // directly in the data folder.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "escape.png"));
}

TEST_F(DesktopPlatformTest, AnalyticsEventsAreOneJsonLineEach) {
    Install();
    const JavaClass analytics(platform_class::Analytics);
    analytics.CallStatic("TrackEvent",
                         {"a", std::vector<std::string>{}, std::vector<std::string>{}});
    // The quotes and the line break must be escaped in the file. A raw line break would split the
    // event in two, and neither half would parse.
    analytics.CallStatic("TrackEvent", {"b \"quoted\"\nline", std::vector<std::string>{"k"},
                                        std::vector<std::string>{"v"}});
    // Read without a wait: each event has to be in the file when TrackEvent returns.
    std::ifstream in(dir_ / settings.analyticsFile);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    ASSERT_EQ(lines.size(), 2u);
    // Without parameters the field is still there, as an empty object and not null.
    EXPECT_EQ(lines[0], (nlohmann::json{{"event", "a"}, {"params", nlohmann::json::object()}}));
    EXPECT_EQ(lines[1]["event"], "b \"quoted\"\nline");
    // Names and values come as two arrays and are paired by position.
    EXPECT_EQ(lines[1]["params"], (nlohmann::json{{"k", "v"}}));
}

TEST_F(DesktopPlatformTest, UninstallingStopsAnswersAndUnregisters) {
    // Long enough that the answer to Init is still pending when the platform is uninstalled, so
    // the empty list at the end shows it was dropped.
    settings.callbackDelaySeconds = 60.0;
    Install();
    JavaObjectRef ads = Instance(platform_class::AdSdk);
    auto init = Listener();
    ads->Call("Init", {"Admob", JavaValue(), JavaObjectRef(init)});
    DesktopPlatform::Uninstall();
    EXPECT_FALSE(JavaClass(platform_class::AdSdk).IsValid());
    ads->Call("Init", {"Admob", JavaValue(), JavaObjectRef(init)}); // a kept reference is harmless
    EXPECT_TRUE(init->Calls().empty());
}

TEST(DesktopSettings, ReadFromJsonWithDefaultsForTheRest) {
    Log::SetSink([](LogLevel, std::string_view) {});
    // A value of the wrong type costs only its own field: the text "bad" leaves the default
    // countdown, while the entries around it are still read.
    const DesktopSettings s = DesktopSettings::FromJson(
        R"({"adLoadsFail":true,"microPrices":{"x":1},"adCountdownSeconds":"bad","installedPackages":["a"]})");
    EXPECT_TRUE(s.adLoadsFail);
    EXPECT_EQ(s.microPrices.at("x"), 1);
    EXPECT_FLOAT_EQ(s.adCountdownSeconds, DesktopSettings{}.adCountdownSeconds);
    EXPECT_EQ(s.installedPackages, std::vector<std::string>{"a"});
    // Text that doesn't parse gives the defaults instead of an exception.
    EXPECT_FALSE(DesktopSettings::FromJson("[").adLoadsFail);
    Log::SetSink(nullptr);
}

TEST(DesktopSettings, PlausiblePricesAreStablePricePoints) {
    const DesktopSettings s;
    for (const char* id : {"role9", "coin1", "gift1", "doublerole3"}) {
        // None of these ids has a set price, so the price has to come from the id. Asking twice
        // must give the same amount, or the price listed could differ from the one on the sheet.
        const int64_t price = DesktopPlatform::MicroPriceFor(s, id);
        EXPECT_EQ(price, DesktopPlatform::MicroPriceFor(s, id));
        EXPECT_EQ(price % 10'000, 0) << id;
        // Amounts end in .99: 4'990'000, for example, leaves 990'000 after whole units are taken
        // off.
        EXPECT_EQ(price % 1'000'000, 990'000) << id;
    }
}

namespace {

// Shows and never decides, as a player who walks away; keeps the answers it was given.
class UndecidedPresenter final : public DesktopPresenter {
public:
    // Keeps the callback without calling it, so everything the callback captured lives as long as
    // this presenter or until another showing replaces it.
    void ShowAd(const AdShowing&, std::function<void(AdOutcome)> done) override {
        ad = std::move(done);
    }
    void ShowStoreSheet(const StoreSheet&, std::function<void(bool)> done) override {
        store = std::move(done);
    }
    void ShowShareSheet(const ShareSheet&, std::function<void(bool)> done) override {
        share = std::move(done);
    }
    std::function<void(AdOutcome)> ad;
    std::function<void(bool)> store;
    std::function<void(bool)> share;
};

} // namespace

TEST_F(DesktopPlatformTest, ASheetLeftOpenAtShutdownHoldsNothingOfThePlatform) {
    auto presenter = std::make_shared<UndecidedPresenter>();
    // Watches the presenter without owning it, so the last check can tell whether anything else
    // still does.
    std::weak_ptr<UndecidedPresenter> watched = presenter;
    // Calls the platform directly because the fixture's Install passes no presenter.
    DesktopPlatform::Install(settings, presenter);
    {
        const JavaClass share(platform_class::ShareSheet);
        auto listener = Listener();
        share.CallStatic("Share",
                         {"Share", "https://example.invalid", "Image.png",
                          std::vector<uint8_t>{0x89, 'P', 'N', 'G'}, JavaObjectRef(listener)});
    }
    // Makes sure an answer is really being held. Without it the final check could pass with no
    // callback in play.
    ASSERT_TRUE(presenter->share) << "the sheet shows";
    DesktopPlatform::Uninstall();
    // The answer the presenter still holds must not keep the platform (and through it the
    // presenter itself) alive: that would be a cycle nothing frees.
    presenter.reset();
    // Uninstall dropped the platform's reference and the reset dropped the test's. If the kept
    // callback owned the platform, and that owned the presenter, the object would still be alive
    // here.
    EXPECT_TRUE(watched.expired());
}
