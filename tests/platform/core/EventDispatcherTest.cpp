/*
 * Checks how a dispatcher keeps listeners by event type and what a dispatch does with them. The
 * dispatcher tests register listeners either as an object with a method or as a callable, send
 * events through, then read a counter or a log to see who was called. Registrations end by pair,
 * by key or through a connection, and the last test looks at the event alone.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/EventDispatcher.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using platform::core::Event;
using platform::core::EventDispatcher;

struct Listener {
    int frames = 0;
    void onEnterFrame(Event&) { ++frames; }
};

TEST(EventDispatcherTest, TypeAndListenerPairIsRegisteredOnce) {
    EventDispatcher dispatcher;
    Listener listener;
    dispatcher.addEventListener(Event::ENTER_FRAME, &listener, &Listener::onEnterFrame);
    // The same type, object and method a second time adds nothing, so the dispatch below counts 1
    // and not 2.
    dispatcher.addEventListener(Event::ENTER_FRAME, &listener, &Listener::onEnterFrame);
    // The type is part of what identifies a registration: this one survives the removal of the
    // ENTER_FRAME one further down.
    dispatcher.addEventListener("other", &listener, &Listener::onEnterFrame);

    Event frame(Event::ENTER_FRAME);
    dispatcher.dispatchEvent(frame);
    EXPECT_EQ(listener.frames, 1);
    EXPECT_EQ(frame.target(), &dispatcher);
    EXPECT_EQ(frame.currentTarget(), &dispatcher);

    dispatcher.removeEventListener(Event::ENTER_FRAME, &listener, &Listener::onEnterFrame);
    EXPECT_FALSE(dispatcher.hasEventListener(Event::ENTER_FRAME));
    EXPECT_TRUE(dispatcher.hasEventListener("other"));
    Event again(Event::ENTER_FRAME);
    dispatcher.dispatchEvent(again);
    EXPECT_EQ(listener.frames, 1);
}

TEST(EventDispatcherTest, AConnectedListenerLastsAsLongAsItsConnection) {
    Listener listener;
    platform::core::Connection connection;
    {
        EventDispatcher dispatcher;
        connection = dispatcher.connectEventListener(Event::ENTER_FRAME, &listener, &Listener::onEnterFrame);
        Event frame(Event::ENTER_FRAME);
        dispatcher.dispatchEvent(frame);
        EXPECT_EQ(listener.frames, 1);
        connection.disconnect();
        EXPECT_FALSE(dispatcher.hasEventListener(Event::ENTER_FRAME));
        // Left connected on purpose, so that the dispatcher is destroyed at the end of the block
        // while a live connection still refers to it.
        connection = dispatcher.connectEventListener(Event::ENTER_FRAME, &listener, &Listener::onEnterFrame);
    }
    // The dispatcher went first: ending the connection then does nothing.
    connection.disconnect();
    EXPECT_EQ(listener.frames, 1);
}

TEST(EventDispatcherTest, ListenersMayChangeRegistrationsWhileDispatching) {
    EventDispatcher dispatcher;
    std::vector<std::string> calls;
    // Captured by reference, because the key exists only once the second listener is added. It
    // must be filled in before the dispatch, when the first listener uses it.
    platform::core::ListenerKey second;
    dispatcher.addEventListener("tick", [&](Event&) {
        calls.push_back("first");
        dispatcher.removeEventListener("tick", second);
        // A listener of a new type, added mid-dispatch, must not disturb this one.
        dispatcher.addEventListener("new", [&](Event&) { calls.push_back("new"); });
    });
    second = dispatcher.addEventListener("tick", [&](Event&) { calls.push_back("second"); });

    Event tick("tick");
    dispatcher.dispatchEvent(tick);
    Event fresh("new");
    dispatcher.dispatchEvent(fresh);
    // "second" was registered when the dispatch began, yet its removal by "first" takes effect at
    // once.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "new"}));
}

TEST(EventDispatcherTest, PreventDefaultOnlyForCancelableEvents) {
    Event plain("x");
    plain.preventDefault();
    EXPECT_FALSE(plain.isDefaultPrevented());
    Event cancelable("x", true);
    cancelable.preventDefault();
    EXPECT_TRUE(cancelable.isDefaultPrevented());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
