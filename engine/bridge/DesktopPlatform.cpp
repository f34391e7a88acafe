// Installing the desktop stand-ins, their worker, and the small services: the activity with its
// package manager, the share sheet, the social SDK, the analytics client and the browser.
#include "engine/bridge/DesktopPlatform.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Paths.h"
#include "engine/bridge/DesktopContext.h"
#include "engine/bridge/DesktopWorker.h"

#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {
namespace desktop {
namespace {

using K = JavaValue::Kind;

// Handlers run on the caller's thread and hand delayed work to the one worker kept here, which
// calls the listeners back. Install fills these variables and Uninstall empties them. Both do so
// under g_mutex, as do the accessors and PostToWorker, and g_registered follows the same rule. The
// mutex is not recursive, so nothing that might call PostToWorker or an accessor may run while it
// is held.
std::mutex g_mutex; // guards the two below
std::unique_ptr<DesktopWorker> g_worker;
std::shared_ptr<Context> g_context;
std::vector<std::string> g_registered;

// A plain file name (no folder part, not "." or ".."), so a shared file lands where it should.
bool IsPlainFileName(const std::string& name) {
    // An empty name fails here, so a caller that allows "no file" has to test for that first. Both
    // separators are refused on every platform: "cat.png" passes, "a/cat.png" and "a\cat.png" do
    // not. An embedded NUL is refused because file calls taking C strings would cut the name
    // there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

// Builds the chain activity, package manager, package list, each object owning the next. The list
// is filled from the settings once, at this point, so later calls return the same objects. The
// handlers capture a plain this because they belong to the object they serve; a shared pointer
// there would make the object keep itself alive.
std::shared_ptr<DesktopObject> MakeActivity(const std::shared_ptr<Context>& ctx) {
    // The package list, as a java.util.List of PackageInfo objects.
    struct PackageList final : DesktopObject {
        PackageList(Context& c, const std::vector<std::string>& names)
            : DesktopObject("java.util.List", c.calls) {
            for (const std::string& name : names) {
                struct Info final : DesktopObject {
                    Info(Context& c2, const std::string& n)
                        : DesktopObject("android.content.pm.PackageInfo", c2.calls) {
                        members_.DefineField("packageName", n);
                    }
                };
                infos.push_back(std::make_shared<Info>(c, name));
            }
            members_.Define("size", {}, [this](const JavaArgs&) {
                return JavaValue(static_cast<int32_t>(infos.size()));
            });
            members_.Define("get", {K::Int}, [this](const JavaArgs& a) {
                const int32_t i = a[0].AsInt();
                // The sign is tested before the cast, since a negative index would turn into a
                // huge size_t. With two packages, 0 and 1 give an entry, while 2 or -1 is logged
                // and gives an empty value instead of throwing.
                if (i < 0 || static_cast<size_t>(i) >= infos.size()) {
                    Log::Error("bridge: java.util.List.get index out of range");
                    return JavaValue{};
                }
                return JavaValue(JavaObjectRef(infos[static_cast<size_t>(i)]));
            });
        }
        std::vector<JavaObjectRef> infos;
    };
    struct PackageManager final : DesktopObject {
        explicit PackageManager(const std::shared_ptr<Context>& c)
            : DesktopObject("android.content.pm.PackageManager", c->calls),
              list(std::make_shared<PackageList>(*c, c->settings.installedPackages)) {
            // The int argument is ignored: the whole list comes back whatever is passed.
            members_.Define("getInstalledPackages", {K::Int},
                            [this](const JavaArgs&) { return JavaValue(list); });
        }
        JavaObjectRef list;
    };
    struct Activity final : DesktopObject {
        explicit Activity(const std::shared_ptr<Context>& c)
            : DesktopObject(platform_class::Activity, c->calls),
              pm(std::make_shared<PackageManager>(c)) {
            members_.Define("getPackageManager", {},
                            [this](const JavaArgs&) { return JavaValue(pm); });
        }
        JavaObjectRef pm;
    };
    return std::make_shared<Activity>(ctx);
}

} // namespace

// Called from the worker (social Init) and from handlers on the caller's thread, so the lock keeps
// two lines from mixing. The text is built before locking to keep the lock short. Binary mode
// keeps the line end a single "\n" on every platform.
void Context::AppendJsonLine(const std::string& fileName, const nlohmann::json& line) {
    const std::string text = line.dump() + "\n";
    std::lock_guard lock(fileMutex);
    std::ofstream out(dataDir / fileName, std::ios::binary | std::ios::app);
    out << text;
    // A failed open leaves the stream in a failed state through the write, so this one test
    // reports it too.
    if (!out) {
        Log::Error("desktop platform: cannot write " + (dataDir / fileName).string());
    }
}

// Work is dropped silently when nothing is installed. The lock stays held across Post, so
// Uninstall cannot take the worker away between the test and the call.
void PostToWorker(double delaySeconds, std::function<void()> work) {
    std::lock_guard lock(g_mutex);
    if (g_worker) {
        // What the work captured (game-side listeners among it) is released on the main thread:
        // a listener's last reference may hold game objects.
        g_worker->Post(delaySeconds, [work = std::move(work)]() mutable {
            // Runs on the worker thread, without g_mutex, so the work may post more work.
            work();
            // The queued task does nothing itself; it only carries the captures to the main
            // thread, where they are destroyed along with it.
            MainThreadQueue::Post([done = std::move(work)] {});
        });
    }
}

// Calls the listener on the worker thread after the delay. With a null listener nothing is posted,
// so work that must happen regardless, such as writing a file, has to use PostToWorker directly.
void Answer(double delaySeconds, JavaObjectRef listener, std::string method, JavaArgs args) {
    if (!listener) {
        return;
    }
    PostToWorker(delaySeconds, [listener = std::move(listener), method = std::move(method),
                                args = std::move(args)] { listener->Call(method, args); });
}

// Handlers that need the context hold a shared pointer to it, so it lives as long as their classes
// do, even after g_context has been cleared.
std::vector<std::shared_ptr<JavaClassImpl>> MakeServices(const std::shared_ptr<Context>& ctx) {
    std::vector<std::shared_ptr<JavaClassImpl>> classes;

    auto activity = std::make_shared<DesktopClass>(platform_class::Activity, ctx->calls);
    activity->members().DefineField(platform_class::ActivityField,
                                    JavaValue(JavaObjectRef(MakeActivity(ctx))));
    classes.push_back(activity);

    auto share = std::make_shared<DesktopClass>(platform_class::ShareSheet, ctx->calls);
    share->members().Define(
        "Share", {K::String, K::String, K::String, K::Bytes, K::Object}, [ctx](const JavaArgs& a) {
            ShareSheet sheet{a[0].AsString(), a[1].AsString(), a[2].AsString(), a[3].AsBytes()};
            JavaObjectRef listener = a[4].AsObject();
            // An empty name is allowed and means that no file is written. A refused name is
            // answered as NotShared without showing the sheet, so the listener still hears back.
            if (!sheet.fileName.empty() && !IsPlainFileName(sheet.fileName)) {
                Log::Error("desktop share sheet: refusing file name " + sheet.fileName);
                Answer(0.0, listener, "OnShareResult",
                       {static_cast<int32_t>(ShareResult::NotShared)});
                return JavaValue{};
            }
            // Name and image are copied because the callback may run long after this handler has
            // returned and its sheet is gone.
            const std::string fileName = sheet.fileName;
            std::vector<uint8_t> image = sheet.image;
            // The answer holds the data folder, not the context: the presenter keeps the answer
            // while the sheet shows, and the context holds the presenter.
            const std::filesystem::path dir = ctx->dataDir / "shared";
            ctx->presenter->ShowShareSheet(sheet, [dir, listener, fileName, image](bool shared) {
                // The presenter decides when and on which thread the choice arrives; file writing
                // and the listener call are moved to the worker in either case.
                PostToWorker(0.0, [dir, listener, fileName, image, shared] {
                    if (shared && !fileName.empty()) {
                        // The error code keeps create_directories from throwing on the worker. A
                        // folder that could not be made shows up as a failed open below. An
                        // existing file of the same name is replaced.
                        std::error_code ec;
                        std::filesystem::create_directories(dir, ec);
                        std::ofstream out(dir / fileName, std::ios::binary | std::ios::trunc);
                        out.write(reinterpret_cast<const char*>(image.data()),
                                  static_cast<std::streamsize>(image.size()));
                        if (!out) {
                            Log::Error("desktop share sheet: cannot write " +
                                       (dir / fileName).string());
                        }
                    }
                    // The stream has closed at the end of the block above, so the file is finished
                    // before the listener is told. The result follows the player's choice alone.
                    if (listener) {
                        const ShareResult result =
                            shared ? ShareResult::Shared : ShareResult::NotShared;
                        listener->Call("OnShareResult", {static_cast<int32_t>(result)});
                    }
                });
            });
            return JavaValue{};
        });
    classes.push_back(share);

    auto social = std::make_shared<DesktopClass>(platform_class::Social, ctx->calls);
    // Set on the worker and read on the caller's thread, hence atomic; shared because both
    // handlers outlive this function. Every install starts again at false.
    auto socialReady = std::make_shared<std::atomic<bool>>(false);
    social->members().Define("Init", {K::Object}, [ctx, socialReady](const JavaArgs& a) {
        JavaObjectRef listener = a[0].AsObject();
        // The flag is set before the listener is called, so a listener that asks IsInitialized
        // gets true. Answer would not do here, as the flag and the line are needed even without a
        // listener.
        PostToWorker(ctx->settings.callbackDelaySeconds, [ctx, socialReady, listener] {
            *socialReady = true;
            ctx->AppendJsonLine(ctx->settings.socialFile, {{"event", "Init"}});
            if (listener) {
                listener->Call("OnInitComplete");
            }
        });
        return JavaValue{};
    });
    social->members().Define("IsInitialized", {}, [socialReady](const JavaArgs&) {
        return JavaValue(socialReady->load());
    });
    social->members().Define("ActivateApp", {}, [ctx](const JavaArgs&) {
        ctx->AppendJsonLine(ctx->settings.socialFile, {{"event", "ActivateApp"}});
        return JavaValue{};
    });
    social->members().Define("LogPurchase", {K::Float, K::String}, [ctx](const JavaArgs& a) {
        // The float's shortest text ("4.99"), so the line shows the amount the game meant.
        char buffer[32];
        // to_chars writes no terminator, so the text ends at the returned pointer. Widening the
        // float directly would log 4.99 as about 4.98999977; going through its shortest text gives
        // the double nearest to 4.99.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, a[0].AsFloat()).ptr;
        const double amount = std::stod(std::string(buffer, end));
        ctx->AppendJsonLine(ctx->settings.socialFile,
                            {{"event", "LogPurchase"},
                             {"params", {{"amount", amount}, {"currency", a[1].AsString()}}}});
        return JavaValue{};
    });
    classes.push_back(social);

    auto analytics = std::make_shared<DesktopClass>(platform_class::Analytics, ctx->calls);
    analytics->members().Define(
        "TrackEvent", {K::String, K::StringArray, K::StringArray}, [ctx](const JavaArgs& a) {
            const auto& keys = a[1].AsStringArray();
            const auto& values = a[2].AsStringArray();
            // A mismatch is logged but the event is still written with the pairs that exist: 3
            // keys and 2 values give 2 parameters. A repeated key keeps its last value.
            if (keys.size() != values.size()) {
                Log::Error("desktop analytics: " + std::to_string(keys.size()) + " keys but " +
                           std::to_string(values.size()) + " values for " + a[0].AsString());
            }
            // Starting from an object makes an event without parameters write {} rather than null.
            nlohmann::json params = nlohmann::json::object();
            for (size_t i = 0; i < keys.size() && i < values.size(); ++i) {
                params[keys[i]] = values[i];
            }
            ctx->AppendJsonLine(ctx->settings.analyticsFile,
                                {{"event", a[0].AsString()}, {"params", params}});
            return JavaValue{};
        });
    classes.push_back(analytics);

    auto browser = std::make_shared<DesktopClass>(platform_class::Browser, ctx->calls);
    browser->members().Define("OpenUrl", {K::String}, [](const JavaArgs& a) {
        // The desktop build opens nothing: the link is logged for whoever is testing.
        Log::Info("desktop browser: " + a[0].AsString());
        return JavaValue{};
    });
    classes.push_back(browser);
    return classes;
}

} // namespace desktop

DesktopSettings DesktopSettings::FromJson(std::string_view text) {
    DesktopSettings s;
    // With exceptions turned off, broken text gives a discarded value, which is not an object
    // either, so one test covers both cases.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        Log::Error("desktop platform: settings are not a JSON object");
        return s;
    }
    // Each setting is read on its own. A value of the wrong type is logged and the rest are still
    // read: {"adLoadsFail": "yes", "currency": "EUR"} logs the first and takes the second.
    auto read = [&j](const char* key, auto& field) {
        auto it = j.find(key);
        if (it == j.end()) {
            return;
        }
        try {
            it->get_to(field);
        } catch (const nlohmann::json::exception& e) {
            Log::Error(std::string("desktop platform: setting ") + key + ": " + e.what());
        }
    };
    read("callbackDelaySeconds", s.callbackDelaySeconds);
    read("adCountdownSeconds", s.adCountdownSeconds);
    read("adLoadsFail", s.adLoadsFail);
    read("purchaseInitFails", s.purchaseInitFails);
    read("currency", s.currency);
    read("microPrices", s.microPrices);
    read("installedPackages", s.installedPackages);
    return s;
}

