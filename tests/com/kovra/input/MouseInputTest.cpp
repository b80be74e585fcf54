/*
 * Touches simulated on a headless host are routed to subscribers in two groups, separately for the
 * start and the end of a touch. Interface subscribers are asked first, from the newest back, until
 * one returns true; gameplay subscribers run after them in order of subscription, and only if no
 * one took the touch. The router also keeps the last touch: its id, its point on the stage and its
 * point in the space of the object it hit. The later tests cover lists that change while they are
 * walked, a subscriber that throws and a change of stage.
 */
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/input/MouseInput.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/ListenerKey.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::input::MouseInput;
using com::kovra::input::Touch;
using platform::core::ErrorCapture;
using platform::core::ListenerKey;
using platform::display::Sprite;
using platform::host::HeadlessHost;

using Log = std::vector<std::string>;

// A router of its own on a fresh stage, so that nothing leaks between tests.
class MouseInputTest : public ::testing::Test {
protected:
    MouseInputTest() : router(nullptr) { router.setStage(host.stage()); }

    // An interface subscriber that logs its name and answers `takes`.
    ListenerKey ui(bool down, const std::string& name, bool takes) {
        // Each subscription gets a key of its own, so the caller can later remove exactly this one
        // with the returned key.
        const ListenerKey key = ListenerKey::make();
        auto callBack = [this, name, takes](const Touch&) {
            log.push_back(name);
            return takes;
        };
        if (down) {
            router.subscribeUIDown(key, callBack);
        } else {
            router.subscribeUIUp(key, callBack);
        }
        return key;
    }
    // A gameplay callback returns nothing, so unlike an interface one it cannot keep the touch
    // from the subscribers after it.
    ListenerKey game(bool down, const std::string& name) {
        const ListenerKey key = ListenerKey::make();
        auto callBack = [this, name](const Touch&) { log.push_back(name); };
        if (down) {
            router.subscribeDown(key, callBack);
        } else {
            router.subscribeUp(key, callBack);
        }
        return key;
    }

    // Members are destroyed in reverse order, so the router goes before the host whose stage it
    // was attached to.
    HeadlessHost host;
    MouseInput router;
    Log log;
};

TEST_F(MouseInputTest, InterfaceSubscribersAreAskedNewestFirstAndGameplayOnlyWhenNoneTookTheTouch) {
    struct Case {
        bool aTakes, bTakes, cTakes;
        Log expected;
    };
    // The subscribers go in as A, B, C and are asked as C, B, A. In the third row C declines and B
    // takes the touch, so A, g1 and g2 are not called.
    const std::vector<Case> cases = {
        {false, false, false, {"C", "B", "A", "g1", "g2"}},
        {false, false, true, {"C"}},
        {false, true, false, {"C", "B"}},
        {true, false, false, {"C", "B", "A"}},
    };
    // Each round has a router of its own on the shared stage. The fixture's router hears the same
    // touches but has no subscribers here, so it adds nothing.
    for (const Case& c : cases) {
        MouseInput fresh(nullptr);
        fresh.setStage(host.stage());
        Log calls;
        auto uiSubscriber = [&calls](std::string name, bool takes) {
            return [&calls, name, takes](const Touch&) {
                calls.push_back(name);
                return takes;
            };
        };
        fresh.subscribeUIDown(ListenerKey::make(), uiSubscriber("A", c.aTakes));
        fresh.subscribeUIDown(ListenerKey::make(), uiSubscriber("B", c.bTakes));
        fresh.subscribeUIDown(ListenerKey::make(), uiSubscriber("C", c.cTakes));
        fresh.subscribeDown(ListenerKey::make(), [&calls](const Touch&) { calls.push_back("g1"); });
        fresh.subscribeDown(ListenerKey::make(), [&calls](const Touch&) { calls.push_back("g2"); });
        host.touchBegin(0, 10, 10);
        // The end of the touch goes to the lists for the up phase, which are empty, and leaves no
        // finger down for the next round.
        host.touchEnd(0, 10, 10);
        EXPECT_EQ(calls, c.expected);
    }
}

