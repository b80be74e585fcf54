/*
 * Checks the hero from its making to its scripted walks: where it may stand, which state it takes,
 * what it raises and what it reports. Most tests build a fresh HeroFixture, place the hero with
 * standAt or teleport, change its state, then drive it by single positions (step,
 * setPositionHeroToGround) or by frames (coreUpdate). The outcome is read from the hero and from
 * two records of the scene: events for colliders crossed, errors for refusals. The hero is a
 * singleton, so the animation list test resets the singletons to have it made anew for each case.
 */
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/view/ViewController.h"
#include "orvanta/data/DamageNotice.h"
#include "orvanta/levels/entities/persistent/hero/DontKnowState.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroFixture.h"
#include "orvanta/levels/entities/persistent/hero/HeroState.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"
#include "orvanta/levels/entities/persistent/hero/InsideState.h"
#include "orvanta/levels/entities/persistent/hero/NoState.h"
#include "orvanta/levels/entities/persistent/hero/RepositionState.h"
#include "orvanta/levels/entities/persistent/hero/WalkState.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"
#include "platform/display/Sprite.h"
#include "platform/io/AppFolders.h"
#include "support/TestOutput.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::view::ViewController;
using orvanta::levels::entities::persistent::hero::Hero;
using orvanta::levels::entities::persistent::hero::HeroState;
using platform::core::ErrorCapture;
using test_support::HeroFixture;

using Events = std::vector<std::string>;

// A null token does not stop the construction: the object is made, the misuse is reported, and its
// status reads -1, a value that setStatus itself refuses.
TEST(HeroTest, ConstructionWithoutTheTokenIsReportedAndGetInstanceKeepsOneHero) {
    ErrorCapture errors;
    Hero second(nullptr);
    EXPECT_TRUE(errors.contains("this is a singleton"));
    EXPECT_EQ(Hero::getInstance(), Hero::getInstance());
    EXPECT_EQ(second.status(), -1);
}

// The hero's animation list is read as the hero is made: one that cannot be read, or one
// whose reader rejects an animation, leaves the hero still or sliding, and is told in one
// line; the game plays on.
TEST(HeroTest, TheHerosAnimationListIsToldWhenLostOrDamaged) {
    const auto folder = test_support::scratchFolder("HeroAnimationList");
    const std::string list = (folder / "commons" / "animations").string();
    const std::string told = "the game plays without its hero's animations: the animation list " + list;
    // The records built here differ only in their id, so a case is defined by which animations its
    // list holds. The f attribute is the number of frames, 2 here; the third case writes its own
    // record with 0 frames to have it rejected.
    const auto animation = [](const std::string& id) {
        return "<a id=\"" + id + "\" f=\"2\">hero_arm%0,1%0,0%1,1%0%1]0%1]0%1]0%1]1%1]1%1]0%1]0%1]1</a>";
    };
    // A text of nullopt means that no list file is written. The lines are all that may be told, so
    // an empty vector asks for silence. The third list also lacks HeroIdle, yet only its damaged
    // record is told: once the list is rejected, the missing animations are not named one by one.
    const struct {
        std::optional<std::string> text;
        std::vector<std::string> lines;
    } cases[] = {
        {"<animations>" + animation("HeroWalk") + animation("HeroIdle") + animation("HeroNo") +
             animation("HeroDontKnow") + "</animations>",
         {}},
        // An animation one of the hero's states shows that the list lacks costs a look.
        {"<animations>" + animation("HeroWalk") + animation("HeroNo") + animation("HeroDontKnow") + "</animations>",
         {"the hero plays without its animation HeroIdle: the animation list " + list +
          " has a damaged record (no animation HeroIdle)"}},
        {"<animations><a id=\"HeroWalk\" "
         "f=\"0\">hero_arm%0,1%0,0%1,1%0%1]0%1]0%1]0%1]1%1]1%1]0%1]0%1]1</a></animations>",
         {told + " has a damaged record (composite animation with layers and no frames: HeroWalk)"}},
        {std::nullopt, {told + " cannot be read (No such file or directory)"}},
    };
    // The application folder is shared by the whole process, so it is kept here and put back after
    // the loop for the tests that run later.
    const auto previous = platform::io::AppFolders::applicationFolder();
    for (const auto& [text, lines] : cases) {
        SCOPED_TRACE(text.value_or("no list"));
        // Clearing the folder removes the list of the case before; otherwise the nullopt case
        // would find a file and not fail with "No such file or directory".
        std::filesystem::remove_all(folder / "commons");
        std::filesystem::create_directories(folder / "commons");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the hero reads it.
        if (text) std::ofstream(list) << *text;
        // getInstance keeps one hero and the list is read only as that hero is made, so without a
        // reset the later cases would read nothing.
        platform::core::Singletons::resetAll();
        platform::io::AppFolders::setApplicationFolder(folder);
        // The capture has to exist before getInstance is called, since the reports come from the
        // hero's construction.
        ErrorCapture errors;
        EXPECT_NE(Hero::getInstance(), nullptr);
        EXPECT_EQ(errors.notices(), lines);
        EXPECT_FALSE(orvanta::data::DamageNotice::toldUnplayable());
    }
    platform::io::AppFolders::setApplicationFolder(previous);
    // Drops the hero made from the scratch folder, so that the next user gets one made with the
    // restored folder.
    platform::core::Singletons::resetAll();
}

