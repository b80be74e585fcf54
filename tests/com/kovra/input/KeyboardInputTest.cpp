/*
 * Key events are dispatched to a headless stage, where the key router picks them up, updates its
 * pressed state and calls its subscribers; the tests then read back both the state and the calls.
 * Subscribers run when a key goes up, not when it goes down. The fixture's tests share one router,
 * so each must release its keys and remove its subscriptions before it ends. The last test shows
 * that building a second router fails.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/input/KeyboardEvent.h"
#include "com/kovra/input/KeyboardInput.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/ListenerKey.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::input::KeyboardEvent;
using com::kovra::input::KeyboardInput;
using platform::core::ListenerKey;
using platform::core::RuntimeError;
using platform::host::HeadlessHost;

using Calls = std::vector<std::string>;

// The key router is one for the process: each test attaches it to its own stage and
// takes its subscriptions back.
class KeyboardInputTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the host's stage and the shared router are
    // both there to be joined.
    KeyboardInputTest() { keys.setStage(host.stage()); }

    void press(std::uint32_t code) {
        KeyboardEvent event(KeyboardEvent::KEY_DOWN, code);
        host.stage().dispatchEvent(event);
    }
    void release(std::uint32_t code) {
        KeyboardEvent event(KeyboardEvent::KEY_UP, code);
        host.stage().dispatchEvent(event);
    }

    HeadlessHost host;
    KeyboardInput& keys = KeyboardInput::getInstance();
};

TEST_F(KeyboardInputTest, AKeyIsPressedFromItsDownToItsUp) {
    EXPECT_FALSE(keys.isKeyPressed(KeyboardInput::KEY_a));
    press(KeyboardInput::KEY_a);
    press(KeyboardInput::KEY_CTRL);
    EXPECT_TRUE(keys.isKeyPressed(KeyboardInput::KEY_a));
    EXPECT_TRUE(keys.isCtrlPressed());
    EXPECT_FALSE(keys.isShiftPressed());
    EXPECT_FALSE(keys.isAltPressed());

    // Releasing both also leaves no key held for the tests that follow on the same router.
    release(KeyboardInput::KEY_a);
    release(KeyboardInput::KEY_CTRL);
    EXPECT_FALSE(keys.isKeyPressed(KeyboardInput::KEY_a));
    EXPECT_FALSE(keys.isCtrlPressed());
}

TEST_F(KeyboardInputTest, AReleaseCallsTheKeysSubscribersThenTheAllKeysOnes) {
    Calls calls;
    const ListenerKey own = ListenerKey::make();
    const ListenerKey any = ListenerKey::make();
    const ListenerKey other = ListenerKey::make();
    // The returned lambda copies name, which is gone once logAs returns, but refers to calls. The
    // router outlives this test, so the subscriptions must be removed before calls goes out of
    // scope.
    auto logAs = [&calls](std::string name) {
        return [&calls, name](std::uint32_t code) { calls.push_back(name + " " + std::to_string(code)); };
    };
    // The all-keys subscriber goes in first, yet "own 32" comes before "any 32" below: the order
    // comes from the kind of list, not from the time of subscribing.
    keys.subscribeTo(KeyboardInput::ALL_KEYS, any, logAs("any"));
    keys.subscribeTo(KeyboardInput::KEY_SPACE, own, logAs("own"));
    keys.subscribeTo(KeyboardInput::KEY_ESC, other, [&](std::uint32_t) { calls.push_back("other"); });

    press(KeyboardInput::KEY_SPACE);
    EXPECT_TRUE(calls.empty());
    release(KeyboardInput::KEY_SPACE);
    EXPECT_EQ(calls, (Calls{"own 32", "any 32"}));

    // Key 0 is ALL_KEYS itself: its list is walked twice.
    calls.clear();
    release(0);
    EXPECT_EQ(calls, (Calls{"any 0", "any 0"}));

    keys.unSubscribeTo(KeyboardInput::ALL_KEYS, any);
    keys.unSubscribeTo(KeyboardInput::KEY_SPACE, own);
    keys.unSubscribeTo(KeyboardInput::KEY_ESC, other);
    keys.unSubscribeTo(KeyboardInput::KEY_z, other);  // no list for that key: ignored
    calls.clear();
    release(KeyboardInput::KEY_SPACE);
    release(KeyboardInput::KEY_ESC);
    EXPECT_TRUE(calls.empty());
}

TEST_F(KeyboardInputTest, ASubscriptionIsNotDeduplicatedAndUnsubscribingRemovesEveryCopy) {
    struct Listener {
        int calls = 0;
        void onKey(std::uint32_t) { ++calls; }
    } listener;
    // The object and the method together identify the subscription. Two equal entries make one
    // release count 2, and a single removal by that pair takes both, so the count is still 2 after
    // the next release.
    keys.subscribeTo(KeyboardInput::KEY_ENTER, &listener, &Listener::onKey);
    keys.subscribeTo(KeyboardInput::KEY_ENTER, &listener, &Listener::onKey);
    release(KeyboardInput::KEY_ENTER);
    EXPECT_EQ(listener.calls, 2);

    keys.unSubscribeTo(KeyboardInput::KEY_ENTER, &listener, &Listener::onKey);
    release(KeyboardInput::KEY_ENTER);
    EXPECT_EQ(listener.calls, 2);
}

TEST_F(KeyboardInputTest, KeysOfAFormerStageAreNoLongerHeard) {
    HeadlessHost other;
    keys.setStage(other.stage());
    // press() still dispatches to the fixture's own host, which the router has just left.
    press(KeyboardInput::KEY_b);
    EXPECT_FALSE(keys.isKeyPressed(KeyboardInput::KEY_b));
}

TEST(KeyboardInputSingletonTest, BuildingOneWithoutTheTokenRaisesAnErrorThatTheFunnelReports) {
    try {
        KeyboardInput second(nullptr);
        FAIL() << "a second key router was made";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(std::string(error.what()), "this is a Singleton");
    }

    platform::core::ErrorCapture errors;
    bool madeOne = false;
    // The guard keeps the error from leaving this call and reports it to the capture, so the test
    // goes on. The flag stays false because the lambda ends at the constructor.
    platform::core::UncaughtErrors::guard([&] {
        KeyboardInput second(nullptr);
        madeOne = true;
    });
    EXPECT_FALSE(madeOne);
    ASSERT_EQ(errors.messages().size(), 1u);
    EXPECT_NE(errors.messages()[0].find("this is a Singleton"), std::string::npos);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
