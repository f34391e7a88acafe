// The bridge to the purchase library: initialisation for the configured store, the product list,
// purchases with their 3-second gap, and the turning of a reported purchase into analytics and
// BuyProductSuccessfulEvent. Main thread only.
#pragma once

#include "engine/bridge/JavaObject.h"
#include "game/platform/ProductData.h"
#include "game/platform/SdkValues.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class IAPCallback;

// A multicast event with one string argument: handlers run in subscription order over the list
// as it was when the raise began.
class ProductEvent {
public:
    using Handler = std::function<void(const std::string&)>;
    // Returns a token for Remove.
    int Add(Handler handler);
    void Remove(int token);
    void Invoke(const std::string& productId) const;
    size_t Count() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, std::shared_ptr<Handler>>> handlers_;
    int nextToken_ = 1;
};

class IAP : public std::enable_shared_from_this<IAP> {
public:
    static constexpr float MinBuyGap = 3.0f;

    IAP(std::string className, SdkValues values);

    // `completion` (may be empty) runs once the library is ready and the product list was asked
    // for.
    void Initialization(std::function<void()> completion = nullptr);
    // The product's store details; nothing while the list has not arrived or lacks the id.
    const ProductData* GetProductById(const std::string& id) const;
    void BuyProducts(const std::string& id);
    void ShareImg(const std::string& imagePath, std::function<void()> success,
                  std::function<void(int)> failure);
    void ShareText(const std::string& text, std::function<void()> success,
                   std::function<void(int)> failure);

    std::string className;
    engine::JavaObjectRef jo;
    engine::JavaObjectRef activity;
    std::optional<std::map<std::string, ProductData>> products;
    bool _inited = false;
    ProductEvent BuyProductSuccessfulEvent;
    std::shared_ptr<IAPCallback> purchaseCallback;
    float lastShowTime = 0.0f;

private:
    void InitProducts();
    void OnPurchaseSuccessful(const std::string& id);
    engine::JavaValue CallLibrary(const char* method, const engine::JavaArgs& args);

    SdkValues values_;
};