// Hidden means that the hero's view is on its layer but has no children; being off every line is
// told by a ground of -1.
TEST(HeroTest, InitPutsTheHeroHiddenOnItsLayerAndDisposeTakesItOff) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    const auto& layer = ViewController::getInstance()->layer(ViewController::GAMEPLAY_HERO_LAYER);
    EXPECT_EQ(hero.graphicalViewPtr()->parent(), layer.get());
    EXPECT_EQ(hero.currentState(), &hero.insideState());
    EXPECT_EQ(hero.currentGround(), -1);
    EXPECT_EQ(hero.graphicalView().numChildren(), 0);
    // Active until the first change of state, as the camera sees it.
    EXPECT_TRUE(hero.hasReference());

    hero.dispose();
    EXPECT_EQ(hero.graphicalViewPtr()->parent(), nullptr);
    // The event is dispatched by hand on the disposed hero: an empty record shows that dispose has
    // also detached the listeners of hasEvent.
    hero.hasEvent.dispatch(1, "Enter", 0);
    EXPECT_TRUE(scene.events.empty());
    hero.init();
}

// Speed and step sound are first moved off their starting values, 9 against 5 and "splash" against
// "walk", so the checks fail if newLevel leaves either alone.
TEST(HeroTest, NewLevelResetsDressSpeedAndStepSound) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    hero.setStatus(2);
    hero.setSpeed(9);
    hero.setWalkSound("splash");
    hero.newLevel();
    EXPECT_EQ(hero.status(), Hero::NORMAL);
    EXPECT_EQ(hero.speed(), 5);
    EXPECT_EQ(hero.walkSound(), "walk");
}

// A teleport sets the target together with the position, both 40 here, so no walk is left over.
// The height comes from the line: 300 on the floor, 100 on the shelf.
TEST(HeroTest, TeleportPlacesTheHeroIdleFacingTheGivenWay) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    hero.teleport(HeroFixture::FLOOR, 40, -1);
    EXPECT_EQ(hero.currentState(), &hero.idleState());
    EXPECT_EQ(hero.currentGround(), HeroFixture::FLOOR);
    EXPECT_EQ(hero.currentPosition(), 40);
    EXPECT_EQ(hero.newPosition(), 40);
    EXPECT_EQ(hero.x(), 40);
    EXPECT_EQ(hero.y(), 300);
    EXPECT_EQ(hero.graphicalView().scaleX(), -1);
    EXPECT_TRUE(hero.hasReference());

    // The direction is left out while the hero faces -1, and it ends up facing 1: a teleport does
    // not keep the former facing.
    hero.teleport(HeroFixture::SHELF, 20);
    EXPECT_EQ(hero.currentGround(), HeroFixture::SHELF);
    EXPECT_EQ(hero.y(), 100);
    EXPECT_EQ(hero.graphicalView().scaleX(), 1);

    // On a circle the hero stands across the line.
    hero.teleport(HeroFixture::CIRCLE, 30);
    EXPECT_DOUBLE_EQ(hero.graphicalView().rotation(), -60);

    // A facing the data gives other than 1 or -1 is taken by its side: 0 would squash the
    // hero to nothing, 2 stretch it.
    for (const auto& [direction, facing] : std::vector<std::pair<int, double>>{{0, 1}, {2, 1}, {-3, -1}}) {
        hero.teleport(HeroFixture::FLOOR, 40, direction);
        EXPECT_EQ(hero.graphicalView().scaleX(), facing) << direction;
    }
    EXPECT_TRUE(scene.errors.empty());
}

