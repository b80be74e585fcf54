/*
 * Checks who a signal calls, in what order, and when a listener stops being called. Listeners are
 * added as an object with a method or as a callable, and end by removal, through a Connection, or
 * together with the Connections that holds them. Several tests change or destroy the signal from
 * inside a listener, and the logs of calls show what the running dispatch does then.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Connections.h"
#include "platform/core/Signal.h"

namespace {

using platform::core::Connection;
using platform::core::Connections;
using platform::core::ListenerKey;
using platform::core::OnceSignal;
using platform::core::Signal;

// The letter tells which method ran and the number what it was given: onValue(1) logs "a1",
// onOther(1) logs "b1".
struct Recorder {
    std::vector<std::string> calls;
    void onValue(int value) { calls.push_back("a" + std::to_string(value)); }
    void onOther(int value) { calls.push_back("b" + std::to_string(value)); }
};

TEST(SignalTest, MemberListenerIsKnownByObjectAndMethod) {
    Signal<int> signal;
    Recorder r1, r2;
    Connections connections;
    connections += signal.add(&r1, &Recorder::onValue);
    connections += signal.add(&r1, &Recorder::onValue);  // already there: nothing changes
    connections += signal.add(&r1, &Recorder::onOther);
    connections += signal.add(&r2, &Recorder::onValue);
    // Four adds leave three listeners: the same method on another object, or another method on the
    // same object, counts as a new one.
    EXPECT_EQ(signal.numListeners(), 3u);

    signal.dispatch(1);
    EXPECT_EQ(r1.calls, (std::vector<std::string>{"a1", "b1"}));
    EXPECT_EQ(r2.calls, (std::vector<std::string>{"a1"}));

    EXPECT_TRUE(signal.remove(&r1, &Recorder::onValue));
    EXPECT_FALSE(signal.remove(&r1, &Recorder::onValue));
    signal.dispatch(2);
    EXPECT_EQ(r1.calls, (std::vector<std::string>{"a1", "b1", "b2"}));
}

// Listens for as long as it exists, and never says when it stops.
struct Owner {
    Owner(Signal<int>& signal, std::vector<int>& seen) : seen_(seen) {
        // The signal is given a bare `this`, so the listener must end before the object does;
        // connections_ sees to that when it is destroyed.
        connections_ += signal.add(this, &Owner::onValue);
    }
    void onValue(int value) { seen_.push_back(value); }

    // A reference, so what was heard can still be read after the owner is gone; the vector has to
    // outlive the owner.
    std::vector<int>& seen_;
    Connections connections_;
};

TEST(SignalTest, AnOwnerGoneWithoutRemovingItsListenerIsNeverCalledAgain) {
    Signal<int> signal;
    std::vector<int> seen;
    auto owner = std::make_unique<Owner>(signal, seen);
    signal.dispatch(1);
    owner.reset();
    signal.dispatch(2);
    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_EQ(signal.numListeners(), 0u);
}

TEST(SignalTest, AConnectionEndsItsListenerOnceAndOutlivesItsSignalHarmlessly) {
    Recorder recorder;
    auto signal = std::make_unique<Signal<int>>();
    Connection connection = signal->add(&recorder, &Recorder::onValue);
    EXPECT_TRUE(connection.connected());
    connection.disconnect();
    connection.disconnect();
    signal->dispatch(1);
    EXPECT_TRUE(recorder.calls.empty());

    connection = signal->add(&recorder, &Recorder::onValue);
    // The signal goes while the connection is still live, so the disconnect that follows has to
    // cope with a signal that no longer exists.
    signal.reset();
    connection.disconnect();
    EXPECT_FALSE(connection.connected());
}

TEST(SignalTest, ClearedConnectionsSilenceTheirListenersAndCallbacksButNotLaterOnes) {
    Signal<int> signal;
    Recorder recorder;
    std::vector<std::string> calls;
    Connections connections;
    connections += signal.add(&recorder, &Recorder::onValue);
    // guard() wraps a callback so that clear() silences it too. Only callbacks wrapped before the
    // clear are affected: the same object goes on to serve `after`.
    const auto before = connections.guard([&calls](int value) { calls.push_back("before" + std::to_string(value)); });
    connections.clear();
    const auto after = connections.guard([&calls] { calls.emplace_back("after"); });
    signal.dispatch(1);
    before(1);
    after();
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(calls, std::vector<std::string>{"after"});
}

TEST(SignalTest, ACallbackHandedOutDoesNothingOnceItsOwnerIsGone) {
    int calls = 0;
    auto connections = std::make_unique<Connections>();
    // The wrapped callback is kept apart from the Connections it came from and may be called after
    // that is destroyed; only the first of the two calls counts.
    const std::function<void()> callback = connections->guard([&calls] { ++calls; });
    callback();
    connections.reset();
    callback();
    EXPECT_EQ(calls, 1);
}

TEST(SignalTest, ASignalDestroyedByItsListenerFinishesTheDispatch) {
    auto signal = std::make_unique<Signal<>>();
    std::vector<std::string> calls;
    signal->add([&] {
        calls.emplace_back("first");
        // Destroys the signal while its own dispatch is still running. The listeners not yet
        // reached are called all the same, unlike after removeAll().
        signal.reset();
    });
    signal->add([&] { calls.emplace_back("second"); });
    signal->dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST(SignalTest, RemovalDuringDispatchStopsLaterCallsAndAdditionWaits) {
    Signal<> signal;
    std::vector<std::string> calls;
    // Both keys are captured by reference and declared ahead of the listener that uses them;
    // `second` gets its value before the first dispatch.
    ListenerKey second;
    ListenerKey late;
    signal.add([&] {
        calls.push_back("first");
        signal.remove(second);
        late = signal.add([&] { calls.push_back("late"); });
    });
    second = signal.add([&] { calls.push_back("second"); });
    signal.add([&] { calls.push_back("third"); });

    signal.dispatch();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));

    calls.clear();
    // Takes out the "late" added during the first dispatch. Left in, it would be called by the
    // next one and show up in the log after "third".
    signal.remove(late);
    signal.dispatch();
    // "first" adds a new "late" each time; the one added now waits for the next dispatch.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
}

TEST(SignalTest, AddOnceRemovesBeforeCallingSoReentryDoesNotRepeat) {
    Signal<int> signal;
    int calls = 0;
    signal.addOnce([&](int depth) {
        ++calls;
        // The listener is already gone when it dispatches again, so the nested dispatch(1) finds
        // no one and calls stays 1. Were it removed only after returning, it would run for depths
        // 0 to 3 and count 4.
        if (depth < 3) signal.dispatch(depth + 1);
    });
    signal.dispatch(0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.numListeners(), 0u);
}

TEST(SignalTest, NestedDispatchReachesEveryListenerAtEachLevel) {
    Signal<int> signal;
    std::vector<int> seen;
    signal.add([&](int depth) {
        seen.push_back(depth);
        // The nested dispatch runs to its end before the outer one goes on: 0 from the outer, 1
        // and 11 from the nested, then 10 from the outer's second listener.
        if (depth == 0) signal.dispatch(1);
    });
    signal.add([&](int depth) { seen.push_back(10 + depth); });
    signal.dispatch(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 11, 10}));
}

TEST(SignalTest, RemoveAllDuringDispatchSilencesTheRest) {
    Signal<> signal;
    int later = 0;
    // The listener behind this one is skipped even in the dispatch already under way, and the
    // second dispatch has no one left to call.
    signal.add([&] { signal.removeAll(); });
    signal.add([&] { ++later; });
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(later, 0);
    EXPECT_EQ(signal.numListeners(), 0u);
}

TEST(SignalTest, OnceSignalCallsEachListenerOnce) {
    // Here a plain add() behaves as addOnce() does on a Signal: the first dispatch uses the
    // listener up and the second finds none.
    OnceSignal<> signal;
    int calls = 0;
    signal.add([&] { ++calls; });
    signal.dispatch();
    signal.dispatch();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(signal.numListeners(), 0u);
}

}  // namespace
