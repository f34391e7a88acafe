// The desktop ad library: init and loads answer after a short delay; a show asks the presenter
// and reports the showing, the reward (only when watched to the end) and the close.
#include "engine/base/Log.h"
#include "engine/bridge/DesktopContext.h"

#include <mutex>
#include <string>

namespace engine::desktop {
namespace {

using K = JavaValue::Kind;

// Error numbers of the desktop library (its own choice; the game only logs them).
constexpr int32_t kUnknownPlatform = 100;
constexpr int32_t kMissingCsjInfo = 101;
constexpr int32_t kNotInitialised = 200;
constexpr int32_t kNoFill = 201;
constexpr int32_t kNoPlacement = 202;
constexpr int32_t kNotLoaded = 300;

// Holds the ad state behind the handler table. An Init must have finished before a Load succeeds,
// and a Load before a Show presents anything. Handlers return an empty value at once and the
// results reach the listener later on the worker thread, so mutex_ guards the flags and placement
// ids that both threads use.
class AdLibrary final : public DesktopObject {
public:
    // The handlers capture a plain this because the table holding them is part of the object. A
    // shared pointer in there would make the object own itself and never be freed.
    explicit AdLibrary(std::shared_ptr<Context> ctx)
        : DesktopObject(platform_class::AdSdk, ctx->calls), ctx_(std::move(ctx)) {
        // Records just that the call was made; the four strings are not read.
        members_.Define("SetCsjInfo", {K::String, K::String, K::String, K::String},
                        [this](const JavaArgs&) {
                            std::lock_guard lock(mutex_);
                            csjInfo_ = true;
                            return JavaValue{};
                        });
        // The second argument must fit the signature but is not used; the callback is the third.
        members_.Define("Init", {K::String, K::Object, K::Object}, [this](const JavaArgs& a) {
            return Init(a[0].AsString(), a[2].AsObject());
        });
        members_.Define("LoadRewardAd", {K::String, K::Object}, [this](const JavaArgs& a) {
            return Load(true, a[0].AsString(), a[1].AsObject());
        });
        members_.Define("LoadInterstitialAd", {K::String, K::Object}, [this](const JavaArgs& a) {
            return Load(false, a[0].AsString(), a[1].AsObject());
        });
        members_.Define("ShowRewardAd", {K::Object},
                        [this](const JavaArgs& a) { return Show(true, a[0].AsObject()); });
        members_.Define("ShowInterstitialAd", {K::Object},
                        [this](const JavaArgs& a) { return Show(false, a[0].AsObject()); });
    }

private:
    JavaValue Init(const std::string& platform, JavaObjectRef callback) {
        const double delay = ctx_->settings.callbackDelaySeconds;
        // Names are compared exactly, so "admob" is answered with OnFail and error 100.
        if (platform != "Admob" && platform != "Huawei" && platform != "CSJ") {
            Answer(delay, std::move(callback), "OnFail",
                   {kUnknownPlatform, "unknown ad platform " + platform});
            return {};
        }
        std::lock_guard lock(mutex_);
        // Decided when Init is called, not when the answer goes out, so a SetCsjInfo that arrives
        // during the delay does not rescue this Init.
        if (platform == "CSJ" && !csjInfo_) {
            Answer(delay, std::move(callback), "OnFail",
                   {kMissingCsjInfo, "SetCsjInfo must come before Init"});
            return {};
        }
        // The shared pointer keeps the library alive until the delayed work has run. It needs an
        // object that is already owned by a shared_ptr, as MakeAdLibrary creates it.
        auto self = std::static_pointer_cast<AdLibrary>(shared_from_this());
        PostToWorker(delay, [self, callback = std::move(callback)] {
            {
                // The lock ends before the callback runs; otherwise a listener that calls Load or
                // Show from OnSuccessful would block on the same mutex.
                std::lock_guard lock(self->mutex_);
                self->inited_ = true;
            }
            if (callback) {
                callback->Call("OnSuccessful");
            }
        });
        return {};
    }