// Position 55 lies inside collider 3. The teleport itself leaves currentEntity at -1, so code that
// wants the "Enter" must ask for it with forceRecheck.
TEST(HeroTest, TeleportIntoAColliderRaisesNothingUntilARecheck) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    hero.teleport(HeroFixture::FLOOR, 55);
    EXPECT_TRUE(scene.events.empty());
    EXPECT_EQ(hero.currentEntity(), -1);
    hero.forceRecheck();
    EXPECT_EQ(scene.events, (Events{"3 Enter 0"}));
    // A recheck forgets the entity without "Exit" and enters it afresh.
    hero.forceRecheck();
    EXPECT_EQ(scene.events, (Events{"3 Enter 0", "3 Enter 0"}));
    EXPECT_EQ(hero.currentEntity(), 3);
}

// Each case is tried on a hero never placed and on one that is walking. Both must come out
// unchanged, which holds only if every check is made before the first field is written.
TEST(HeroTest, ARefusedTeleportIsReportedAndLeavesTheHeroWhereItWas) {
    struct Case {
        std::string what;
        int ground, position;
        std::string report;
    };
    // Each row fails for one reason. Position 155 falls in a hole of the floor and 51 is past the
    // end of the shelf, while 105 does have ground, as the scripted walk further down reaches it,
    // and is refused for the collider alone.
    const std::vector<Case> cases = {
        {"a line the ground lacks", 9, 10, "hero: teleport to line 9"},
        {"a negative line", -1, 10, "hero: teleport to line -1"},
        {"a position without ground point", HeroFixture::FLOOR, 155, "no ground point"},
        {"beyond the end of the line", HeroFixture::SHELF, 51, "no ground point"},
        {"a blocking collider", HeroFixture::FLOOR, 105, "blocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeroFixture scene;
        Hero& hero = *scene.hero;
        // Never placed: the hero stays hidden and off every line.
        hero.teleport(c.ground, c.position, 1);
        EXPECT_TRUE(scene.errors.contains(c.report));
        EXPECT_EQ(hero.currentState(), &hero.insideState());
        EXPECT_EQ(hero.currentGround(), -1);

        scene.standAt(40);
        hero.setTarget(80);
        hero.changeState(hero.walkState());
        // The first teleport has already left the same report, so without clearing it the second
        // check would pass even if nothing were said.
        scene.errors.clear();
        // The facing asked for is -1 and the hero faces 1, so a scaleX still at 1 shows that even
        // the turn was not made.
        hero.teleport(c.ground, c.position, -1);
        EXPECT_TRUE(scene.errors.contains(c.report));
        EXPECT_EQ(hero.currentGround(), HeroFixture::FLOOR);
        EXPECT_EQ(hero.currentPosition(), 40);
        EXPECT_EQ(hero.newPosition(), 80);
        EXPECT_EQ(hero.x(), 40);
        EXPECT_EQ(hero.graphicalView().scaleX(), 1);
        EXPECT_TRUE(hero.isWalking());
    }
}

// Leaving one collider and entering the next can happen in a single step: at 60 the hero is out of
// 3 and in 4, and listeners must hear "3 Exit 0" before "4 Enter 0".
TEST(HeroTest, WalkingAcrossCollidersRaisesExitBeforeEnterOnceEach) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    hero.changeState(hero.walkState());
    struct Step {
        int position;
        Events raised;
        int entity;
    };
    // The rows run in order and each starts from the entity the row before left. That is why 122
    // appears twice: it keeps -1 the first time and, after 65 has entered collider 4, it keeps 4.
    const std::vector<Step> steps = {
        {45, {}, -1},
        {50, {"3 Enter 0"}, 3},
        {55, {}, 3},
        {60, {"3 Exit 0", "4 Enter 0"}, 4},
        {69, {}, 4},
        {80, {"4 Exit 0"}, -1},
        {90, {}, -1},
        // Neither an entity nor open ground: nothing changes.
        {122, {}, -1},
        {65, {"4 Enter 0"}, 4},
        {122, {}, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.position);
        // Each row lists only what its own step raises, so the record is emptied before every
        // step.
        scene.events.clear();
        scene.step(step.position);
        EXPECT_EQ(scene.events, step.raised);
        EXPECT_EQ(hero.currentEntity(), step.entity);
    }
}

