// The bridge: values, classes by name, signature checks, proxies across threads, the worker.
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/bridge/DesktopObject.h"
#include "engine/bridge/DesktopWorker.h"
#include "engine/bridge/JavaClass.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace engine;
using K = JavaValue::Kind;

namespace {

// Captures error lines for the duration of a test.
class LogCapture {
public:
    // The sink holds a bare pointer to this object, so it must be removed before the object goes.
    // Each view is copied into a string, as the line need not outlive the call.
    LogCapture() {
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) {
                errors.emplace_back(line);
            }
        });
    }
    // Clears the sink instead of restoring an earlier one, so captures don't nest.
    ~LogCapture() { Log::SetSink(nullptr); }
    std::vector<std::string> errors;
};

class RecordingProxy final : public JavaProxy {
public:
    RecordingProxy() : JavaProxy("test.Listener") {}
    struct Received {
        std::string method;
        JavaArgs args;
        std::thread::id thread;
    };
    std::vector<Received> received;

protected:
    // Takes no lock: the tests read the list on the thread that drains the queue, which is also
    // where this is meant to run. The thread id is kept to prove that.
    void Invoke(const std::string& method, const JavaArgs& args) override {
        received.push_back({method, args, std::this_thread::get_id()});
    }
};

class BridgeTest : public ::testing::Test {
protected:
    // Registry, backend and queue are shared by the whole process, so they are cleared on both
    // sides of a test. Leftovers from tests outside this fixture then can't leak in either.
    void SetUp() override {
        JavaBridge::Reset();
        MainThreadQueue::Clear();
    }
    void TearDown() override {
        JavaBridge::Reset();
        MainThreadQueue::Clear();
    }
};

} // namespace

TEST(JavaValue, KindsAndReadsOfTheWrongKind) {
    struct Case {
        JavaValue value;
        K kind;
        std::string text;
    };
    // The text form tells kinds apart where the number is the same, as 7 and 7L. An empty object
    // reference becomes a plain null value, not an object holding nothing.
    const Case cases[] = {
        {JavaValue(), K::Null, "null"},
        {JavaValue(true), K::Bool, "true"},
        {JavaValue(int32_t{7}), K::Int, "7"},
        {JavaValue(int64_t{7}), K::Long, "7L"},
        {JavaValue("abc"), K::String, "\"abc\""},
        {JavaValue(std::vector<std::string>{"a", "b"}), K::StringArray, "[\"a\",\"b\"]"},
        {JavaValue(std::vector<uint8_t>{1, 2, 3}), K::Bytes, "byte[3]"},
        {JavaValue(JavaObjectRef()), K::Null, "null"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.kind(), c.kind) << c.text;
        EXPECT_EQ(c.value.ToString(), c.text);
    }
    // A read of the wrong kind gives that type's zero value and never converts: "4.99" as an int
    // is 0, not 4. The widening reads below are the exceptions.
    const JavaValue text("4.99");
    EXPECT_EQ(text.AsInt(), 0);
    EXPECT_FALSE(text.AsBool());
    EXPECT_EQ(text.AsObject(), nullptr);
    EXPECT_TRUE(JavaValue(int32_t{3}).AsString().empty());
    EXPECT_EQ(JavaValue(int32_t{3}).AsLong(), 3); // int widens to long
    EXPECT_DOUBLE_EQ(JavaValue(1.5f).AsDouble(), 1.5);
}

