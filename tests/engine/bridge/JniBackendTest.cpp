// The JNI backend against the local JDK: classes from a real VM, overloads, fields, arrays,
// exceptions, proxies called from a Java thread, and threads that attach themselves.
#if defined(GAME_BRIDGE_JNI)

#include "engine/bridge/JniBackend.h"

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "tests/support/TestJvm.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <jni.h>
#include <string>
#include <thread>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// The VM handles its own SIGSEGVs (null checks, safepoints) and keeps memory until exit.
extern "C" const char* __asan_default_options() {
    // The sanitizer runtime asks for these options at startup, before main and so before the VM
    // exists.
    return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}
#endif

using namespace engine;

namespace {

JavaVM* Vm() {
    return TestJvm(std::string(GAME_SOURCE_DIR) + "/tests/engine/bridge/java");
}

class RecordingProxy final : public JavaProxy {
public:
    RecordingProxy() : JavaProxy("com.brenvo.test.Listener") {}
    std::vector<std::pair<std::string, JavaArgs>> received;
    // Once false this stays false: one call on a wrong thread is remembered even if later calls
    // come from the right one.
    bool allOnMain = true;
    // Taken when the proxy is built, so it must be built on the thread that drains the queue.
    std::thread::id main = std::this_thread::get_id();

protected:
    // Appends without a lock, which holds only as long as calls arrive through the queue that the
    // test thread drains. The arguments are stored so that a test can check them after the call
    // has returned.
    void Invoke(const std::string& method, const JavaArgs& args) override {
        allOnMain = allOnMain && std::this_thread::get_id() == main;
        received.emplace_back(method, args);
    }
};

class JniBackendTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body, but gtest still runs TearDown.
    void SetUp() override {
        ASSERT_NE(Vm(), nullptr) << "javac or the VM failed";
        auto backend = JniBackend::Create(Vm(), nullptr);
        ASSERT_NE(backend, nullptr);
        JavaBridge::SetBackend(backend);
        // Drops work left by an earlier test, so that WaitForQueued counts only this test's calls.
        MainThreadQueue::Clear();
        // The sink holds `this` and must be removed before the fixture is destroyed. Only errors
        // are kept, and lines of other levels are dropped.
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) {
                errors.emplace_back(line);
            }
        });
    }
    void TearDown() override {
        // Removed first, so nothing logged while draining or resetting is added to `errors`.
        Log::SetSink(nullptr);
        // Runs what is still queued while the backend is installed, before Reset takes it away.
        MainThreadQueue::Drain();
        JavaBridge::Reset();
    }
    // Waits (bounded) until `n` calls are queued for the main thread.
    static bool WaitForQueued(size_t n) {
        // The steady clock keeps the deadline right when the system time changes. After ten
        // seconds the caller's assertion fails instead of the test hanging.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // More than `n` pending calls also end the wait. Nothing is run here, so the calls stay
        // queued until the test drains them.
        while (MainThreadQueue::Pending() < n) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    std::vector<std::string> errors;
};

} // namespace

TEST_F(JniBackendTest, StaticCallsPickTheOverloadByArgumentKinds) {
    const JavaClass echo("com.brenvo.test.Echo");
    ASSERT_TRUE(echo.IsValid());
    EXPECT_EQ(echo.CallStatic("add", {int32_t{2}, int32_t{3}}).AsInt(), 5);
    // The same numbers give 5 as ints and 1005 as longs, so the answer shows which overload ran.
    EXPECT_EQ(echo.CallStatic("add", {int64_t{2}, int64_t{3}}).AsLong(), 1005);
    EXPECT_EQ(echo.CallStatic("add", {"a", "é字"}).AsString(), "aé字"); // UTF-8 both ways
    EXPECT_EQ(echo.CallStatic("join", {std::vector<std::string>{"x", "y"}, "-"}).AsString(), "x-y");
    EXPECT_EQ(echo.CallStatic("sum", {std::vector<uint8_t>{1, 2, 3}}).AsInt(), 6);
    EXPECT_EQ(echo.CallStatic("split", {"p,q"}).AsStringArray(),
              (std::vector<std::string>{"p", "q"}));
    EXPECT_FLOAT_EQ(echo.CallStatic("half", {3.0f}).AsFloat(), 1.5f);
    // A default JavaValue goes over as a Java null and still has to match an object parameter.
    EXPECT_TRUE(echo.CallStatic("isNull", {JavaValue()}).AsBool());
    // Catches a call that gave the right answer but logged an error on the way.
    EXPECT_TRUE(errors.empty());
}