// An "Exit" listener may put the hero into another collider at once (a state change that
// teleports it there and rechecks): the "Enter" it gave stands, and is not given again.
TEST(HeroTest, AnEnterGivenWhileTheExitIsHeardStands) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    hero.changeState(hero.walkState());
    scene.step(55);
    // The filter also ends the recursion: the recheck raises "4 Enter 0" to this same listener
    // while "3 Exit 0" is still being dispatched, and it must return at once.
    hero.hasEvent.add([&](int id, const std::string& type, int) {
        if (id != 3 || type != Hero::EXIT) return;
        hero.teleport(HeroFixture::FLOOR, 65);
        hero.forceRecheck();
    });
    scene.events.clear();
    // 80 is open ground, so the check now running would by itself end with entity -1. The listener
    // has meanwhile put the hero into collider 4, and that 4 must not be overwritten.
    scene.step(80);
    EXPECT_EQ(scene.events, (Events{"3 Exit 0", "4 Enter 0"}));
    EXPECT_EQ(hero.currentEntity(), 4);
    hero.checkEntityCollider();
    EXPECT_EQ(scene.events, (Events{"3 Exit 0", "4 Enter 0"}));
}

// The hero is moved to 55, inside collider 3, and rechecked while hidden, then to 65, inside
// collider 4, during a reaction. An active hero would raise an "Enter" at both places.
TEST(HeroTest, AnInactiveHeroRaisesNoColliderEvents) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(45);
    hero.forceHide();
    EXPECT_EQ(hero.graphicalView().numChildren(), 0);
    EXPECT_FALSE(hero.hasReference());
    scene.step(55);
    hero.forceRecheck();
    EXPECT_TRUE(scene.events.empty());
    EXPECT_EQ(hero.currentEntity(), -1);

    hero.heroAction(Hero::SAY_NO);
    EXPECT_EQ(hero.currentState(), &hero.noState());
    scene.step(65);
    EXPECT_TRUE(scene.events.empty());
}

// A refused step also pulls the target back to where the hero stands: in the first case
// newPosition falls from 130 to 95. With the target left at 130 a later frame could try the step
// again. Unlike a refused teleport, this is ordinary play and reports nothing.
TEST(HeroTest, ARefusedStepEndsTheWalkWhereTheHeroStands) {
    struct Case {
        std::string what;
        int from, refused, target;
    };
    const std::vector<Case> cases = {
        {"a blocking collider", 95, 100, 130},
        {"a hole in the line", 145, 150, 170},
        {"the end of the line", 200, 205, 260},
        {"backwards off the line", 0, -5, -40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeroFixture scene;
        Hero& hero = *scene.hero;
        scene.standAt(c.from);
        hero.setTarget(c.target);
        hero.changeState(hero.walkState());
        hero.setPositionHeroToGround(c.refused);
        EXPECT_EQ(hero.currentState(), &hero.idleState());
        EXPECT_EQ(hero.currentPosition(), c.from);
        EXPECT_EQ(hero.newPosition(), c.from);
        EXPECT_EQ(hero.x(), c.from);
        // Nothing is retried on later frames.
        for (int frame = 0; frame < 5; ++frame) hero.coreUpdate();
        EXPECT_EQ(hero.currentState(), &hero.idleState());
        EXPECT_EQ(hero.currentPosition(), c.from);
        EXPECT_TRUE(scene.errors.empty());
    }
}

// No target is given after standAt, so the hero is already where the walk leads and the first
// frame ends it.
TEST(HeroTest, AWalkArrivingOnItsTargetIdles) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    hero.changeState(hero.walkState());
    EXPECT_TRUE(hero.isWalking());
    hero.coreUpdate();
    EXPECT_EQ(hero.currentState(), &hero.idleState());
}

