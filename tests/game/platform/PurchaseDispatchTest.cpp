// The purchase dispatch: grants by product-id prefix, one frame after the purchase was reported.
#include "game/platform/PurchaseDispatch.h"

#include "PlatformFixture.h"
#include "game/platform/IAP.h"

namespace {

// Writes each grant down as a line of text, so a test can compare what was granted, with which
// arguments and in which order, in a single check. The red dot id is kept apart as plain state,
// because the dispatch reads it before deciding whether to raise it. The tests call Dispatch
// directly for the prefix rules, and go through Connect, the purchase event and Update for the
// one-frame delay.
class RecordingGrants final : public PurchaseGrants {
public:
    void AddTeaseValue(int roleId, int amount) override {
        calls.push_back("AddTeaseValue " + Pair(roleId, amount));
    }
    void RefreshFigure(int roleId) override {
        calls.push_back("RefreshFigure " + std::to_string(roleId));
    }
    void UnlockDoubleModel(int roleId, int type) override {
        calls.push_back("UnlockDoubleModel " + Pair(roleId, type));
    }
    void BuyGift(const std::string& productId) override { calls.push_back("BuyGift " + productId); }
    void BuyCoin(const std::string& productId) override { calls.push_back("BuyCoin " + productId); }
    int GetRedDotId() const override { return redDotId; }
    void SetRedDotId(int id) override { redDotId = id; }

    static std::string Pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }

    std::vector<std::string> calls;
    int redDotId = 0;
};

} // namespace

TEST(PurchaseDispatch, GrantsByThePrefixOfTheProductId) {
    struct Case {
        const char* id;
        int redDotBefore;
        std::vector<std::string> calls;
        int redDotAfter;
    };
    // The number after the prefix plus 100 is the role id: role10 gives 110. The red dot becomes
    // the number minus 1 if that is higher, so role10 raises 3 to 9 but leaves 10, and role9
    // leaves 8. An id matching no prefix, such as \"ro\", is treated as a gift.
    const Case cases[] = {
        {"role10", 3, {"AddTeaseValue 110,1", "RefreshFigure 110"}, 9},
        {"role10", 10, {"AddTeaseValue 110,1", "RefreshFigure 110"}, 10}, // never lowered
        {"role9", 8, {"AddTeaseValue 109,1", "RefreshFigure 109"}, 8},
        {"doublerole3", 0, {"UnlockDoubleModel 103,3"}, 0},
        {"coin1", 0, {"BuyCoin coin1"}, 0},
        {"coin_pack_3", 0, {"BuyCoin coin_pack_3"}, 0},
        {"gift1", 0, {"BuyGift gift1"}, 0},
        {"giftpack_2", 0, {"BuyGift giftpack_2"}, 0},
        {"ro", 0, {"BuyGift ro"}, 0},
        {"role", 0, {}, 0},           // no role number: logged, nothing granted
        {"role9999999999", 0, {}, 0}, // a number that fits no role
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // A new recorder per case keeps the calls of one id out of the next comparison.
        RecordingGrants grants;
        grants.redDotId = c.redDotBefore;
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        // Called directly on a temporary, which bypasses the event and the wait for the next
        // frame.
        PurchaseDispatch(grants).Dispatch(c.id);
        engine::Log::SetSink(nullptr);
        EXPECT_EQ(grants.calls, c.calls);
        EXPECT_EQ(grants.redDotId, c.redDotAfter);
    }
}

TEST(PurchaseDispatch, AReportedPurchaseIsGrantedOneFrameLater) {
    engine::Time::Reset();
    RecordingGrants grants;
    // Built without a platform or SdkManager: the test raises the event itself, so no store is
    // needed. The pointer stays in the outer scope so that the event can still be inspected after
    // the dispatch is destroyed.
    auto iap = std::make_shared<IAP>("com.brenvo.iap.IAP", SdkValues{});
    {
        PurchaseDispatch dispatch(grants);
        dispatch.Connect(iap);
        engine::Time::BeginFrame(0.016);
        iap->BuyProductSuccessfulEvent.Invoke("role10");
        // Two purchases in one frame have to be held together and granted in the order they were
        // reported.
        iap->BuyProductSuccessfulEvent.Invoke("gift1");
        dispatch.Update(); // the same frame
        EXPECT_TRUE(grants.calls.empty());
        // Starting a new frame is what makes the waiting purchases due.
        engine::Time::BeginFrame(0.016);
        dispatch.Update();
        EXPECT_EQ(grants.calls, (std::vector<std::string>{"AddTeaseValue 110,1",
                                                          "RefreshFigure 110", "BuyGift gift1"}));
        // Granted purchases have to leave the queue, or the next Update would grant them again.
        EXPECT_EQ(dispatch.PendingCount(), 0u);
    }
    // Destroyed: its handler is gone from the event.
    EXPECT_EQ(iap->BuyProductSuccessfulEvent.Count(), 0u);
    engine::Time::Reset();
}

TEST(PurchaseDispatch, ABridgeGoneFirstLeavesNothingToUndo) {
    RecordingGrants grants;
    PurchaseDispatch dispatch(grants);
    auto iap = std::make_shared<IAP>("com.brenvo.iap.IAP", SdkValues{});
    dispatch.Connect(iap);
    // Drops the test's own reference before the dispatch has disconnected. Disconnect and
    // Connect(nullptr) must then both get through with no bridge to work on.
    iap.reset();
    dispatch.Disconnect();
    dispatch.Connect(nullptr);
    EXPECT_TRUE(grants.calls.empty());
}

using PurchaseDispatchFlow = PlatformFixture;

TEST_F(PurchaseDispatchFlow, ABoughtDoubleModelIsUnlockedThroughTheStoreSheet) {
    StartSdk();
    RecordingGrants grants;
    PurchaseDispatch dispatch(grants);
    // Connected before the purchase, because the event is raised inside Pump and is not repeated
    // for later handlers.
    dispatch.Connect(SdkManager::instance().iap);
    AdvanceTo(5.0f);
    SdkManager::instance().BuyProduct("doublerole3");
    Pump(); // the purchase is reported in this frame...
    // No new frame has begun since AdvanceTo(5.0f), so this Update still belongs to the frame of
    // the report and must grant nothing.
    dispatch.Update();
    EXPECT_TRUE(grants.calls.empty());
    AdvanceTo(5.1f); // ...and granted in the next
    dispatch.Update();
    EXPECT_EQ(grants.calls, std::vector<std::string>{"UnlockDoubleModel 103,3"});
}
