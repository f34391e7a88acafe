// The shop unlock tracker: follows the next item to buy of every chain and unlocks it when its
// condition is met (house taps, a role's tease value, the purchase of the item before it), and
// keeps the shop's waiting and can-buy lists current. Created once after the main panel opens;
// it stays subscribed for the rest of the run and unsubscribes only when it is destroyed.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct EnhancementConfig;
class GameMgr;

class ShopListener {
public:
    // The next item of one chain.
    class ItemState {
    public:
        explicit ItemState(int32_t id);

        const EnhancementConfig* enhancementConfig = nullptr;
        int32_t lastId = 0; // the item before it in the chain; 0 for a chain's first item

        int32_t id() const;
        // The tracked item is not reached yet or still locked.
        bool isListener() const;
        // There is no item before it, or that item is owned.
        bool checkLastItemOwner() const;

        void OnClickHouse();
        void OnAddTeaseValue(int32_t roleId, int32_t value);
        void BuyItem(int32_t boughtId);
    };

    static constexpr int32_t kChainCount = 12;

    ShopListener() = default;
    ShopListener(const ShopListener&) = delete;
    ShopListener& operator=(const ShopListener&) = delete;
    ~ShopListener();

    std::vector<std::unique_ptr<ItemState>> itemStates;

    // The start-up pass over the archive, then the subscriptions.
    void Init();

private:
    void OnClickHouse();
    void OnTeaseValueChange(int32_t roleId, int32_t value);
    void OnItemSell(int32_t kind, int32_t id);
    void OnPassLevel();
    void OnCheckShopItemState();
    // Skills whose unlock level the campaign has reached become buyable.
    void CheckSkillUnlock();

    GameMgr* subscribedTo_ = nullptr;
};
