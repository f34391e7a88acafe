// One coin pack of the coin shop: its price (the store's, or the configured one followed by
// "$"), "+" and its coins, and the first-purchase doubling badge while the pack was never
// bought. A tap starts the store purchase; the coins come through the purchase dispatch one
// frame after the store reports success, and the badge goes then.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/core/CoinConfig.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
} // namespace engine
class IAP;

class CoinBtn : public engine::Component {
public:
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::Text> countText;
    engine::Handle<engine::GameObject> doubleIcon;
    // The pack's picture: "ui/shop/coin_pack_<record index + 1>.svg" when that file exists.
    engine::Handle<engine::Image> icon;
    CoinConfig config;

    CoinBtn() = default;
    CoinBtn(const CoinBtn& other);
    ~CoinBtn() override;

    void SetData(const CoinConfig& record);
    void OnClickBuyCoin();
    void OnBuySuccessful(const std::string& productId);

protected:
    void Awake() override;
    // The store's price list may arrive after the shop was built: the price is shown again
    // each time the coin shop opens.
    void OnEnable() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ShowPrice();

    std::weak_ptr<IAP> iap_;
    int token_ = 0;
    bool wired_ = false;
};
