// The purchase bridge. Library callbacks arrive through proxies on the main thread; handlers hold
// the bridge weakly, so a callback that arrives after the bridge is gone does nothing.
#include "game/platform/IAP.h"

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/bridge/JavaClass.h"
#include "game/platform/IAPCallback.h"
#include "game/platform/PlatformActivity.h"
#include "game/platform/PlatformServices.h"
#include "game/platform/ProductType.h"

#include <charconv>

namespace {

// The float's shortest decimal text that reads back as the same float: 4.99f → "4.99".
std::string FloatText(float value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

// Both share calls use this. Either function may be empty: IAPCallback tests a callback before it
// calls it, so that outcome is then ignored.
std::shared_ptr<IAPCallback> ShareListener(std::function<void()> success,
                                           std::function<void(int)> failure) {
    auto listener = std::make_shared<IAPCallback>();
    listener->OnSuccessfulCallback = std::move(success);
    listener->OnFailCallback = std::move(failure);
    return listener;
}

} // namespace

// Tokens count up from 1 and are not reused, so a stale token cannot remove a later handler, and 0
// matches no subscription.
int ProductEvent::Add(Handler handler) {
    const int token = nextToken_++;
    handlers_.emplace_back(token, std::make_shared<Handler>(std::move(handler)));
    return token;
}

// A token that is unknown or already removed changes nothing.
void ProductEvent::Remove(int token) {
    std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; });
}

// The snapshot shares ownership of the handlers, so one removed during the raise stays alive and
// still gets its turn, while one added during it first runs at the next raise.
void ProductEvent::Invoke(const std::string& productId) const {
    const auto snapshot = handlers_; // a handler may add or remove handlers
    for (const auto& [token, handler] : snapshot) {
        // Add accepts an empty function, and calling one would throw.
        if (*handler) {
            (*handler)(productId);
        }
    }
}

IAP::IAP(std::string className_, SdkValues values)
    : className(std::move(className_)), values_(std::move(values)) {}

// Without a library object the call is logged and an empty value comes back. A listener passed in
// args is then never called, so no caller may count on an answer.
engine::JavaValue IAP::CallLibrary(const char* method, const engine::JavaArgs& args) {
    if (!jo) {
        engine::Log::Error(std::string("purchase library missing; ") + method + " skipped");
        return {};
    }
    return jo->Call(method, args);
}

void IAP::Initialization(std::function<void()> completion) {
    // Needs an IAP already owned by a shared_ptr. Without such an owner the weak pointer is empty
    // and the handlers below would find no bridge.
    std::weak_ptr<IAP> weak = weak_from_this();
    // Completed purchases come back through this one listener, handed over once in Init, and not
    // through the listener passed with each BuyProduct call.
    purchaseCallback = std::make_shared<IAPCallback>();
    purchaseCallback->OnSuccessfulContentCallback = [weak](const std::string& id) {
        if (auto self = weak.lock()) {
            self->OnPurchaseSuccessful(id);
        }
    };
    // Fetched before the channel tests: the share calls need jo but do not look at _inited, so
    // they can work for a store where buying stays off.
    jo = engine::JavaClass(className).CallStatic("getInstance").AsObject();
    activity = CurrentActivity();
    if (values_.channel == "China") {
        _inited = false;
        engine::Log::Error("not this channel store");
        return;
    }
    if (values_.subChannel != "Google" && values_.subChannel != "Huawei") {
        return;
    }
    // Set before Init is called because InitProducts returns at once while it is false. The
    // success handler does not set it; the failure handler takes it back.
    _inited = true;
    engine::Log::Info(values_.subChannel);

    auto initListener = std::make_shared<IAPCallback>();
    initListener->OnFailCallback = [weak](int code) {
        engine::Log::Warning(std::to_string(code) + "iap error");
        if (auto self = weak.lock()) {
            self->_inited = false;
        }
    };
    // InitProducts only sends the request, so completion runs without waiting for the list, and
    // GetProductById may still return null at that point.
    initListener->OnSuccessfulCallback = [weak, completion = std::move(completion)] {
        if (auto self = weak.lock()) {
            self->InitProducts();
        }
        if (completion) {
            completion();
        }
    };
    CallLibrary("Init", {values_.subChannel, activity, engine::JavaObjectRef(initListener),
                         engine::JavaObjectRef(purchaseCallback)});
}