// The walk would end on its first frame, as in the test before, so still walking after coreUpdate
// proves that the frame was skipped. A pause is lifted by setPause(false), a stop by init.
TEST(HeroTest, PausedOrStoppedTheHeroIgnoresFramesUntilInitOrResume) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    hero.changeState(hero.walkState());
    hero.setPause(true);
    hero.coreUpdate();
    EXPECT_TRUE(hero.isWalking());
    hero.setPause(false);
    hero.coreUpdate();
    EXPECT_EQ(hero.currentState(), &hero.idleState());

    hero.changeState(hero.walkState());
    hero.stop();
    hero.coreUpdate();
    EXPECT_TRUE(hero.isWalking());
    hero.init();
    EXPECT_FALSE(hero.isStopped());
}

// The bounds are tried on both sides: 38 is accepted and 39 refused. A refused dress keeps the one
// worn, 3, and is not clamped to the nearest.
TEST(HeroTest, ADressTheTableLacksIsReportedAndIgnored) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    hero.setStatus(3);
    for (const int status : {-1, -7, 39, 1000}) {
        SCOPED_TRACE(status);
        scene.errors.clear();
        hero.setStatus(status);
        EXPECT_TRUE(scene.errors.contains("hero: no dress " + std::to_string(status)));
        EXPECT_EQ(hero.status(), 3);
    }
    hero.setStatus(38);
    EXPECT_EQ(hero.status(), 38);
}

// Zero is refused along with the negative speeds, and the 7 set before stays.
TEST(HeroTest, ASpeedThatIsNoForwardStepIsReportedAndIgnored) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    hero.setSpeed(7);
    for (const int speed : {0, -1, -50}) {
        SCOPED_TRACE(speed);
        scene.errors.clear();
        hero.setSpeed(speed);
        EXPECT_TRUE(scene.errors.contains("hero: speed " + std::to_string(speed)));
        EXPECT_EQ(hero.speed(), 7);
    }
}

// The target of 80 must survive along with the line, so a refused move does not cancel where the
// hero was heading.
TEST(HeroTest, AMoveToALineTheGroundLacksIsReportedAndIgnored) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    hero.setTarget(80);
    for (const int ground : {3, -1, 100}) {
        SCOPED_TRACE(ground);
        scene.errors.clear();
        hero.setGroundTeleport(ground, "");
        EXPECT_TRUE(scene.errors.contains("hero: move to line " + std::to_string(ground)));
        EXPECT_EQ(hero.currentGround(), HeroFixture::FLOOR);
        EXPECT_EQ(hero.newPosition(), 80);
    }
}

// Reaching the target and calling back are separate: step(105) puts the hero on its target with no
// call yet, and the next coreUpdate makes it. The callback runs while the state is still
// reposition; the hero hides only after it returns.
TEST(HeroTest, AScriptedWalkCallsBackOnceOnArrivalThenHides) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(95);
    int calls = 0;
    std::string stateDuringCallBack;
    hero.entityReposition(105, [&] {
        ++calls;
        stateDuringCallBack = hero.currentState() == &hero.repositionState() ? "reposition" : "other";
    });
    EXPECT_EQ(hero.currentState(), &hero.repositionState());
    // The two flags part here: a scripted walk is inactive but keeps the reference, which a hidden
    // hero or one in a reaction loses.
    EXPECT_FALSE(hero.isHeroActive());
    EXPECT_TRUE(hero.hasReference());
    // A scripted walk passes a blocking collider and crosses entities silently.
    scene.step(100);
    scene.step(105);
    EXPECT_EQ(hero.currentPosition(), 105);
    EXPECT_EQ(calls, 0);
    hero.coreUpdate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(stateDuringCallBack, "reposition");
    EXPECT_EQ(hero.currentState(), &hero.insideState());
    hero.coreUpdate();
    EXPECT_EQ(calls, 1);

    // The hero was hidden by the end of the first walk and has to be placed again. Position 55 is
    // inside collider 3, which an active hero would enter.
    scene.standAt(45);
    hero.entityReposition(58, [] {});
    scene.step(55);
    EXPECT_TRUE(scene.events.empty());
}