// The earlier install is removed first, so its classes and worker are gone before new ones appear.
void DesktopPlatform::Install(DesktopSettings settings,
                              std::shared_ptr<DesktopPresenter> presenter) {
    Uninstall();
    auto ctx = std::make_shared<desktop::Context>();
    // Copied before settings is moved from. This copy is the one SetAdLoadsFail changes later.
    ctx->adLoadsFail = settings.adLoadsFail;
    ctx->settings = std::move(settings);
    if (!presenter) {
        // Kept under its own type as well, so that Headless can return it without a cast.
        ctx->headless = std::make_shared<HeadlessPresenter>();
        presenter = ctx->headless;
    }
    ctx->presenter = std::move(presenter);
    ctx->dataDir = Paths::DataDir();

    std::vector<std::shared_ptr<JavaClassImpl>> classes;
    for (auto make :
         {desktop::MakeAdLibrary, desktop::MakePurchaseLibrary, desktop::MakeServices}) {
        for (auto& cls : make(ctx)) {
            classes.push_back(std::move(cls));
        }
    }
    {
        // The worker and context are in place before any class is registered, so a call that
        // arrives right after registration can already post its answer. The names are noted here
        // because the loop below moves the classes away.
        std::lock_guard lock(desktop::g_mutex);
        desktop::g_worker = std::make_unique<DesktopWorker>();
        desktop::g_context = ctx;
        desktop::g_registered.clear();
        for (const auto& cls : classes) {
            desktop::g_registered.push_back(cls->Name());
        }
    }
    for (auto& cls : classes) {
        JavaBridge::RegisterClass(std::move(cls));
    }
}

