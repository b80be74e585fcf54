/*
 * Drives a hero through its states and checks which picture it shows, when that picture is rebuilt
 * or restarted, which taps it hears and which state follows a reaction. SetUp loads the refusal
 * animation into the shared registry before a test creates its HeroFixture, because the state
 * views are built when the hero gets its first dress. The tests then switch states directly or
 * through hero actions, and coreUpdate advances the current state by one frame. Events recorded by
 * the fixture show whether the hero entered the entity under it again.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/errors/RejectedRecords.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/levels/entities/persistent/hero/DontKnowState.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/HeroFixture.h"
#include "orvanta/levels/entities/persistent/hero/HeroView.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"
#include "orvanta/levels/entities/persistent/hero/InsideState.h"
#include "orvanta/levels/entities/persistent/hero/NoState.h"
#include "orvanta/levels/entities/persistent/hero/RepositionState.h"
#include "orvanta/levels/entities/persistent/hero/WalkState.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Sprite.h"
#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using orvanta::data::entity::compostView::CompostViewsData;
using orvanta::levels::entities::persistent::hero::Hero;
using orvanta::levels::entities::persistent::hero::HeroState;
using orvanta::levels::entities::persistent::hero::HeroView;
using platform::core::ErrorCapture;
using test_support::HeroFixture;

using Events = std::vector<std::string>;

// The refusal as a three-frame animation; the not-knowing reaction has none.
class HeroStatesTest : public ::testing::Test {
protected:
    // Before every test: the shared registries it fills are emptied after each one.
    static void loadShared() {
        ErrorCapture quiet;
        const std::string layer = "%0,9%0,0%1,1%0%99]0%99]0%99]0%99]1%99]1%99]0%99]0%99]1";
        const auto file = platform::io::XmlDocument::parse("<r><a id=\"HeroNo\" f=\"3\">rock" + layer + "</a></r>");
        // A fatal failure here, inside SetUp, also keeps the test body from running, so no test
        // goes on without its animation.
        ASSERT_NE(file, nullptr);
        com::kovra::errors::RejectedRecords rejected;
        CompostViewsData::getInstance().addCommonAnimations(file->root(), rejected, {});
    }
    void SetUp() override { loadShared(); }

    // Compares addresses, so a different view with the same picture does not count. The cast
    // brings the state's view to the base type that the child list holds.
    static bool showsOnly(Hero& hero, const HeroState& state) {
        return hero.graphicalView().numChildren() == 1 &&
               hero.graphicalView().getChildAt(0).get() ==
                   static_cast<const platform::display::DisplayObject*>(state.heroView());
    }
};

TEST_F(HeroStatesTest, TheFirstDressBuildsTheViewsOfTheStatesThatShowTheHero) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    EXPECT_NE(hero.walkState().heroView(), nullptr);
    EXPECT_NE(hero.idleState().heroView(), nullptr);
    EXPECT_NE(hero.noState().heroView(), nullptr);
    EXPECT_NE(hero.dontKnowState().heroView(), nullptr);
    EXPECT_EQ(hero.insideState().heroView(), nullptr);
    EXPECT_EQ(hero.repositionState().heroView(), nullptr);
    EXPECT_TRUE(hero.idleState().visible());
    EXPECT_TRUE(hero.walkState().visible());
    // Having a view and being visible are separate matters: the refusal state has a view, yet
    // reports itself as not visible.
    EXPECT_FALSE(hero.noState().visible());
    EXPECT_FALSE(hero.repositionState().visible());
}

TEST_F(HeroStatesTest, EachStateShowsItsOwnViewAsTheHerosOnlyPicture) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    EXPECT_TRUE(showsOnly(hero, hero.idleState()));
    hero.changeState(hero.walkState());
    EXPECT_TRUE(showsOnly(hero, hero.walkState()));
    // A scripted walk is drawn with the walk picture.
    hero.entityReposition(45, [] {});
    EXPECT_TRUE(showsOnly(hero, hero.walkState()));
    hero.forceHide();
    EXPECT_EQ(hero.graphicalView().numChildren(), 0);
}

TEST_F(HeroStatesTest, ADressChangeRebuildsTheViewsInPlaceAndASameNamedDressNothing) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    // Kept to show that a dress change refills the same view object, so pointers to it and its
    // place in the hero's child list stay valid.
    const HeroView* idle = hero.idleState().heroView();
    hero.setStatus(24);
    EXPECT_EQ(hero.idleState().heroView(), idle);
    EXPECT_TRUE(showsOnly(hero, hero.idleState()));
    EXPECT_EQ(hero.status(), 24);
    // Index 32 is another "Worried": nothing is rebuilt, so the refusal goes on where it
    // was; another dress rebuilds it, back on its first frame.
    hero.heroAction(Hero::SAY_NO);
    hero.coreUpdate();
    // Without having left frame 1, neither the unchanged frame after status 32 nor the reset after
    // status 5 would prove anything.
    ASSERT_EQ(hero.noState().heroView()->currentFrame(), 2);
    hero.setStatus(32);
    EXPECT_EQ(hero.noState().heroView()->currentFrame(), 2);
    hero.setStatus(5);
    EXPECT_EQ(hero.noState().heroView()->currentFrame(), 1);
    EXPECT_TRUE(showsOnly(hero, hero.noState()));
}

TEST_F(HeroStatesTest, AStartedStatePlaysOnUnlessLeavingItStoppedItsView) {
    {
        // The idle animation gets three frames here, loaded before the scene because the views are
        // built with it. A view without several frames could not show whether it plays on or
        // restarts.
        ErrorCapture quiet;
        const std::string layer = "%0,9%0,0%1,1%0%99]0%99]0%99]0%99]1%99]1%99]0%99]0%99]1";
        const auto file = platform::io::XmlDocument::parse("<r><a id=\"HeroIdle\" f=\"3\">rock" + layer + "</a></r>");
        ASSERT_NE(file, nullptr);
        com::kovra::errors::RejectedRecords rejected;
        CompostViewsData::getInstance().addCommonAnimations(file->root(), rejected, {});
    }
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    hero.coreUpdate();
    const HeroView* idle = hero.idleState().heroView();
    ASSERT_EQ(idle->currentFrame(), 2);
    // The next scene: the idle state was not left, only the scene.
    hero.dispose();
    hero.init();
    scene.standAt(40);
    EXPECT_EQ(idle->currentFrame(), 2);
    // Passing through the walk state really leaves idle, which stops its view, so the next entry
    // starts at frame 1.
    hero.changeState(hero.walkState());
    hero.changeState(hero.idleState());
    EXPECT_EQ(idle->currentFrame(), 1);
}

TEST_F(HeroStatesTest, TapsMoveAnIdleHeroAndRetargetAWalkingOne) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    // Counts announcements of a new position: one for the idle tap, one more for the tap during
    // the walk. The four states in the loop must leave it at 2.
    int told = 0;
    hero.hasNewPosition.add([&] { ++told; });
    const com::kovra::input::Touch tap;
    hero.idleState().onMouseDown(tap);
    EXPECT_TRUE(hero.isWalking());
    EXPECT_EQ(told, 1);
    hero.walkState().onMouseDown(tap);
    EXPECT_TRUE(hero.isWalking());
    EXPECT_EQ(told, 2);
    // Hidden, scripted or reacting, the hero does not hear taps.
    for (HeroState* state : std::vector<HeroState*>{&hero.insideState(), &hero.repositionState(), &hero.noState(),
                                                    &hero.dontKnowState()}) {
        state->onMouseDown(tap);
    }
    EXPECT_EQ(told, 2);
}

TEST_F(HeroStatesTest, TheRefusalPlaysOnceFromItsFirstFrameThenEntersTheEntityAgain) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    // Position 55 lies on entity 3. The recheck comes before the loop clears the events, so the
    // single Enter expected below can come only from the end of the refusal.
    scene.standAt(55);
    hero.forceRecheck();
    // The second round shows that the refusal starts again from frame 1 and not from the last
    // frame it reached.
    for (int refusal = 0; refusal < 2; ++refusal) {
        SCOPED_TRACE(refusal);
        scene.events.clear();
        hero.heroAction(Hero::SAY_NO);
        ASSERT_EQ(hero.noState().heroView()->totalFrames(), 3);
        EXPECT_EQ(hero.noState().heroView()->currentFrame(), 1);
        EXPECT_TRUE(showsOnly(hero, hero.noState()));
        // Two updates go from frame 1 to 3, and a third ends the reaction.
        hero.coreUpdate();
        hero.coreUpdate();
        // The last frame is shown for one frame before the hero idles.
        EXPECT_EQ(hero.noState().heroView()->currentFrame(), 3);
        EXPECT_EQ(hero.currentState(), &hero.noState());
        hero.coreUpdate();
        EXPECT_EQ(hero.currentState(), &hero.idleState());
        EXPECT_EQ(scene.events, (Events{"3 Enter 0"}));
    }
}

TEST_F(HeroStatesTest, AReactionWithoutFramesEndsAtOnce) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(65);
    hero.heroAction(Hero::DONT_KNOW);
    // No animation was loaded for this reaction, so its view has zero frames and the first update
    // has to end it instead of waiting for a last frame.
    ASSERT_EQ(hero.dontKnowState().heroView()->totalFrames(), 0);
    hero.coreUpdate();
    EXPECT_EQ(hero.currentState(), &hero.idleState());
    EXPECT_EQ(scene.events, (Events{"4 Enter 0"}));
}

TEST_F(HeroStatesTest, AWalkThatSetsOutOnItsTargetEndsOnTheFirstFrame) {
    HeroFixture scene;
    Hero& hero = *scene.hero;
    scene.standAt(40);
    // Placing the hero left it standing on its target, so the walk has nowhere to go. Position 40
    // has no collider, hence no events.
    hero.changeState(hero.walkState());
    hero.coreUpdate();
    EXPECT_EQ(hero.currentState(), &hero.idleState());
    EXPECT_TRUE(scene.events.empty());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