    // Checks its conditions after the delay, so an Init that finishes in the meantime still
    // counts. The first failing condition picks the error: not initialised, then empty placement,
    // then no fill.
    JavaValue Load(bool rewarded, const std::string& placement, JavaObjectRef callback) {
        auto self = std::static_pointer_cast<AdLibrary>(shared_from_this());
        PostToWorker(ctx_->settings.callbackDelaySeconds, [self, rewarded, placement,
                                                           callback = std::move(callback)] {
            int32_t error = 0;
            std::string message;
            {
                // Rewarded and interstitial ads have one slot each. A second load before the show
                // replaces the placement id and still gives one showing, while a failed load
                // leaves an ad loaded earlier in place.
                std::lock_guard lock(self->mutex_);
                if (!self->inited_) {
                    error = kNotInitialised;
                    message = "ad library not initialised";
                } else if (placement.empty()) {
                    error = kNoPlacement;
                    message = "empty placement id";
                } else if (self->ctx_->adLoadsFail) {
                    error = kNoFill;
                    message = "no fill";
                } else {
                    (rewarded ? self->rewardLoaded_ : self->interstitialLoaded_) = true;
                    (rewarded ? self->rewardPlacement_ : self->interstitialPlacement_) = placement;
                }
            }
            // Without a callback the load has still taken effect; just the answer is dropped.
            if (!callback) {
                return;
            }
            if (error != 0) {
                callback->Call("OnFail", {error, message});
            } else {
                callback->Call("OnSuccessful");
            }
        });
        return {};
    }

    JavaValue Show(bool rewarded, JavaObjectRef listener) {
        AdShowing showing;
        {
            std::lock_guard lock(mutex_);
            // A reference to the chosen slot, so that the flag tested is also the one cleared
            // below.
            bool& loaded = rewarded ? rewardLoaded_ : interstitialLoaded_;
            if (!loaded) {
                Answer(0.0, std::move(listener), "OnFail", {kNotLoaded, "no ad loaded"});
                return {};
            }
            loaded = false; // an ad is shown once
            showing.rewarded = rewarded;
            showing.placementId = rewarded ? rewardPlacement_ : interstitialPlacement_;
            showing.countdownSeconds = ctx_->settings.adCountdownSeconds;
        }
        // Posted before the presenter is asked, so a presenter that decides at once still posts
        // its outcome after OnShow. The listener is copied, not moved, because the outcome
        // callback needs it too.
        Answer(0.0, listener, "OnShow");
        ctx_->presenter->ShowAd(showing, [rewarded, listener](AdOutcome outcome) {
            // The presenter may report from another thread; posting brings the listener calls back
            // to the worker.
            PostToWorker(0.0, [rewarded, listener, outcome] {
                if (!listener) {
                    return;
                }
                // The reward comes before the close. A rewarded ad closed early and an
                // interstitial watched to the end both get OnClose alone.
                if (rewarded && outcome == AdOutcome::WatchedToEnd) {
                    listener->Call("OnRewarded");
                }
                listener->Call("OnClose");
            });
        });
        return {};
    }

    std::shared_ptr<Context> ctx_;
    std::mutex mutex_;
    bool csjInfo_ = false;
    bool inited_ = false;
    bool rewardLoaded_ = false;
    bool interstitialLoaded_ = false;
    // Placement of the last successful load of each kind, passed to the presenter by Show.
    std::string rewardPlacement_;
    std::string interstitialPlacement_;
};

} // namespace

// The library is made once per call of this function and held by the getInstance handler, so
// repeated getInstance calls return the same object with the same loaded ads.
std::vector<std::shared_ptr<JavaClassImpl>> MakeAdLibrary(const std::shared_ptr<Context>& ctx) {
    auto library = std::make_shared<AdLibrary>(ctx);
    auto cls = std::make_shared<DesktopClass>(platform_class::AdSdk, ctx->calls);
    cls->members().Define("getInstance", {},
                          [library](const JavaArgs&) { return JavaValue(library); });
    return {cls};
}

} // namespace engine::desktop
