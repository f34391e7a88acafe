// The multicast event (raised here through its public form): order, snapshot raises and removal of
// exactly the last equal handler.
#include "game/core/GameEvent.h"

#include "game/core/GameEvents.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Checks the event through small recorder objects that append their name, a tag and the raised
// value to one shared log, so a single comparison covers both which handlers ran and in what
// order. Handlers are member functions named as template arguments and paired with an object, or a
// context pointer paired with a function. Some of them change the subscriptions while a raise is
// running, which is why a recorder also carries a pointer to the event.
struct Recorder {
    std::vector<std::string>* log = nullptr;
    std::string name;
    GameEvent<int>* event = nullptr;

    void OnValue(int v) { log->push_back(name + std::to_string(v)); }
    void OnOther(int v) { log->push_back(name + "other" + std::to_string(v)); }
    void UnsubscribeSelf(int v) {
        log->push_back(name + "self" + std::to_string(v));
        event->Unsubscribe<&Recorder::UnsubscribeSelf>(this);
    }
    void SubscribeLate(int v) {
        log->push_back(name + "late" + std::to_string(v));
        event->Subscribe<&Recorder::OnValue>(this);
    }
};

} // namespace

TEST(GameEventTest, HandlersRunInSubscriptionOrder) {
    std::vector<std::string> log;
    PublicGameEvent<int> e;
    Recorder a{&log, "a", &e};
    Recorder b{&log, "b", &e};
    e.Raise(0); // no handlers: nothing
    e.Subscribe<&Recorder::OnValue>(&b);
    e.Subscribe<&Recorder::OnValue>(&a);
    e.Subscribe<&Recorder::OnOther>(&b);
    e.Raise(1);
    // b subscribed first, so it runs before a, and its second handler keeps its own later place
    // instead of being grouped with the first.
    EXPECT_EQ(log, (std::vector<std::string>{"b1", "a1", "bother1"}));
}

TEST(GameEventTest, UnsubscribeRemovesTheLastEqualPairOnly) {
    std::vector<std::string> log;
    PublicGameEvent<int> e;
    Recorder a{&log, "a", &e};
    Recorder b{&log, "b", &e};
    e.Subscribe<&Recorder::OnValue>(&a);
    e.Subscribe<&Recorder::OnValue>(&b);
    e.Subscribe<&Recorder::OnValue>(&a);
    e.Subscribe<&Recorder::OnOther>(&a);
    e.Unsubscribe<&Recorder::OnValue>(&a); // the third, not the first
    e.Unsubscribe<&Recorder::OnOther>(&b); // not subscribed: nothing
    e.Raise(2);
    // The list was a, b, a, a-other. Dropping the third entry leaves a, b, a-other; dropping the
    // first would have logged b2 before a2.
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2", "aother2"}));
    EXPECT_EQ(e.HandlerCount(), 3u);
}

TEST(GameEventTest, HandlerThatUnsubscribesItselfRunsOnceThisRaiseAndNotAgain) {
    std::vector<std::string> log;
    PublicGameEvent<int> e;
    Recorder a{&log, "a", &e};
    Recorder b{&log, "b", &e};
    e.Subscribe<&Recorder::UnsubscribeSelf>(&a);
    e.Subscribe<&Recorder::OnValue>(&b);
    e.Raise(1);
    e.Raise(2);
    // b1 shows that the removal of a in mid-raise did not make the loop skip the handler after it.
    EXPECT_EQ(log, (std::vector<std::string>{"aself1", "b1", "b2"}));
}

TEST(GameEventTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
    std::vector<std::string> log;
    PublicGameEvent<int> e;
    Recorder a{&log, "a", &e};
    Recorder b{&log, "b", &e};
    struct Remover {
        GameEvent<int>* e;
        Recorder* victim;
        void Go(int) { e->Unsubscribe<&Recorder::OnValue>(victim); }
    } remover{&e, &b};
    e.Subscribe<&Recorder::SubscribeLate>(&a);
    e.Subscribe<&Remover::Go>(&remover);
    e.Subscribe<&Recorder::OnValue>(&b);
    e.Raise(1); // b still runs; a's new handler does not run yet
    EXPECT_EQ(log, (std::vector<std::string>{"alate1", "b1"}));
    log.clear();
    // Without this the second raise would log alate2 and subscribe OnValue yet again.
    e.Unsubscribe<&Recorder::SubscribeLate>(&a);
    e.Raise(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2"}));
}

TEST(GameEventTest, ContextFunctionsAndPublicRaise) {
    int sum = 0;
    PublicGameEvent<long long> e;
    auto add = [](void* ctx, long long v) { *static_cast<int*>(ctx) += static_cast<int>(v); };
    // Unsubscribe has to be given the same context and function as here, since the two together
    // identify the handler.
    e.Subscribe(&sum, add);
    e.Raise(5);
    e.Unsubscribe(&sum, add);
    e.Raise(5);
    EXPECT_EQ(sum, 5);
}

TEST(GameEventTest, MethodsWithTheSameBodyAreDistinctHandlers) {
    struct Twins {
        int calls = 0;
        // A linker may fold functions with identical bodies into one address. If handlers were
        // told apart by that address alone, the second Unsubscribe of A would remove B and calls
        // would end at 0.
        void A() { ++calls; }
        void B() { ++calls; }
    } twins;
    PublicGameEvent<> e;
    e.Subscribe<&Twins::A>(&twins);
    e.Subscribe<&Twins::B>(&twins);
    e.Unsubscribe<&Twins::A>(&twins);
    e.Unsubscribe<&Twins::A>(&twins); // A is gone: B stays
    e.Raise();
    EXPECT_EQ(twins.calls, 1);
    EXPECT_EQ(e.HandlerCount(), 1u);
}