TEST_F(BridgeTest, StaticCallsAndFieldsByName) {
    auto log = std::make_shared<DesktopCallLog>();
    auto cls = std::make_shared<DesktopClass>("test.Math", log);
    // The two definitions share a name and differ only in their kinds, so the arguments of a call
    // must select between them.
    cls->members().Define("add", {K::Int, K::Int},
                          [](const JavaArgs& a) { return JavaValue(a[0].AsInt() + a[1].AsInt()); });
    cls->members().Define("add", {K::String, K::String}, [](const JavaArgs& a) {
        return JavaValue(a[0].AsString() + a[1].AsString());
    });
    cls->members().DefineField("VERSION", "1.2");
    JavaBridge::RegisterClass(cls);

    const JavaClass math("test.Math");
    ASSERT_TRUE(math.IsValid());
    EXPECT_EQ(math.CallStatic("add", {int32_t{2}, int32_t{3}}).AsInt(), 5);
    EXPECT_EQ(math.CallStatic("add", {"a", "b"}).AsString(), "ab"); // overload by signature
    EXPECT_EQ(math.GetStatic("VERSION").AsString(), "1.2");
    // The count goes by class and method name, so both overloads add to it. It is taken before the
    // failing calls below.
    EXPECT_EQ(log->Count("test.Math", "add"), 2u);

    LogCapture capture;
    // Widening applies when a value is read, not when arguments are matched, so no overload
    // accepts a long and an int.
    EXPECT_TRUE(math.CallStatic("add", {int64_t{2}, int32_t{3}}).IsNull()); // long is not int
    EXPECT_TRUE(math.CallStatic("sub", {int32_t{2}, int32_t{3}}).IsNull());
    EXPECT_TRUE(math.GetStatic("MISSING").IsNull());
    // One error for each failed lookup: the wrong signature, the unknown method and the unknown
    // field.
    EXPECT_EQ(capture.errors.size(), 3u);
}

TEST_F(BridgeTest, MissingClassAnswersNullAndLogs) {
    LogCapture capture;
    // A missing class gives an object that can still be used: calls and reads answer null instead
    // of throwing. The steps up to the field read log three errors in total.
    const JavaClass missing("com.example.Missing");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_TRUE(missing.CallStatic("getInstance").IsNull());
    EXPECT_TRUE(missing.GetStatic("field").IsNull());
    EXPECT_EQ(capture.errors.size(), 3u);
}

TEST_F(BridgeTest, NullIsAcceptedWhereJavaTakesAReference) {
    // These are the four reference kinds, where null fits. An int has no null, and a matching
    // first argument is not enough when the number of arguments differs.
    const JavaSignature signature = {K::String, K::StringArray, K::Bytes, K::Object};
    EXPECT_TRUE(ArgsMatch({JavaValue(), JavaValue(), JavaValue(), JavaValue()}, signature));
    EXPECT_FALSE(ArgsMatch({JavaValue()}, {K::Int}));
    EXPECT_FALSE(ArgsMatch({int32_t{1}}, {K::Int, K::Int}));
}

TEST_F(BridgeTest, ABackendReplacesTheRegistry) {
    // Knows a single name and answers null for the rest, so a lookup that still reached the
    // registry would show up as a valid class.
    struct OneClass final : JavaBackend {
        std::shared_ptr<JavaClassImpl> FindClass(std::string_view name) override {
            return name == "jni.Only" ? std::make_shared<DesktopClass>("jni.Only", nullptr)
                                      : nullptr;
        }
    };
    // Registered before the backend is set, to show that the backend hides the registry without
    // emptying it. Setting a null backend makes the class visible again.
    JavaBridge::RegisterClass(std::make_shared<DesktopClass>("test.Registered", nullptr));
    JavaBridge::SetBackend(std::make_shared<OneClass>());
    LogCapture capture;
    EXPECT_TRUE(JavaClass("jni.Only").IsValid());
    EXPECT_FALSE(JavaClass("test.Registered").IsValid());
    JavaBridge::SetBackend(nullptr);
    EXPECT_TRUE(JavaClass("test.Registered").IsValid());
}

