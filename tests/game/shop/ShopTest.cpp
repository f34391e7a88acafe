// Shop items and the unlock tracker: the start-up pass, unlock timings by taps, tease values and
// purchases, buying per currency, what items grant, and the waiting and can-buy lists.
#include "game/core/LevelVo.h"
#include "game/core/PlayerVo.h"
#include "game/core/ProductionClock.h"
#include "game/shop/ShopListener.h"
#include "tests/game/core/EconomyFixture.h"

#include <fstream>
#include <sstream>

namespace {

// Builds a small table of item chains and skills, starts a ShopListener on it, and checks how
// purchases, taps, tease values and campaign progress move the tracker. Item state lives in the
// player's archive, while the tracker holds one current item per chain and reacts to the manager's
// events. The manager's waiting list holds what is unlocked but not yet bought, and its can-buy
// list holds the part of it that the balance covers. Tests prepare the archive before calling
// Init, because Init reads it. A last test runs the shipped configuration with no fixture and so
// resets the global state itself.
constexpr int32_t kCoin = 0;
constexpr int32_t kSon = 1;
constexpr int32_t kMoney = 2;

class Shop : public EconomyTest {
protected:
    // The listener is not initialised here, so that a test can still change the archive, the skill
    // levels or the base speed before its own Init call.
    void SetUp() override {
        EconomyTest::SetUp();
        // Houses: 1001 owned from the start, 1002 after 5 taps, 1003 after 1002.
        AddItem(1001, 0, kCoin, 3, -1, 0, {1.0f, 1.0f});
        AddItem(1002, 10, kCoin, 3, 0, 5, {2.0f, 1.5f});
        AddItem(1003, 20, kCoin, 3, -1, 0, {3.0f, 2.0f});
        // Flash items: sons, then money.
        AddItem(2001, 5, kSon, 2, -1, 0, {3.0f});
        // Paying in money takes nothing from the in-game balances: buying this item leaves the
        // sons as they were.
        AddItem(2002, 7, kMoney, 2, -1, 0, {5.0f});
        // Role 101's items: tease value 3, then 5.
        AddItem(3001, 0, kCoin, 2, 101, 3, {2.0f});
        AddItem(3002, 0, kCoin, 2, 101, 5, {3.0f});
        // A chain whose second item needs taps.
        AddItem(4001, 1, kCoin, 2, -1, 0);
        // Same tap threshold as 1002, but the item only becomes current after 4001 is bought, so
        // the threshold can be passed while the tracker is still on 4001.
        AddItem(4002, 1, kCoin, 2, 0, 5);
        for (int32_t n = 1; n <= 6; ++n) {
            SkillConfig& s = AddSkillLevel(n, 1, {1.0f}, 10.0f, 60, 2);
            // Skill n needs campaign level n, so raising the level by one makes exactly one more
            // skill available.
            s.unLockLevel = n;
            s.price = 1000;
            AddSkillLevel(n, 2, {2.0f}, 10.0f, 60, 2).price = 1000;
        }
        // High enough to keep the campaign closed during Init unless a test raises the base speed
        // to 1000 itself.
        GameConfig::globalConfig.unlockBattleSpeed = 1000;
    }

    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // A missing entry fails the test and then reads as Lock, which avoids a null dereference.
    ItemStateType State(int32_t id) {
        const auto* entry = player().itemVoDict->Find(id);
        EXPECT_NE(entry, nullptr) << id;
        return entry ? (*entry)->state : ItemStateType::Lock;
    }
    bool HasEntry(int32_t id) { return player().itemVoDict->Contains(id); }
    // One id per chain, in table order: index 1 is the 2001 chain and the last element is the 4001
    // chain. The id is the item the chain currently stands on, whether or not the archive has an
    // entry for it.
    std::vector<int32_t> Tracked() const {
        std::vector<int32_t> ids;
        for (const auto& s : listener.itemStates) {
            ids.push_back(s->id());
        }
        return ids;
    }
    // The counter goes up before the event is raised, so a handler that compares it with a
    // threshold already counts this tap: the fifth call shows 5, not 4.
    void Tap() {
        ++player().clickHouseCount;
        GameEventTestRaiser::Raise(mgr().events().ClickHouseEvent);
    }
    // Returns whether the success action ran. The action writes to a local, so this relies on
    // BuyItem calling it before it returns.
    bool Buy(int32_t id) {
        bool ok = false;
        mgr().BuyItem(
            id, [&] { ok = true; }, nullptr);
        return ok;
    }

