// The desktop purchase library: a store with plausible prices for the requested products; a
// purchase opens the store sheet and a confirmed one is reported on the purchase listener.
#include "engine/base/Log.h"
#include "engine/bridge/DesktopContext.h"

#include <cctype>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

namespace engine::desktop {
namespace {

using K = JavaValue::Kind;

// These codes travel as the single argument of a listener's OnFail. Init sends the first two,
// GetProducts and Buy send kNotInitialised, and Buy sends kCancelled when the store sheet is
// declined.
constexpr int32_t kUnsupportedStore = 1;
constexpr int32_t kInitFailed = 2;
constexpr int32_t kNotInitialised = 3;
constexpr int32_t kCancelled = 4;

// One store entry. microPrice counts millionths of a currency unit, and formatPrice is the text
// FormatPrice makes from it, so the two must be set together.
struct Product {
    std::string id;
    std::string name;
    std::string describe;
    std::string formatPrice;
    std::string currency;
    int64_t microPrice = 0;
};

// "doublerole3" → "Doublerole 3": a readable store name made from the id.
std::string NameFromId(const std::string& id) {
    std::string name;
    for (size_t i = 0; i < id.size(); ++i) {
        // The character goes through unsigned char because std::isdigit and std::toupper are
        // undefined for negative values, which a plain char can hold for non-ASCII bytes.
        const unsigned char c = static_cast<unsigned char>(id[i]);
        // A space goes in only where a digit follows a non-digit, so "pack12" becomes "Pack 12"
        // and an id that starts with a digit gets no leading space.
        if (i > 0 && std::isdigit(c) && !std::isdigit(static_cast<unsigned char>(id[i - 1]))) {
            name += ' ';
        }
        name += i == 0 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    }
    return name;
}

// Rounds to whole cents, half up, and pads the cents to two digits: 1'990'000 gives 199 and
// "$1.99", 1'995'000 gives 200 and "$2.00", and 50'000 gives 5 and "$0.05". Currencies other than
// USD follow the amount, as in "1.99 EUR". The arithmetic expects a price that is not negative.
std::string FormatPrice(int64_t micro, const std::string& currency) {
    const int64_t cents = (micro + 5'000) / 10'000;
    std::string amount = std::to_string(cents / 100) + "." + (cents % 100 < 10 ? "0" : "") +
                         std::to_string(cents % 100);
    return currency == "USD" ? "$" + amount : amount + " " + currency;
}

// Holds the state that Init, GetProducts and Buy share. Init must have succeeded before the other
// two answer with anything but kNotInitialised. mutex_ guards inited_, purchaseListener_ and
// products_, because calls and worker callbacks touch them from different threads.
class PurchaseLibrary final : public DesktopObject {
public:
    // The base class is initialised before ctx_, so ctx->calls is read while ctx still holds the
    // context and only then is ctx moved.
    explicit PurchaseLibrary(std::shared_ptr<Context> ctx)
        : DesktopObject(platform_class::Iap, ctx->calls), ctx_(std::move(ctx)) {
        // The kinds listed here fix the signature, and the handler picks arguments by position.
        // The Object at index 1 is accepted but not used; index 2 is the init listener and index 3
        // the purchase listener.
        members_.Define("Init", {K::String, K::Object, K::Object, K::Object},
                        [this](const JavaArgs& a) {
                            return Init(a[0].AsString(), a[2].AsObject(), a[3].AsObject());
                        });
        members_.Define("GetProducts", {K::StringArray, K::String, K::Object},
                        [this](const JavaArgs& a) {
                            return GetProducts(a[0].AsStringArray(), a[2].AsObject());
                        });
        members_.Define("BuyProduct", {K::String, K::String, K::Object}, [this](const JavaArgs& a) {
            return Buy(a[0].AsString(), a[2].AsObject());
        });
        members_.Define("ShareImg", {K::String, K::Object}, [this](const JavaArgs& a) {
            Answer(ctx_->settings.callbackDelaySeconds, a[1].AsObject(), "OnSuccess");
            return JavaValue{};
        });
        members_.Define("ShareText", {K::String, K::Object}, [this](const JavaArgs& a) {
            Answer(ctx_->settings.callbackDelaySeconds, a[1].AsObject(), "OnSuccess");
            return JavaValue{};
        });
    }

private:
    // The result depends only on the id and the settings, so Buy can rebuild an entry that
    // GetProducts never stored.
    Product MakeProduct(const std::string& id) const {
        Product p;
        p.id = id;
        p.name = NameFromId(id);
        p.describe = "Desktop store item " + id;
        p.currency = ctx_->settings.currency;
        p.microPrice = DesktopPlatform::MicroPriceFor(ctx_->settings, id);
        p.formatPrice = FormatPrice(p.microPrice, p.currency);
        return p;
    }

    // Both failure checks come before any state changes, so a refused Init leaves an earlier
    // successful one in force. Success takes effect only when the delayed work runs, not when this
    // method returns.
    JavaValue Init(const std::string& store, JavaObjectRef initListener,
                   JavaObjectRef purchaseListener) {
        const double delay = ctx_->settings.callbackDelaySeconds;
        if (store != "Google" && store != "Huawei") {
            Answer(delay, std::move(initListener), "OnFail", {kUnsupportedStore});
            return {};
        }
        if (ctx_->settings.purchaseInitFails) {
            Answer(delay, std::move(initListener), "OnFail", {kInitFailed});
            return {};
        }
        // The captured self keeps the library alive until the work has run. shared_from_this needs
        // an object owned by a shared_ptr, which MakePurchaseLibrary provides.
        auto self = std::static_pointer_cast<PurchaseLibrary>(shared_from_this());
        PostToWorker(delay, [self, initListener = std::move(initListener),
                             purchaseListener = std::move(purchaseListener)] {
            {
                std::lock_guard lock(self->mutex_);
                self->inited_ = true;
                self->purchaseListener_ = purchaseListener;
            }
            // Called after the lock is released, so a listener that calls straight back into the
            // library does not block on mutex_, which is not recursive.
            if (initListener) {
                initListener->Call("OnSuccess");
            }
        });
        return {};
    }

    JavaValue GetProducts(std::vector<std::string> ids, JavaObjectRef listener) {
        auto self = std::static_pointer_cast<PurchaseLibrary>(shared_from_this());
        PostToWorker(ctx_->settings.callbackDelaySeconds,
                     [self, ids = std::move(ids), listener = std::move(listener)] {
                         nlohmann::json list = nlohmann::json::array();
                         {
                             std::lock_guard lock(self->mutex_);
                             // Checked when the work runs rather than when GetProducts is called,
                             // so a request made while Init is still pending succeeds if Init's
                             // work runs first.
                             if (!self->inited_) {
                                 if (listener) {
                                     listener->Call("OnFail", {kNotInitialised});
                                 }
                                 return;
                             }
                             for (const std::string& id : ids) {
                                 Product p = self->MakeProduct(id);
                                 // Each inner pair starts with a string, so nlohmann::json turns
                                 // the whole list into one object rather than an array of arrays.
                                 list.push_back({{"id", p.id},
                                                 {"name", p.name},
                                                 {"describe", p.describe},
                                                 {"formatPrice", p.formatPrice},
                                                 {"currency", p.currency},
                                                 {"microPrice", p.microPrice}});
                                 // The move comes last because the JSON above still reads p. An id
                                 // requested twice is listed twice in the answer but keeps one
                                 // entry in products_.
                                 self->products_[id] = std::move(p);
                             }
                         }
                         if (listener) {
                             // The products travel as one string of JSON text; an empty request
                             // yields "[]".
                             listener->Call("OnSuccess", {list.dump()});
                         }
                     });
        return {};
    }

    // Checks for initialisation at once, unlike GetProducts. The listener passed here hears only
    // of failure or cancellation; a confirmed purchase goes to the listener given to Init.
    JavaValue Buy(const std::string& id, JavaObjectRef listener) {
        StoreSheet sheet;
        JavaObjectRef purchaseListener;
        {
            std::lock_guard lock(mutex_);
            if (!inited_) {
                Answer(0.0, std::move(listener), "OnFail", {kNotInitialised});
                return {};
            }
            auto it = products_.find(id);
            // A product that was never requested still gets a name and price for the sheet, but is
            // not added to products_.
            const Product p = it != products_.end() ? it->second : MakeProduct(id);
            sheet = StoreSheet{p.id, p.name, p.formatPrice};
            // Copied under the lock, so this purchase reports to the listener in force when it
            // began, even if Init runs again while the sheet is open.
            purchaseListener = purchaseListener_;
        }
        // The lock is already released here, because a presenter such as HeadlessPresenter may
        // decide before ShowStoreSheet returns. The decision can arrive on any thread, so
        // PostToWorker moves the listener calls to the worker.
        ctx_->presenter->ShowStoreSheet(sheet, [id, listener, purchaseListener](bool confirmed) {
            PostToWorker(0.0, [id, listener, purchaseListener, confirmed] {
                if (!confirmed) {
                    if (listener) {
                        listener->Call("OnFail", {kCancelled});
                    }
                    return;
                }
                if (purchaseListener) {
                    purchaseListener->Call("OnSuccess", {id});
                }
            });
        });
        return {};
    }

    std::shared_ptr<Context> ctx_;
    std::mutex mutex_;
    bool inited_ = false;
    JavaObjectRef purchaseListener_;
    std::map<std::string, Product> products_;
};

} // namespace

// Creates a single library, which the getInstance handler captures, so each call returns the same
// object and sees the same initialisation and products.
std::vector<std::shared_ptr<JavaClassImpl>>
MakePurchaseLibrary(const std::shared_ptr<Context>& ctx) {
    auto library = std::make_shared<PurchaseLibrary>(ctx);
    auto cls = std::make_shared<DesktopClass>(platform_class::Iap, ctx->calls);
    cls->members().Define("getInstance", {},
                          [library](const JavaArgs&) { return JavaValue(library); });
    return {cls};
}

} // namespace engine::desktop