TEST_F(JniBackendTest, FieldsObjectsAndInterfaceMethodsOfPrivateClasses) {
    const JavaClass echo("com.brenvo.test.Echo");
    EXPECT_EQ(echo.GetStatic("VERSION").AsString(), "1.2");
    const JavaObjectRef current = echo.GetStatic("current").AsObject(); // a protected field
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->ClassName(), "com.brenvo.test.Echo");
    EXPECT_EQ(current->Call("name").AsString(), "current");
    EXPECT_EQ(current->Get("count").AsInt(), 7);
    // The list's own class may be private, so `size` and `get` have to be found through an
    // interface it implements.
    const JavaObjectRef names = current->Call("names").AsObject();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->Call("size").AsInt(), 2);
    EXPECT_EQ(names->Call("get", {int32_t{1}}).AsString(), "b");
    // An object passed back in is the same Java object.
    EXPECT_FALSE(echo.CallStatic("isNull", {current}).AsBool());
}

TEST_F(JniBackendTest, FailuresAreLoggedAndAnswerNull) {
    const JavaClass echo("com.brenvo.test.Echo");
    // Must stay the first failing call, because its exception text is looked for in errors[0]
    // below.
    EXPECT_TRUE(echo.CallStatic("fail").IsNull());
    // The int is not widened to reach the overload for two longs: each argument's kind has to fit
    // as given.
    EXPECT_TRUE(echo.CallStatic("add", {int32_t{1}, int64_t{2}}).IsNull()); // no such overload
    EXPECT_TRUE(echo.GetStatic("missing").IsNull());
    EXPECT_FALSE(JavaClass("com.brenvo.test.Missing").IsValid());
    // Four calls failed above. The check is "at least" because one failure may log more than one
    // line.
    ASSERT_GE(errors.size(), 4u);
    EXPECT_NE(errors[0].find("asked to fail"), std::string::npos) << errors[0];
    // The VM is still usable.
    EXPECT_EQ(echo.CallStatic("add", {int32_t{1}, int32_t{1}}).AsInt(), 2);
}

TEST_F(JniBackendTest, ProxyCallsFromAJavaThreadReachTheMainThreadInOrder) {
    auto proxy = std::make_shared<RecordingProxy>();
    JavaClass("com.brenvo.test.Echo").CallStatic("callLater", {JavaObjectRef(proxy), "hi"});
    ASSERT_TRUE(WaitForQueued(2));
    // The calls are queued but not yet run, so the proxy has seen nothing until Drain.
    EXPECT_TRUE(proxy->received.empty());
    MainThreadQueue::Drain();
    ASSERT_EQ(proxy->received.size(), 2u);
    EXPECT_EQ(proxy->received[0].first, "onMessage");
    EXPECT_EQ(proxy->received[0].second[0].AsString(), "hi");
    EXPECT_EQ(proxy->received[0].second[1].AsInt(), 42);
    EXPECT_EQ(proxy->received[1].first, "onDone");
    EXPECT_TRUE(proxy->allOnMain);
}

TEST_F(JniBackendTest, ThreadsThatAreNotAttachedAttachThemselves) {
    // Sized before the threads start: each thread writes its own element, so no lock is needed and
    // the vector never reallocates.
    std::vector<int> results(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        // `i` is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&results, i] {
            results[static_cast<size_t>(i)] = JavaClass("com.brenvo.test.Echo")
                                                  .CallStatic("add", {int32_t{i}, int32_t{10}})
                                                  .AsInt();
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(results, (std::vector<int>{10, 11, 12, 13}));
}

TEST_F(JniBackendTest, AProxyLivesWhileTheVmHoldsItAndIsReleasedOnTheMainThread) {
    std::weak_ptr<RecordingProxy> weak;
    {
        // The block drops the test's only strong reference, leaving the Java side as the one
        // owner.
        auto proxy = std::make_shared<RecordingProxy>();
        weak = proxy;
        JavaClass("com.brenvo.test.Echo").CallStatic("callNow", {JavaObjectRef(proxy)});
    }
    MainThreadQueue::Drain();
    ASSERT_FALSE(weak.expired()); // the Java proxy still refers to it
    EXPECT_EQ(weak.lock()->received.size(), 1u);
    const JavaClass system("java.lang.System");
    // A gc call is only a request, and the release arrives later through the queue, so the loop
    // asks again for up to 20 seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!weak.expired() && std::chrono::steady_clock::now() < until) {
        system.CallStatic("gc");
        system.CallStatic("runFinalization");
        MainThreadQueue::Drain(); // the release hands the game object to the main thread
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(weak.expired());
}

#endif