// Calling it with nothing installed does no harm: there are no names to unregister and no worker
// to join.
void DesktopPlatform::Uninstall() {
    std::unique_ptr<DesktopWorker> worker;
    std::vector<std::string> registered;
    std::shared_ptr<desktop::Context> ctx;
    {
        std::lock_guard lock(desktop::g_mutex);
        // Once the worker is moved out, PostToWorker finds none and drops new work.
        worker = std::move(desktop::g_worker);
        registered = std::move(desktop::g_registered);
        ctx = std::move(desktop::g_context);
        // A moved-from vector has no promised contents, so it is cleared explicitly.
        desktop::g_registered.clear();
    }
    // Classes go first, so the game can no longer reach them through the bridge while the worker
    // stops.
    for (const std::string& name : registered) {
        JavaBridge::UnregisterClass(name);
    }
    worker.reset(); // joins outside the lock: running work may still post (and be dropped)
}

bool DesktopPlatform::IsInstalled() {
    std::lock_guard lock(desktop::g_mutex);
    return desktop::g_worker != nullptr;
}

// True when idle or not installed. The wait runs without the lock because pending work may call
// PostToWorker, which needs it.
bool DesktopPlatform::WaitIdle(double timeoutSeconds) {
    DesktopWorker* worker;
    {
        std::lock_guard lock(desktop::g_mutex);
        worker = desktop::g_worker.get();
    }
    // Uninstall is a main-thread call, as is this one, so the worker outlives the wait.
    return worker == nullptr || worker->WaitIdle(timeoutSeconds);
}