// Whoever starts a scripted walk may wait for its callback, so a failed walk has to call back too,
// once, and then hide. Only a target refused at the start is reported; a step refused on the way
// is not.
TEST(HeroTest, ARefusedScriptedWalkStillCallsBackOnce) {
    struct Case {
        std::string what;
        int target;
        int refusedStep;  // 0: none
        bool reported;
    };
    // Target 170 is accepted at the start because it has ground of its own; the walk fails only at
    // 150, in the hole between.
    const std::vector<Case> cases = {
        {"a target without ground point", 155, 0, true},
        {"a target beyond the line", 400, 0, true},
        {"a step off the line on the way", 190, 210, false},
        {"a step into a hole on the way", 170, 150, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeroFixture scene;
        Hero& hero = *scene.hero;
        scene.standAt(140);
        int calls = 0;
        hero.entityReposition(c.target, [&] { ++calls; });
        EXPECT_EQ(scene.errors.contains("hero: walk to"), c.reported);
        if (c.refusedStep != 0) hero.setPositionHeroToGround(c.refusedStep);
        for (int frame = 0; frame < 3; ++frame) hero.coreUpdate();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(hero.currentState(), &hero.insideState());
        EXPECT_EQ(hero.currentPosition(), 140);
        EXPECT_EQ(hero.x(), 140);
    }
}

// The hero is on no line, so even a small target such as 20 has no ground point. The walk is
// reported and still calls back on the next frame.
TEST(HeroTest, AScriptedWalkOfAnUnplacedHeroStaysHiddenAndCallsBackOnce) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    int calls = 0;
    hero.entityReposition(20, [&] { ++calls; });
    EXPECT_TRUE(scene.errors.contains("hero: walk to"));
    // Nowhere to be drawn yet.
    EXPECT_EQ(hero.graphicalView().numChildren(), 0);
    hero.coreUpdate();
    hero.coreUpdate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hero.currentGround(), -1);
}

// The hiding that follows a callback must give way when the callback has moved the hero: here it
// ends idle on the shelf, not inside.
TEST(HeroTest, ACallBackThatMovesTheHeroOnHasTheLastWord) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    hero.entityReposition(40, [&] { hero.teleport(HeroFixture::SHELF, 10, 1); });
    hero.coreUpdate();
    EXPECT_EQ(hero.currentState(), &hero.idleState());
    EXPECT_EQ(hero.currentGround(), HeroFixture::SHELF);

    int second = 0;
    // The state is reposition both before and after this callback, so the state alone cannot tell
    // that a new walk to 20 has begun. The hero must neither hide nor call the inner callback, as
    // it still stands at 10.
    hero.entityReposition(10, [&] { hero.entityReposition(20, [&] { ++second; }); });
    hero.coreUpdate();
    EXPECT_EQ(hero.currentState(), &hero.repositionState());
    EXPECT_EQ(second, 0);
}

// Both calls change the target, but only setNewPosition tells the listeners of hasNewPosition:
// told stays 0 after the first and is 1 after the second.
TEST(HeroTest, ForceNewPositionRetargetsWithoutChangingState) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    int told = 0;
    hero.hasNewPosition.add([&] { ++told; });
    hero.forceNewPosition(90, 90, 300);
    EXPECT_EQ(hero.newPosition(), 90);
    EXPECT_EQ(hero.currentState(), &hero.idleState());
    EXPECT_EQ(told, 0);
    hero.setNewPosition(70);
    EXPECT_EQ(told, 1);
}

// An unknown action leaves the state alone. A reaction may follow another directly, without going
// through idle.
TEST(HeroTest, HeroActionsStartOnlyTheTwoReactions) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    hero.heroAction("Nonsense");
    EXPECT_EQ(hero.currentState(), &hero.idleState());
    hero.heroAction(Hero::DONT_KNOW);
    EXPECT_EQ(hero.currentState(), &hero.dontKnowState());
    EXPECT_FALSE(hero.hasReference());
    hero.heroAction(Hero::SAY_NO);
    EXPECT_EQ(hero.currentState(), &hero.noState());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