    // Does not subscribe to anything until Init. DestroyedTrackerUnsubscribes depends on that when
    // it expects exactly one tap handler while this member also exists.
    ShopListener listener;
};

using Ids = std::vector<int32_t>;

} // namespace

TEST_F(Shop, FreshArchiveStart) {
    listener.Init();
    EXPECT_EQ(State(1001), ItemStateType::Sell);
    EXPECT_EQ(State(1002), ItemStateType::Lock);
    EXPECT_EQ(State(1003), ItemStateType::Lock);
    EXPECT_EQ(State(2001), ItemStateType::UnLock);
    EXPECT_EQ(State(2002), ItemStateType::Lock);
    EXPECT_FALSE(HasEntry(3001)); // a role chain waits for its role
    // The first chain already stands on 1002 because 1001 is owned. The role chain is tracked at
    // 3001 even though the archive has no entry for it yet.
    EXPECT_EQ(Tracked(), (Ids{1002, 2001, 3001, 4001}));
    EXPECT_EQ(mgr().waitBuyItemIds(), (Ids{2001, 4001}));
    // The free first item is announced as unlocked, but becoming owned at start-up raises no Sell
    // event.
    EXPECT_EQ(log.Only({"Unlocked", "Sell"}),
              (Names{"Unlocked1001", "Unlocked2001", "Unlocked4001"}));
    // Item 1001 is owned without its effect.
    EXPECT_EQ(player().baseSpeedMul, 1.0f);
    EXPECT_EQ(player().clickAddCount, 1);
    EXPECT_TRUE(mgr().CheckOwnerItem(1001));
    EXPECT_FALSE(mgr().CheckOwnerItem(2001));
}

TEST_F(Shop, RestartResumesFromTheArchive) {
    listener.Init();
    player().coin = 1;
    ASSERT_TRUE(Buy(4001));
    // Simulates a restart: the manager is dropped and then given the same archive, so what
    // survives is what the archive holds. A new tracker is needed because `listener` was started
    // before the reset.
    GameMgr::ResetForTests();
    mgr().SetGameData(*data);
    ShopListener again;
    again.Init();
    std::vector<int32_t> tracked;
    for (const auto& s : again.itemStates) {
        tracked.push_back(s->id());
    }
    // 4001 is stored as sold, so its chain resumes at 4002. That item is still locked and
    // therefore missing from the waiting list below.
    EXPECT_EQ(tracked, (Ids{1002, 2001, 3001, 4002}));
    EXPECT_EQ(mgr().waitBuyItemIds(), (Ids{2001}));
}

TEST_F(Shop, TapThresholdMetBeforeThePurchaseUnlocksAtTheNextTap) {
    listener.Init();
    // Set directly, without the event, so nothing is checked yet although 10 is past both
    // thresholds of 5.
    player().clickHouseCount = 10;
    player().coin = 1;
    ASSERT_TRUE(Buy(4001));
    EXPECT_EQ(Tracked().back(), 4002);
    // Buying the predecessor moves the tracker on but does not check the tap count. The next tap
    // event does, with the count at 11.
    EXPECT_EQ(State(4002), ItemStateType::Lock);
    Tap();
    EXPECT_EQ(State(4002), ItemStateType::UnLock);
    EXPECT_EQ(State(1002), ItemStateType::UnLock); // its 5 taps were also reached
}

TEST_F(Shop, TapCountUnlocksAtTheThreshold) {
    listener.Init();
    for (int i = 0; i < 4; ++i) {
        Tap();
    }
    EXPECT_EQ(State(1002), ItemStateType::Lock);
    Tap();
    EXPECT_EQ(State(1002), ItemStateType::UnLock);
    // The list keeps the order of unlocking, not of ids: 1002 goes to the end because it was
    // unlocked last.
    EXPECT_EQ(mgr().waitBuyItemIds(), (Ids{2001, 4001, 1002}));
}