TEST_F(MouseInputTest, EachPhaseIsDecidedByItself) {
    ui(true, "button down", true);
    ui(false, "button up", false);
    game(true, "game down");
    game(false, "game up");

    host.touchBegin(0, 5, 5);
    host.touchEnd(0, 5, 5);

    // The button took the start, so "game down" is missing, but it declined the end, which goes on
    // to gameplay. Taking the start of a touch does not reserve its end.
    EXPECT_EQ(log, (Log{"button down", "button up", "game up"}));
}

TEST_F(MouseInputTest, ASubscriptionIsKeptOncePerListAndUnsubscribingLeavesTheOthersInOrder) {
    struct Counter {
        Log* log;
        void down(const Touch&) { log->push_back("counter"); }
    } counter{&log};
    // The second identical subscription to the down list is dropped, while the up list keeps its
    // own entry. A tap is a start and an end, so it logs counter, first and second from the down
    // list, then counter from the up list.
    router.subscribeDown(&counter, &Counter::down);
    router.subscribeDown(&counter, &Counter::down);
    router.subscribeUp(&counter, &Counter::down);
    const ListenerKey first = game(true, "first");
    game(true, "second");

    host.tap(1, 1);
    EXPECT_EQ(log, (Log{"counter", "first", "second", "counter"}));

    log.clear();
    router.unsubscribeDown(first);
    router.unsubscribeDown(ListenerKey::make());  // never subscribed: ignored
    // Only the down entry goes, so the next tap still ends with "counter" from the up list.
    router.unsubscribeDown(&counter, &Counter::down);
    host.tap(1, 1);
    EXPECT_EQ(log, (Log{"second", "counter"}));
}

TEST_F(MouseInputTest, TheLastTouchIsKeptOnStageAndInTheSpaceOfTheObjectItLandedOn) {
    auto box = std::make_shared<Sprite>();
    box->graphics().beginFill(0x00FF00);
    box->graphics().drawRect(0, 0, 100, 100);
    // The box covers 200 to 400 across and 100 to 300 down on the stage. A touch at (250, 140)
    // lies at ((250 - 200) / 2, (140 - 100) / 2) = (25, 20) in its own space, while (20, 30)
    // misses it.
    box->setX(200);
    box->setY(100);
    box->setScaleX(2);
    box->setScaleY(2);
    host.stage().addChild(box);
    // Subscribers are handed the touch the router keeps.
    std::vector<Touch> handed;
    // The touch is copied here, so later touches that overwrite the router's own do not change
    // what was recorded.
    router.subscribeUIDown(ListenerKey::make(), [&handed](const Touch& touch) {
        handed.push_back(touch);
        return false;
    });
    router.subscribeUp(ListenerKey::make(), [&handed](const Touch& touch) { handed.push_back(touch); });

    host.touchBegin(3, 250, 140);
    EXPECT_EQ(router.touchOnStage(), (platform::display::Point{250, 140}));
    EXPECT_EQ(router.touchOnGamePlay(), (platform::display::Point{25, 20}));
    EXPECT_EQ(router.lastTouchId, 3);

    // A second finger overwrites all three, also while the first is still down; the
    // stage itself is the target where nothing is hit.
    host.touchBegin(4, 20, 30);
    EXPECT_EQ(router.touchOnStage(), (platform::display::Point{20, 30}));
    EXPECT_EQ(router.touchOnGamePlay(), (platform::display::Point{20, 30}));
    EXPECT_EQ(router.lastTouchId, 4);

    // The end of the first finger makes it the last touch again, although finger 4 began later.
    // Its point in the box is ((260 - 200) / 2, (150 - 100) / 2) = (30, 25).
    host.touchEnd(3, 260, 150);
    EXPECT_EQ(router.lastTouchId, 3);
    EXPECT_EQ(router.touchOnGamePlay(), (platform::display::Point{30, 25}));

    ASSERT_EQ(handed.size(), 3U);
    const auto same = [](const Touch& a, const Touch& b) {
        return a.phase == b.phase && a.id == b.id && a.onStage == b.onStage && a.onGamePlay == b.onGamePlay;
    };
    EXPECT_TRUE(same(handed[0], Touch{Touch::Phase::Begin, 3, {250, 140}, {25, 20}}));
    EXPECT_TRUE(same(handed[1], Touch{Touch::Phase::Begin, 4, {20, 30}, {20, 30}}));
    EXPECT_TRUE(same(handed[2], Touch{Touch::Phase::End, 3, {260, 150}, {30, 25}}));
}