TEST_F(BridgeTest, ProxyCallsFromOtherThreadsRunOnTheMainThreadInOrder) {
    auto proxy = std::make_shared<RecordingProxy>();
    JavaObjectRef asObject = proxy;
    // The closure copies the reference, so the thread shares ownership of the proxy. It calls
    // through the base type, as a library would that knows nothing of the proxy class.
    std::thread platform([asObject] {
        asObject->Call("OnFail", {int32_t{3}, "no fill"});
        asObject->Call("OnClose");
    });
    // Joining first means both calls are queued, so the empty list proves they were held back
    // rather than still on their way.
    platform.join();
    EXPECT_TRUE(proxy->received.empty()); // nothing reaches the game before the drain
    MainThreadQueue::Drain();
    ASSERT_EQ(proxy->received.size(), 2u);
    EXPECT_EQ(proxy->received[0].method, "OnFail");
    EXPECT_EQ(proxy->received[0].args[0].AsInt(), 3);
    EXPECT_EQ(proxy->received[0].args[1].AsString(), "no fill");
    EXPECT_EQ(proxy->received[1].method, "OnClose");
    // The recorded id is that of the draining thread, not of the one that made the calls.
    for (const auto& r : proxy->received) {
        EXPECT_EQ(r.thread, std::this_thread::get_id());
    }
}

TEST_F(BridgeTest, AProxyOutlivesTheGameUntilItsQueuedCallsRan) {
    // The flag is owned apart from the proxy, so it can still be read once the proxy has been
    // destroyed.
    struct Flagging final : JavaProxy {
        explicit Flagging(std::shared_ptr<bool> f)
            : JavaProxy("test.Listener"), ran(std::move(f)) {}
        void Invoke(const std::string&, const JavaArgs&) override { *ran = true; }
        std::shared_ptr<bool> ran;
    };
    auto ran = std::make_shared<bool>(false);
    std::weak_ptr<Flagging> weak;
    {
        auto proxy = std::make_shared<Flagging>(ran);
        weak = proxy;
        // The only named owner goes at the end of this block. What keeps the proxy alive after
        // that is the queued call, and running it must also release it, or the last check would
        // find the proxy still there.
        proxy->Call("OnClose");
    }
    EXPECT_FALSE(weak.expired());
    MainThreadQueue::Drain();
    EXPECT_TRUE(*ran);
    EXPECT_TRUE(weak.expired());
}

TEST_F(BridgeTest, AProxyNotHeldBySharedPtrDropsCalls) {
    LogCapture capture;
    // With no shared owner, a queued call could not keep this object alive and might run after it
    // was gone. The call is therefore dropped with one error, and nothing enters the queue.
    RecordingProxy onStack;
    onStack.Call("OnClose");
    EXPECT_EQ(MainThreadQueue::Pending(), 0u);
    EXPECT_EQ(capture.errors.size(), 1u);
}

TEST(DesktopWorker, RunsByDueTimeThenPostingOrderOffTheCallingThread) {
    DesktopWorker worker;
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<bool> offThread{true};
    const auto caller = std::this_thread::get_id();
    // Makes a task that notes its number. The number is copied because it is a parameter of this
    // closure, while the shared state is taken by reference and must outlive the task.
    auto note = [&](int n) {
        return [&, n] {
            // Folds in each task's result, so one task on the calling thread turns the flag false
            // for good.
            offThread = offThread && std::this_thread::get_id() != caller;
            std::lock_guard lock(mutex);
            order.push_back(n);
        };
    };
    // Posted first but due last, at 50 ms. Tasks 1 and 2 are due at once and keep their posting
    // order; the last one then posts 4 for about 10 ms later, which still comes before 3.
    worker.Post(0.05, note(3));
    worker.Post(0.0, note(1));
    worker.Post(0.0, note(2));
    worker.Post(0.0, [&] { worker.Post(0.01, note(4)); }); // work posting work
    // Idle must include work posted by other work, or the wait could end before 4 has run. The
    // list is read without the lock, so this has to come first.
    ASSERT_TRUE(worker.WaitIdle(5.0));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 4, 3}));
    EXPECT_TRUE(offThread);
}

TEST(DesktopWorker, StoppingDropsWorkNotYetDue) {
    std::atomic<bool> ran{false};
    {
        DesktopWorker worker;
        // Due in a minute, while the worker is destroyed at the end of this block. The destructor
        // must neither wait for the task nor run it early.
        worker.Post(60.0, [&] { ran = true; });
    }
    EXPECT_FALSE(ran);
}