TEST_F(Shop, RoleItemsFollowTheRolesTeaseValue) {
    listener.Init();
    // Starts from a known value so that the sums are exact: 0 + 2 stays below 3, and 2 + 1 meets
    // it, which is enough.
    role(101).value = 0;
    mgr().AddTeaseValue(101, 2); // 2: below 3
    EXPECT_FALSE(HasEntry(3001));
    mgr().AddTeaseValue(102, 5); // another role
    EXPECT_FALSE(HasEntry(3001));
    mgr().AddTeaseValue(101, 1); // 3
    EXPECT_EQ(State(3001), ItemStateType::UnLock);
    // Reaching the first threshold also creates the entry of the chain's next item, as locked.
    EXPECT_EQ(State(3002), ItemStateType::Lock);
    // The next threshold is met before 3001 is bought: 3002 unlocks at that purchase.
    mgr().AddTeaseValue(101, 3); // 6
    EXPECT_EQ(State(3002), ItemStateType::Lock);
    ASSERT_TRUE(Buy(3001));
    // Unlike a tap threshold, a tease threshold that is already met is checked at the purchase
    // itself: 6 is at least 5, so no further event is needed.
    EXPECT_EQ(State(3002), ItemStateType::UnLock);
    EXPECT_EQ(role(101).speedMul, 2.0f);
}

TEST_F(Shop, LastItemOfAChainLeavesTheTrackerOnIt) {
    listener.Init();
    player().sonsCount = 5;
    ASSERT_TRUE(Buy(2001));
    EXPECT_EQ(player().flashMaxCount, 3);
    EXPECT_EQ(State(2002), ItemStateType::UnLock); // unlocked by its predecessor's purchase
    ASSERT_TRUE(Buy(2002));                        // money: settled elsewhere, nothing taken
    EXPECT_EQ(player().sonsCount, 0);
    EXPECT_EQ(player().flashMaxCount, 5);
    // With no successor to move to, the chain stays on its sold last item. Later taps and coins
    // must not unlock it again or change its state.
    EXPECT_EQ(Tracked()[1], 2002);
    log.Take();
    Tap();
    mgr().AddCoin(100, false);
    EXPECT_TRUE(log.Only({"Unlocked"}).size() <= 1); // 1002 may unlock; chain 2 does nothing
    EXPECT_EQ(State(2002), ItemStateType::Sell);
}

TEST_F(Shop, CanBuyListFollowsTheBalance) {
    listener.Init();
    for (int i = 0; i < 5; ++i) {
        Tap();
    }
    // Empties the log so that the RedShop counts below cover the balance changes only, not the
    // unlocking taps.
    log.Take();
    EXPECT_TRUE(mgr().canBuyItemIds().empty());
    mgr().AddCoin(10, false); // 1002 costs 10, 4001 costs 1
    // Both become affordable in one change and are added in waiting order, with one RedShop for
    // each.
    EXPECT_EQ(mgr().canBuyItemIds(), (Ids{4001, 1002}));
    EXPECT_EQ(log.Only({"RedShop"}), (Names{"RedShop", "RedShop"}));
    log.Take();
    mgr().SubCoin(5);
    // 10 - 5 leaves 5 coins: still enough for 4001 at 1, too few for 1002 at 10, so one item drops
    // out and one RedShop follows.
    EXPECT_EQ(mgr().canBuyItemIds(), (Ids{4001}));
    EXPECT_EQ(log.Only({"RedShop"}), (Names{"RedShop"}));
    // Items priced in money, ads or shares are compared with the sons.
    player().sonsCount = 0;
    // Unlocked by hand, without buying 2001, so that both items of the chain wait at once.
    mgr().UnlockItem(2002);
    EXPECT_FALSE(mgr().CheckItemCanBuy(2002));
    mgr().AddSon(7);
    EXPECT_TRUE(mgr().CheckItemCanBuy(2002));
    // 7 sons cover 2001 at 5 and 2002 at 7. They are appended after 4001, although 2001 stands
    // before it in the waiting list: this list follows the order in which items became affordable.
    EXPECT_EQ(mgr().canBuyItemIds(), (Ids{4001, 2001, 2002}));
}

