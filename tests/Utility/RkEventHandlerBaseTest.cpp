/*
 * Exercises subscribing, raising and unsubscribing on RkEventHandlerBase, above all when a
 * listener changes the subscriptions in the middle of a raise. Listeners write their names into a
 * shared list, and the tests compare that list with the expected call order. Subscriptions end in
 * two ways, by the handle that addEvent returned or by target, and the tests keep the two apart.
 * The rest covers reference counting, events without a target and a data property that raises
 * through an attached source.
 */
#include "Classes/Utility/RkEventHandlerBase.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Classes/Utility/RkAutoDataEvent.h"
#include "Classes/Utility/RkDataPropertyDefaultTemplate.h"
#include "tests/Utility/RkEventRecorder.h"

namespace {

// Writes its name into a list owned by the test, which must outlive it, and then runs an optional
// action that stands for whatever a real receiver might do to the source.
class Listener : public engine::Ref {
public:
    Listener(std::string name, std::vector<std::string>* calls)
        : _name(std::move(name)), _calls(calls) {}
    void onEvent(engine::Ref*) {
        // The name goes in before the action runs, so the call is on record even when the action
        // removes this listener or destroys the source.
        _calls->push_back(_name);
        if (action) action();
    }
    std::function<void()> action;

private:
    std::string _name;
    std::vector<std::string>* _calls;
};

// Three listeners a, b, c subscribed in that order; the case gives a's
// action and what the first and second raises must call.
struct World {
    std::vector<std::string> calls;
    // Held by pointer so that an action can destroy the source while it is still raising.
    std::unique_ptr<RkEventHandlerBase> source = std::make_unique<RkEventHandlerBase>();
    // d starts without a subscription; one case adds it from inside a raise.
    Listener a{"a", &calls}, b{"b", &calls}, c{"c", &calls}, d{"d", &calls};
    // removeEvent needs the handle from addEvent, whereas releaseEvent takes the target, so the
    // handles are kept for the actions.
    RkEvent* handleA = nullptr;
    RkEvent* handleB = nullptr;
    RkEvent* handleC = nullptr;
};

// One scenario: what a does when called, then the names expected from the raise in which it
// happens and from the one after it. A removal must take effect within the running raise, an
// addition only from the next.
struct MutationCase {
    const char* name;
    std::function<void(World&)> actionOfA;
    std::vector<std::string> firstRaise;
    std::vector<std::string> secondRaise;
};

const MutationCase kMutationCases[] = {
    {"a removes itself",
     [](World& w) { w.source->removeEvent(w.handleA); },
     {"a", "b", "c"},
     {"b", "c"}},
    {"a removes a later one",
     [](World& w) { w.source->removeEvent(w.handleC); },
     {"a", "b"},
     {"a", "b"}},
    {"a adds a new one",
     [](World& w) {
         // a acts again on the second raise. The count is 4 by then, so the check keeps d from
         // being subscribed twice and called twice.
         if (w.source->getEventFunctionCount() == 3) w.source->addEvent(&w.d, &Listener::onEvent);
     },
     {"a", "b", "c"},
     {"a", "b", "c", "d"}},
    {"a releases b by target",
     [](World& w) { w.source->releaseEvent(&w.b); },
     {"a", "c"},
     {"a", "c"}},
    {"a releases everything", [](World& w) { w.source->releaseAllEvents(); }, {"a"}, {}},
    {"a destroys the source", [](World& w) { w.source.reset(); }, {"a"}, {}},
};

TEST(RkEventHandlerBaseTest, RaiseSurvivesMutationDuringIt) {
    for (const auto& c : kMutationCases) {
        World w;
        w.handleA = w.source->addEvent(&w.a, &Listener::onEvent);
        w.handleB = w.source->addEvent(&w.b, &Listener::onEvent);
        w.handleC = w.source->addEvent(&w.c, &Listener::onEvent);
        // The action is read when a is called, so setting it after subscribing is early enough.
        // Both captured references outlive the two raises.
        w.a.action = [&w, &c] { c.actionOfA(w); };

        // In the last case the source is deleted inside this call. The raise must then stop after
        // a without touching its members or the remaining subscriptions.
        w.source->raiseEvent(nullptr);
        EXPECT_EQ(w.calls, c.firstRaise) << c.name;
        w.calls.clear();
        // A destroyed source leaves a null pointer; the call is skipped and the empty list matches
        // the expected one.
        if (w.source) w.source->raiseEvent(nullptr);
        EXPECT_EQ(w.calls, c.secondRaise) << c.name;
    }
}

// Both readers get the three raises, but the cast yields null for the float event and for the null
// event. Only the 7 is kept, once per reader.
TEST(RkEventHandlerBaseTest, SubscriptionsAreCalledInOrderWithTheEvent) {
    RkEventHandlerBase source;
    std::vector<int> seen;
    struct Reader : engine::Ref {
        std::vector<int>* seen = nullptr;
        void onEvent(engine::Ref* e) {
            // Receivers sharing a handler test the event's kind and skip others.
            if (auto* value = dynamic_cast<RkAutoDataEvent<int>*>(e))
                seen->push_back(value->getValue());
        }
    } first, second;
    first.seen = &seen;
    second.seen = &seen;
    source.addEvent(&first, &Reader::onEvent);
    source.addEvent(&second, &Reader::onEvent);

    RkAutoDataEvent<int> event(7);
    source.raiseEvent(&event);
    RkAutoDataEvent<float> other(1.5f);
    source.raiseEvent(&other);
    source.raiseEvent(nullptr);
    EXPECT_EQ(seen, (std::vector<int>{7, 7}));
}

TEST(RkEventHandlerBaseTest, RemovalRules) {
    std::vector<std::string> calls;
    Listener a("a", &calls), b("b", &calls);
    RkEventHandlerBase source;
    source.addEvent(&a, &Listener::onEvent);
    RkEvent* bHandle = source.addEvent(&b, &Listener::onEvent);
    source.addEvent(&a, &Listener::onEvent);
    EXPECT_EQ(source.getEventFunctionCount(), 3);

    // This event has the same target and handler as b's subscription but is another object.
    // Removal goes by the handle's identity, so the count stays at 3.
    RkEvent foreign(&b, static_cast<RkEvent::Handler>(&Listener::onEvent));
    source.removeEvent(&foreign);
    source.removeEvent(nullptr);
    EXPECT_EQ(source.getEventFunctionCount(), 3);

    // A target subscribed twice loses both with one releaseEvent.
    source.releaseEvent(&a);
    EXPECT_EQ(source.getEventFunctionCount(), 1);
    source.raiseEvent(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));