TEST_F(MouseInputTest, ListsChangedDuringAWalkAreWalkedByPosition) {
    // The newest interface subscriber leaves while being asked: the older ones keep their
    // places and are still asked.
    const ListenerKey leaving = ListenerKey::make();
    ui(true, "A", false);
    ui(true, "B", false);
    router.subscribeUIDown(leaving, [this, &leaving](const Touch&) {
        log.push_back("C leaves");
        router.unsubscribeUIDown(leaving);
        return false;
    });
    // The oldest gameplay subscriber leaves: the next one moves into a place already
    // passed and misses this touch.
    const ListenerKey g1 = ListenerKey::make();
    router.subscribeDown(g1, [this, &g1](const Touch&) {
        log.push_back("g1 leaves");
        router.unsubscribeDown(g1);
    });
    game(true, "g2");
    game(true, "g3");

    // The interface list A, B, C is walked down from place 2, so C leaving does not move B or A.
    // The gameplay list g1, g2, g3 is walked up: when g1 leaves place 0, g2 moves into it, and the
    // walk goes on at place 1, which is now g3.
    host.touchBegin(0, 1, 1);
    EXPECT_EQ(log, (Log{"C leaves", "B", "A", "g1 leaves", "g3"}));
    log.clear();
    host.touchEnd(0, 1, 1);
    host.touchBegin(0, 1, 1);
    EXPECT_EQ(log, (Log{"B", "A", "g2", "g3"}));
}

TEST_F(MouseInputTest, ASubscriptionAddedDuringAWalkIsFirstCalledByTheNextTouch) {
    bool added = false;
    router.subscribeDown(ListenerKey::make(), [this, &added](const Touch&) {
        log.push_back("adds");
        // The flag limits this to one addition; without it the second touch would subscribe "late"
        // again.
        if (!added) game(true, "late");
        added = true;
    });

    host.touchBegin(0, 1, 1);
    // The new entry stands behind the one running, yet the walk under way does not reach it.
    EXPECT_EQ(log, (Log{"adds"}));
    host.touchEnd(0, 1, 1);
    host.touchBegin(0, 1, 1);
    EXPECT_EQ(log, (Log{"adds", "adds", "late"}));
}

TEST_F(MouseInputTest, ASubscriberThatThrowsEndsItsWalkOnlyAndTheNextTouchIsRouted) {
    ErrorCapture errors;
    router.subscribeDown(ListenerKey::make(), [](const Touch&) { throw std::runtime_error("boom"); });
    game(true, "after");

    // The exception is reported once and does not leave this call. It ends the walk of the down
    // list, so "after" is not called.
    host.touchBegin(0, 1, 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(errors.messages().size(), 1u);

    router.subscribeUp(ListenerKey::make(), [this](const Touch&) { log.push_back("up"); });
    host.touchEnd(0, 1, 1);
    EXPECT_EQ(log, (Log{"up"}));
}

TEST_F(MouseInputTest, ANewStageReplacesTheFormerOne) {
    game(true, "down");
    HeadlessHost other;
    router.setStage(other.stage());

    // The former stage is no longer heard, while the subscription made before the change works on
    // the new one without being renewed: subscriptions belong to the router, not to the stage.
    host.touchBegin(0, 1, 1);
    EXPECT_TRUE(log.empty());
    other.touchBegin(0, 1, 1);
    EXPECT_EQ(log, (Log{"down"}));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