void IAP::InitProducts() {
    if (!_inited) {
        return;
    }
    auto listener = std::make_shared<IAPCallback>();
    std::weak_ptr<IAP> weak = weak_from_this();
    listener->OnSuccessfulContentCallback = [weak](const std::string& content) {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        // Parsed before products is touched, so an unreadable answer leaves the earlier list in
        // place.
        std::optional<std::vector<ProductData>> list = ProductData::ListFromJson(content);
        if (!list) {
            engine::Log::Warning("init product fail: the product list is not a JSON array");
            return;
        }
        // Replaces the whole map, which invalidates pointers handed out by GetProductById. An
        // empty array gives an empty map, not an unset one.
        self->products.emplace();
        for (ProductData& p : *list) {
            // The key is a copy, so the stored product keeps its own id. When two entries share an
            // id, the later one wins.
            std::string id = p.id;
            (*self->products)[std::move(id)] = std::move(p);
        }
    };
    listener->OnFailCallback = [](int code) {
        engine::Log::Warning("init product fail" + std::to_string(code));
    };
    CallLibrary("GetProducts", {values_.IAPProductIds, ProductTypeName(ProductType::Consume),
                                engine::JavaObjectRef(listener)});
}

// The pointer leads into the map and holds only until the next list arrives: use it at once and
// don't store it.
const ProductData* IAP::GetProductById(const std::string& id) const {
    if (!products) {
        return nullptr;
    }
    auto it = products->find(id);
    return it != products->end() ? &it->second : nullptr;
}

// Calls that come too soon are dropped, not queued: after a purchase request at 10.0 s, one at
// 12.5 s is ignored and one at 13.0 s goes through.
void IAP::BuyProducts(const std::string& id) {
    const float now = engine::Time::time();
    if (now - lastShowTime < MinBuyGap) {
        return;
    }
    if (!_inited) {
        return;
    }
    // Set only once both tests have passed, so a refused call does not start or extend the gap.
    lastShowTime = now;
    SendAnalyticsEvent("buy" + id);
    // This listener has no callbacks set, so its calls are ignored; the result is handled by
    // purchaseCallback.
    CallLibrary("BuyProduct", {id, ProductTypeName(ProductType::Consume),
                               engine::JavaObjectRef(std::make_shared<IAPCallback>())});
}

// Turns the price into currency units and reports it before raising the event: a microPrice of
// 4990000 gives 4.99f, logged as "4.99". For an unlisted id both analytics events go out with
// empty params and the social SDK is told nothing.
void IAP::OnPurchaseSuccessful(const std::string& id) {
    EventParams params;
    if (const ProductData* product = GetProductById(id)) {
        const float amount = static_cast<float>(product->microPrice) / 1'000'000.0f;
        SocialLogPurchase(amount, product->currency);
        params["af_currency"] = product->currency;
        params["af_revenue"] = FloatText(amount);
    } else {
        // The list never arrived or lacks the id: the store has charged the player all the same,
        // so the purchase is granted and reported without a price.
        engine::Log::Warning("purchase of " + id + " that is not in the product list");
    }
    SendAnalyticsEvent("buy " + id + " success", params);
    SendAnalyticsEvent("purchase", params);
    // Raised for listed and unlisted ids alike, after the reporting, so the analytics calls have
    // been made before a handler runs.
    BuyProductSuccessfulEvent.Invoke(id);
}

void IAP::ShareImg(const std::string& imagePath, std::function<void()> success,
                   std::function<void(int)> failure) {
    CallLibrary("ShareImg", {imagePath, engine::JavaObjectRef(ShareListener(std::move(success),
                                                                            std::move(failure)))});
}

void IAP::ShareText(const std::string& text, std::function<void()> success,
                    std::function<void(int)> failure) {
    CallLibrary("ShareText", {text, engine::JavaObjectRef(
                                        ShareListener(std::move(success), std::move(failure)))});
}