    source.removeEvent(bHandle);
    EXPECT_EQ(source.getEventFunctionCount(), 0);
}

// A holder through a counted pointer gives back its reference and nothing
// else: the subscriptions stay, and the last reference frees the source.
TEST(RkEventHandlerBaseTest, CountedHoldersReleaseTheReferenceNotTheSubscriptions) {
    std::vector<std::string> calls;
    Listener a("a", &calls);
    // Created on the heap because its last release deletes it. The count begins at 1, owned by
    // this test.
    auto* source = new RkEventHandlerBase();
    source->addEvent(&a, &Listener::onEvent);
    {
        engine::RefPtr<RkEventHandlerBase> holder(source);
        // The holder adds its own reference, 1 + 1 = 2, and gives it back at the end of the block.
        EXPECT_EQ(source->getReferenceCount(), 2u);
    }
    EXPECT_EQ(source->getReferenceCount(), 1u);
    EXPECT_EQ(source->getEventFunctionCount(), 1);
    source->raiseEvent(nullptr);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    // Dropping the subscriptions is a separate step from dropping references: the listener count
    // falls to 0 while the reference count stays at 1.
    source->releaseAllEvents();
    EXPECT_EQ(source->getEventFunctionCount(), 0);
    EXPECT_EQ(source->getReferenceCount(), 1u);
    source->release();  // the engine's release: the source is gone
}

TEST(RkEventHandlerBaseTest, EventWithoutTargetCallsNothingAndNameIsFreeText) {
    RkEvent valueEvent;
    EXPECT_EQ(valueEvent.getTarget(), nullptr);
    valueEvent.raiseEvent(nullptr);

    RkEventHandlerBase source;
    EXPECT_STREQ(source.getEventHanderlName().c_str(), "");
    source.setEventHanderlName("money");
    EXPECT_STREQ(source.getEventHanderlName().c_str(), "money");
    static_assert(!std::is_copy_constructible<RkEventHandlerBase>::value,
                  "a copy would own the same subscriptions twice");
}

// The first set has no source to raise on, so its 10 never reaches the reader. After attaching,
// add(5) raises the new total 15, not the amount added, and set(3) raises 3.
TEST(RkDataPropertyDefaultTemplateTest, RaisesOnlyWithAnAttachedSource) {
    RkDataPropertyDefaultTemplate<int> property;
    EXPECT_EQ(property.value, 0);
    property.set(10);
    EXPECT_EQ(property.get(), 10);

    RkEventHandlerBase source;
    // The recorder dereferences its cast without a check, so it may only be subscribed to sources
    // that raise RkAutoDataEvent<int>.
    RkEventRecorder<int> reader;
    source.addEvent(&reader, &RkEventRecorder<int>::onEvent);
    property.source = &source;
    property.add(5);
    EXPECT_EQ(property.value, 15);
    property.set(3);
    EXPECT_EQ(reader.seen, (std::vector<int>{15, 3}));
}

}  // namespace