TEST_F(Shop, BuyingPaysGrantsAndAnnounces) {
    listener.Init();
    for (int i = 0; i < 5; ++i) {
        Tap();
    }
    int failed = 0;
    // One coin short of the price, so only the failure action runs and the item stays unlocked for
    // a later attempt.
    player().coin = 9;
    mgr().BuyItem(1002, nullptr, [&] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(State(1002), ItemStateType::UnLock);
    // Not unlocked: neither action runs.
    bool any = false;
    mgr().BuyItem(
        1003, [&] { any = true; }, [&] { any = true; });
    EXPECT_FALSE(any);

    player().coin = 10;
    log.Take();
    ASSERT_TRUE(Buy(1002));
    EXPECT_EQ(player().coin, 0);
    EXPECT_EQ(player().baseSpeedMul, 1.5f);
    EXPECT_EQ(player().clickAddCount, 2);
    EXPECT_EQ(State(1002), ItemStateType::Sell);
    // Payment, effect, sale, then the unlocking of the next item. 1003 has no condition of its
    // own, so the purchase of 1002 is enough.
    EXPECT_EQ(log.Only({"Coin", "Speed", "Sell", "Unlocked"}),
              (Names{"Coin", "Speed", "Sell1/1002", "Unlocked1003"}));
    EXPECT_EQ(State(1003), ItemStateType::UnLock);
    EXPECT_EQ(mgr().waitBuyItemIds(), (Ids{2001, 4001, 1003}));
}

TEST_F(Shop, SkillsJoinTheListsAtStartAndAsTheCampaignAdvances) {
    (*player().skillList)[0] = nullptr;
    // The slot was just emptied, so GetSkillVo first creates a new state there. Level -2 means
    // locked, 0 unlocked but not bought, and 1 or more bought; Init turns the old -1 into 0.
    mgr().GetSkillVo(1)->level = -1; // an older archive's unlocked skill
    mgr().GetSkillVo(2)->level = 0;
    mgr().GetSkillVo(3)->level = 2; // at its last level
    campaign().currentLevel = 2;
    listener.Init();
    EXPECT_EQ(mgr().GetSkillVo(1)->level, 0);
    // Skills share the list with items and are added after them. Skill 3 is missing because it has
    // no level left to buy, and 4 to 6 because they are locked.
    EXPECT_EQ(mgr().waitBuyItemIds(), (Ids{2001, 4001, 1, 2}));

    // Conquering level 3 unlocks skill 3's successor with unlock level 3: skill numbers 4 to 6
    // need levels 4 to 6.
    mgr().GetSkillVo(3)->level = -2;
    // The level must be raised before the event, as the handler compares it with the unlock
    // levels.
    campaign().currentLevel = 3;
    GameEventTestRaiser::Raise(mgr().events().PassLevelEvent);
    EXPECT_EQ(mgr().GetSkillVo(3)->level, 0);
    EXPECT_EQ(mgr().GetSkillVo(4)->level, -2);
    EXPECT_EQ(mgr().waitBuyItemIds().back(), 3);

    player().coin = 1000;
    mgr().UpgradeSkill(3, nullptr, nullptr);
    EXPECT_EQ(mgr().GetSkillVo(3)->level, 1);
    EXPECT_EQ(mgr().waitBuyItemIds().back(), 3); // level 2 is still to buy
    player().coin = 1000;
    // This buys level 2, the last one, so the skill leaves the waiting list. The purchase of level
    // 1 kept it there.
    mgr().UpgradeSkill(3, nullptr, nullptr);
    EXPECT_EQ(mgr().waitBuyItemIds(), (Ids{2001, 4001, 1, 2}));
}

TEST_F(Shop, CampaignOpensAtStartWhenTheBaseSpeedIsEnough) {
    player().levelRewardSpeed = 999.0f;
    listener.Init();
    EXPECT_EQ(campaign().currentLevel, 0);

    GameMgr::ResetForTests();
    mgr().SetGameData(*data);
    // The threshold is inclusive: 999 left the campaign closed, 1000 opens level 1. The same Init
    // also unlocks skill 1, whose unlock level has now been reached.
    player().levelRewardSpeed = 1000.0f;
    ShopListener again;
    again.Init();
    EXPECT_EQ(campaign().currentLevel, 1);
    EXPECT_EQ(mgr().GetSkillVo(1)->level, 0); // unlock level 1
    EXPECT_EQ(mgr().GetSkillVo(2)->level, -2);
}

TEST_F(Shop, MarkingAnItemTwiceIsRefused) {
    listener.Init();
    // 1001 is owned since Init. Accepting the call would turn it from sold back to unlocked, and
    // it could be bought a second time.
    mgr().UnlockItem(1001);
    EXPECT_TRUE(Logged("already owner this item1001"));
    EXPECT_EQ(State(1001), ItemStateType::Sell);
}

TEST_F(Shop, TipEntryOfAnOlderArchiveWaitsToBeBought) {
    GameMgr::ResetForTests();
    auto vo = std::make_unique<ItemVo>();
    vo->id = 2001;
    vo->state = ItemStateType::Tip;
    data->playerVo->itemVoDict->Add(2001, std::move(vo));
    // The entry and the old version number are put into the archive before it is handed to the
    // manager, so the start-up sees them as loaded data.
    data->playerVo->version = 0;
    mgr().SetGameData(*data);
    ShopListener again;
    again.Init();
    EXPECT_EQ(State(2001), ItemStateType::UnLock);
    EXPECT_EQ(mgr().waitBuyItemIds().front(), 2001);
}

TEST_F(Shop, DestroyedTrackerUnsubscribes) {
    {
        ShopListener scoped;
        scoped.Init();
        EXPECT_EQ(mgr().events().ClickHouseEvent.HandlerCount(), 1u);
    }
    EXPECT_EQ(mgr().events().ClickHouseEvent.HandlerCount(), 0u);
    EXPECT_EQ(mgr().events().CheckShopItemStateChangeEvent.HandlerCount(), 1u); // the recorder
    // Raises the tap and coin events after the tracker is gone; a handler left behind would run on
    // a destroyed object.
    Tap();
    mgr().AddCoin(1, false);
}

// The shipped configuration through a first session's economy: the tracker's start, a few
// attacks, taps and the production clock.
TEST(ShippedEconomy, FirstSessionRunsOnTheShippedTables) {
    GameMgr::ResetForTests();
    std::ifstream in(std::string(GAME_ASSETS_DIR) + "/config/GameConfig.json");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(GameConfig::LoadFromText(text.str()).ok);
    engine::Log::SetEnabled(false);
    engine::Time::Reset();
    // A fixed seed makes the run repeatable.
    engine::Random::InitState(3);

    GameData data;
    GameMgr& mgr = GameMgr::instance();
    // Must come before SetGameData: a new archive takes its starting sons from this configuration,
    // as checked below.
    mgr.SetMigrationConfig({GameConfig::globalConfig.initSonCount, nullptr});
    mgr.SetGameData(data);
    ShopListener shop;
    shop.Init();
    const PlayerVo& p = *mgr.playerVo();
    EXPECT_TRUE(mgr.CheckOwnerItem(1001));
    EXPECT_EQ(p.sonsCount, GameConfig::globalConfig.initSonCount);
    EXPECT_GE(mgr.levelVo()->currentLevel, GameConfig::globalConfig.unlockBattleSpeed <= 0 ? 1 : 0);

    ProductionClock clock;
    for (int i = 0; i < 120; ++i) {
        // 120 frames of half a second make one minute of play, with one attack per frame on top of
        // the production.
        engine::Time::SetFixedStep(0.5f);
        engine::Time::BeginFrame(0.0);
        clock.Frame();
        mgr.AttackMap();
    }
    EXPECT_GE(p.sonsCount, 0);
    if (mgr.levelVo()->currentLevel >= 1) {
        // Sons were spent on the campaign (on the level still fought or on passed ones).
        EXPECT_GT(mgr.levelVo()->currentLevelKillSonCount +
                      static_cast<int64_t>(mgr.levelVo()->levelDatas->size()),
                  0);
    }
    // The manager is reset while `data`, the local it was given, still exists. The other calls
    // restore the global configuration, log and clock for the tests that follow.
    GameMgr::ResetForTests();
    GameConfig::Clear();
    engine::Log::SetEnabled(true);
    engine::Time::SetFixedStep(0.0f);
    engine::Time::Reset();
}