// When nothing is installed, callers share one static log instead of getting a dangling reference.
// Do not keep the result across Install or Uninstall, which let go of the context that holds the
// log.
DesktopCallLog& DesktopPlatform::Calls() {
    static DesktopCallLog empty;
    std::lock_guard lock(desktop::g_mutex);
    return desktop::g_context ? *desktop::g_context->calls : empty;
}

std::shared_ptr<DesktopPresenter> DesktopPlatform::Presenter() {
    std::lock_guard lock(desktop::g_mutex);
    return desktop::g_context ? desktop::g_context->presenter : nullptr;
}

// Null whenever Install was given a presenter, even if that one is a HeadlessPresenter. The
// returned pointer keeps the presenter alive after an uninstall.
std::shared_ptr<HeadlessPresenter> DesktopPlatform::Headless() {
    std::lock_guard lock(desktop::g_mutex);
    return desktop::g_context ? desktop::g_context->headless : nullptr;
}

// Ignored when nothing is installed, and lost at the next Install, which starts from its own
// settings.
void DesktopPlatform::SetAdLoadsFail(bool fail) {
    std::lock_guard lock(desktop::g_mutex);
    if (desktop::g_context) {
        desktop::g_context->adLoadsFail = fail;
    }
}

int64_t DesktopPlatform::MicroPriceFor(const DesktopSettings& settings,
                                       std::string_view productId) {
    // A configured price is returned as it stands, zero included. The map's std::less<> lets the
    // string_view be looked up without building a string.
    if (auto it = settings.microPrices.find(productId); it != settings.microPrices.end()) {
        return it->second;
    }
    static constexpr int64_t kPricePoints[] = {990'000, 1'990'000, 2'990'000, 4'990'000, 9'990'000};
    uint32_t hash = 2166136261u; // FNV-1a: the same id always gets the same price
    for (const char ch : productId) {
        // The unsigned cast gives bytes above 127 the same value on every compiler, and the
        // uint32_t product wraps by design. The id "a" hashes to 3826002220, which is 0 modulo 5,
        // so it costs 990'000.
        hash = (hash ^ static_cast<unsigned char>(ch)) * 16777619u;
    }
    return kPricePoints[hash % std::size(kPricePoints)];
}

} // namespace engine
