/*
 * Plays touches on a headless stage and checks which buttons, and which gameplay subscribers
 * behind them, hear of them. The fixture gathers everything in one log: gameplay subscribes to the
 * shared router first, buttons made later add their down and click listeners, and a test compares
 * the log with the order it expects. Because the router outlives each test, the fixture takes its
 * subscriptions off again at the end. The later tests cover a subclass that overrides activation
 * and the scaling variant.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/input/MouseInput.h"
#include "com/kovra/support/TestScreen.h"
#include "com/kovra/ui/Button.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/view/ViewController.h"
#include "platform/core/ListenerKey.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::input::MouseInput;
using com::kovra::ui::Button;
using com::kovra::ui::ScaleButton;
using com::kovra::view::ViewController;
using platform::core::ListenerKey;
using platform::display::Sprite;
using platform::host::HeadlessHost;
using test_support::TestScreen;

using Log = std::vector<std::string>;

// The shape is drawn from the local origin and then moved, so box(100, 100, 80, 40) put straight
// on the stage covers 100 to 180 across and 100 to 140 down.
std::shared_ptr<Sprite> box(double x, double y, double width, double height) {
    auto sprite = std::make_shared<Sprite>();
    sprite->graphics().beginFill(0x3366CC);
    sprite->graphics().drawRect(0, 0, width, height);
    sprite->setX(x);
    sprite->setY(y);
    return sprite;
}

// Buttons use the game's one router and, for slides, the root view's stage: both are
// attached to this test's stage. Gameplay subscribers log what reaches them. The screen
// has the design size: the shared root view measures the first stage it reaches, and
// at this size its global scale (which the rasteriser reads) is 1.
class ButtonTest : public ::testing::Test {
protected:
    // Gameplay subscribes before a button exists. The newest subscriber is asked first, so
    // gameplay hears just what the buttons let through.
    ButtonTest() : screen(ViewController::MAX_WIDTH, ViewController::MAX_HEIGHT, TestScreen::SHARED_ROOT_VIEW) {
        router.subscribeDown(gameDown, [this](const com::kovra::input::Touch&) { log.push_back("game down"); });
        router.subscribeUp(gameUp, [this](const com::kovra::input::Touch&) { log.push_back("game up"); });
    }
    // The callbacks capture this fixture and the router lives on, so they must be gone before the
    // log is destroyed. Buttons that a test has already disposed are disposed again here, so
    // dispose() has to bear a second call.
    ~ButtonTest() override {
        router.unsubscribeDown(gameDown);
        router.unsubscribeUp(gameUp);
        for (const auto& button : buttons) button->dispose();
    }

    // Puts the view on the stage, creates the button and makes it log under the given name. The
    // extra arguments go on to create() after the view: pixel check, event blocking, then whatever
    // the class adds. The fixture keeps a reference, so a test may ignore the result and the
    // button still listens.
    template <class B = Button, class... Args>
    std::shared_ptr<B> button(const std::string& name, std::shared_ptr<Sprite> view, Args... args) {
        host.stage().addChild(view);
        auto made = Button::create<B>(view, args...);
        made->hasMouseDown->add([this, name](Button&) { log.push_back(name + " down"); });
        made->hasMouseUp->add([this, name](Button&) { log.push_back(name + " click"); });
        buttons.push_back(made);
        return made;
    }

    // Declared before the host reference, which is bound to a member of it. Members are destroyed
    // in reverse order, so the screen also outlives the buttons.
    TestScreen screen;
    HeadlessHost& host = screen.host;
    MouseInput& router = MouseInput::getInstance();
    const ListenerKey gameDown = ListenerKey::make();
    const ListenerKey gameUp = ListenerKey::make();
    std::vector<std::shared_ptr<Button>> buttons;
    Log log;
};

TEST_F(ButtonTest, APressAndReleaseOnTheViewClicksAndTakesBothPhases) {
    auto ok = button("ok", box(100, 100, 80, 40));
    EXPECT_FALSE(ok->isDown());

    // Press and release are at different points, both inside the box; a click needs no more than
    // that. Gameplay logs nothing, as the button takes both phases.
    host.touchBegin(0, 120, 110);
    EXPECT_TRUE(ok->isDown());
    host.touchEnd(0, 150, 130);
    EXPECT_FALSE(ok->isDown());
    EXPECT_EQ(log, (Log{"ok down", "ok click"}));
}

TEST_F(ButtonTest, OverlappingButtonsAreAskedNewestFirstAndBlockEventsDecidesWhoElseSeesTheTouch) {
    struct Case {
        bool blockEvents;
        Log expected;
    };
    const std::vector<Case> cases = {
        {true, {"upper down", "upper click"}},
        {false, {"upper down", "lower down", "game down", "upper click", "lower click", "game up"}},
    };
    for (const Case& c : cases) {
        log.clear();
        auto lower = button("lower", box(0, 0, 100, 100), true, c.blockEvents);
        auto upper = button("upper", box(50, 50, 100, 100), true, c.blockEvents);
        // The point lies in both boxes, 0 to 100 and 50 to 150. Without blocking, each phase
        // passes from upper to lower to gameplay before the next phase starts.
        host.tap(75, 75);
        EXPECT_EQ(log, c.expected) << "blockEvents " << c.blockEvents;
        // Buttons left over from the first case would still be subscribed and answer the tap of
        // the second.
        lower->dispose();
        upper->dispose();
    }
}

TEST_F(ButtonTest, ASecondFingerNeitherPressesNorReleasesAPressedButton) {
    auto ok = button("ok", box(0, 0, 100, 100));
    host.touchBegin(1, 10, 10);
    host.touchBegin(2, 20, 20);  // goes on to the gameplay
    host.touchEnd(2, 20, 20);    // not the pressing finger: the button stays down
    EXPECT_TRUE(ok->isDown());
    host.touchEnd(1, 30, 30);
    EXPECT_EQ(log, (Log{"ok down", "game down", "game up", "ok click"}));
}

TEST_F(ButtonTest, SlidingOntoOrOffAButtonGivesNoClick) {
    button("ok", box(100, 100, 50, 50));

    // The press lands outside the box, so the release over it at (120, 120) belongs to gameplay.
    host.touchBegin(0, 10, 10);
    host.touchEnd(0, 120, 120);
    EXPECT_EQ(log, (Log{"game down", "game up"}));

    log.clear();
    // Here the button takes the press but not the release, so gameplay can get an up without a
    // down before it.
    host.touchBegin(0, 120, 120);
    host.touchEnd(0, 10, 10);  // released without a click; the end goes on
    EXPECT_EQ(log, (Log{"ok down", "game up"}));
    EXPECT_FALSE(buttons.back()->isDown());
}

TEST_F(ButtonTest, HidingAPressedButtonReleasesItAndShowingItMakesItTheNewestSubscriber) {
    auto lower = button("lower", box(0, 0, 100, 100));
    auto upper = button("upper", box(0, 0, 100, 100));
    lower->setActive(false);
    lower->setActive(true);  // now the newest
    host.touchBegin(0, 10, 10);
    EXPECT_TRUE(lower->isDown());

    lower->setVisible(false);
    EXPECT_FALSE(lower->isDown());
    EXPECT_FALSE(lower->view()->visible());
    // The upper button lies under this point too, but it never took the press, so it lets the end
    // through to gameplay.
    host.touchEnd(0, 10, 10);
    EXPECT_EQ(log, (Log{"lower down", "game up"}));

    // An inactive button made visible again listens again, before the upper one.
    log.clear();
    lower->setVisible(true);
    EXPECT_TRUE(lower->view()->visible());
    upper->setActive(false);
    upper->setActive(true);
    lower->setVisible(true);  // unchanged value: nothing happens, the upper one stays newest
    host.tap(10, 10);
    EXPECT_EQ(log, (Log{"upper down", "upper click"}));
}

TEST_F(ButtonTest, CheckPixelsTestsTheDrawnShapeInsteadOfTheBox) {
    // Two 20 by 20 squares in opposite corners give a 100 by 100 bounding box whose middle is
    // empty.
    auto shapeView = [] {
        auto sprite = std::make_shared<Sprite>();
        sprite->graphics().beginFill(0xFF0000);
        sprite->graphics().drawRect(0, 0, 20, 20);
        sprite->graphics().drawRect(80, 80, 20, 20);
        return sprite;
    };
    auto byShape = button("shape", shapeView(), true);
    host.tap(50, 50);  // inside the box, on nothing drawn
    EXPECT_EQ(log, (Log{"game down", "game up"}));
    byShape->dispose();

    log.clear();
    button("box", shapeView(), false);
    host.tap(50, 50);
    EXPECT_EQ(log, (Log{"box down", "box click"}));
}

TEST_F(ButtonTest, ADisposedOrDroppedButtonIsNoLongerAsked) {
    auto ok = button("ok", box(0, 0, 100, 100));
    ok->dispose();
    EXPECT_EQ(ok->hasMouseDown, nullptr);
    EXPECT_EQ(ok->view(), nullptr);
    host.tap(10, 10);

    {
        // Made without the helper, whose list would keep the button alive beyond the closing
        // brace.
        auto dropped = Button::create<Button>(box(0, 0, 100, 100));
        (void)dropped;
    }
    host.tap(10, 10);
    EXPECT_EQ(log, (Log{"game down", "game up", "game down", "game up"}));
}

TEST_F(ButtonTest, AListenerMayDisposeTheButtonItHears) {
    auto ok = button("ok", box(0, 0, 100, 100));
    // The button is disposed while its click is still being handed out. The click is logged all
    // the same, and the second tap goes to gameplay.
    ok->hasMouseUp->add([ok](Button&) { ok->dispose(); });
    host.tap(10, 10);
    host.tap(10, 10);
    EXPECT_EQ(log, (Log{"ok down", "ok click", "game down", "game up"}));
}

// A game button that replaces the activation: it notes every value and stays out of the
// router until it is unlocked.
class LockedButton : public Button {
public:
    using Button::Button;
    // Switching off passes through even when locked; switching on is noted but held back.
    // Visibility changes arrive here too.
    void setActive(bool value) override {
        seen.push_back(value);
        if (!locked || !value) Button::setActive(value);
    }
    // Has to start true: the first activation comes during creation, before a test could set it.
    bool locked = true;
    std::vector<bool> seen;
};

TEST_F(ButtonTest, TheFirstActivationReachesASubclassThatReplacesIt) {
    std::shared_ptr<Button> locked = button<LockedButton>("locked", box(0, 0, 100, 100));
    auto& asLocked = static_cast<LockedButton&>(*locked);
    // The override has already run when the helper returns. A call made from the base constructor
    // would not reach it, so activation has to follow construction.
    EXPECT_EQ(asLocked.seen, (std::vector<bool>{true}));
    host.tap(10, 10);
    EXPECT_EQ(log, (Log{"game down", "game up"}));

    log.clear();
    // Unlocking alone subscribes nothing. Hiding and showing calls setActive(false) and then
    // setActive(true), and this time the second call gets through.
    asLocked.locked = false;
    locked->setVisible(false);
    locked->setVisible(true);
    EXPECT_EQ(asLocked.seen, (std::vector<bool>{true, false, true}));
    host.tap(10, 10);
    EXPECT_EQ(log, (Log{"locked down", "locked click"}));

    // With the last argument false, setActive() is not called during creation at all, not even
    // with false.
    auto inactive = button<LockedButton>("inactive", box(0, 0, 100, 100), true, true, false);
    EXPECT_TRUE(inactive->seen.empty());
}

// --- the scale variant ---

TEST_F(ButtonTest, AScaleButtonGrowsItsGraphicChildOrItsViewWhilePressed) {
    auto framed = box(0, 0, 100, 100);
    auto graphic = box(10, 10, 50, 50);
    graphic->setName("graphic");
    framed->addChild(graphic);
    auto withGraphic = button<ScaleButton>("framed", framed);

    // The point (5, 5) is on the frame but outside the graphic, which starts at 10. The whole view
    // takes the press, yet just the child named "graphic" grows.
    host.touchBegin(0, 5, 5);
    EXPECT_DOUBLE_EQ(graphic->scaleX(), 1.2);
    EXPECT_DOUBLE_EQ(graphic->scaleY(), 1.2);
    EXPECT_DOUBLE_EQ(framed->scaleX(), 1);
    host.touchEnd(0, 5, 5);
    EXPECT_DOUBLE_EQ(graphic->scaleX(), 1);
    EXPECT_DOUBLE_EQ(graphic->scaleY(), 1);

    auto plain = box(300, 0, 100, 100);
    // The fifth argument is the growth added to the normal scale: 1 + 0.5 gives 1.5 while pressed.
    // Left out, it gives the 1.2 seen above.
    button<ScaleButton>("plain", plain, true, true, 0.5);
    host.touchBegin(0, 310, 10);
    EXPECT_DOUBLE_EQ(plain->scaleX(), 1.5);
    host.touchEnd(0, 310, 10);
    EXPECT_DOUBLE_EQ(plain->scaleX(), 1);
    EXPECT_EQ(log, (Log{"framed down", "framed click", "plain down", "plain click"}));
}

TEST_F(ButtonTest, AScaleButtonLetsGoWhenThePressingFingerSlidesOff) {
    auto view = box(0, 0, 100, 100);
    auto ok = button<ScaleButton>("ok", view);

    host.touchBegin(0, 10, 10);
    host.touchMove(1, 500, 500);  // another finger: ignored
    EXPECT_TRUE(ok->isDown());
    host.touchMove(0, 50, 50);
    EXPECT_TRUE(ok->isDown());
    // The box ends at 100, so x = 150 is off it: the button lets go at once, without waiting for
    // the end of the touch.
    host.touchMove(0, 150, 50);
    EXPECT_FALSE(ok->isDown());
    EXPECT_DOUBLE_EQ(view->scaleX(), 1);
    host.touchMove(0, 50, 50);  // back on: not pressed again
    EXPECT_FALSE(ok->isDown());
    host.touchEnd(0, 50, 50);
    EXPECT_EQ(log, (Log{"ok down", "game up"}));
}

TEST_F(ButtonTest, AnotherFingersEndRestoresTheScaleButThePressingFingerStillClicks) {
    auto view = box(0, 0, 100, 100);
    auto ok = button<ScaleButton>("ok", view);
    host.touchBegin(0, 10, 10);
    host.touchBegin(1, 500, 500);
    // The scale and the pressed state are kept apart. The end of finger 1 resets the scale, while
    // the press still belongs to finger 0 and ends in a click.
    host.touchEnd(1, 500, 500);
    EXPECT_TRUE(ok->isDown());
    EXPECT_DOUBLE_EQ(view->scaleX(), 1);
    host.touchEnd(0, 10, 10);
    EXPECT_EQ(log, (Log{"ok down", "game down", "game up", "ok click"}));
    EXPECT_DOUBLE_EQ(view->scaleX(), 1);
}

TEST_F(ButtonTest, AHiddenPressedScaleButtonStaysScaledUntilTheFingerSlidesOff) {
    auto view = box(0, 0, 100, 100);
    auto ok = button<ScaleButton>("ok", view);
    host.touchBegin(0, 10, 10);
    // Hiding clears the pressed state but leaves the scale at 1.2. The button must go on following
    // the finger, or the move below could not restore it.
    ok->setVisible(false);
    EXPECT_FALSE(ok->isDown());
    EXPECT_DOUBLE_EQ(view->scaleX(), 1.2);
    host.touchMove(0, 300, 300);
    EXPECT_DOUBLE_EQ(view->scaleX(), 1);
    EXPECT_FALSE(ok->isScaled());
}

TEST_F(ButtonTest, DisposingAPressedScaleButtonRestoresItsScale) {
    auto view = box(0, 0, 100, 100);
    auto ok = button<ScaleButton>("ok", view);
    host.touchBegin(0, 10, 10);
    // The test keeps its own pointer to the view, since the button gives up its view when
    // disposed. The move and end that follow must find nothing left to act on; gameplay gets the
    // end.
    ok->dispose();
    EXPECT_DOUBLE_EQ(view->scaleX(), 1);
    host.touchMove(0, 300, 300);
    host.touchEnd(0, 300, 300);
    EXPECT_EQ(log, (Log{"ok down", "game up"}));
}

TEST_F(ButtonTest, AnUnclickableScaleButtonStartsInactive) {
    // The growth comes before the clickable flag here, so 0.2 has to be spelled out to reach the
    // final false.
    button<ScaleButton>("ok", box(0, 0, 100, 100), true, true, 0.2, false);
    host.tap(10, 10);
    EXPECT_EQ(log, (Log{"game down", "game up"}));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
