/*
 * Checks the root view that stacks the game's display layers: how it is scaled and centred on a
 * device screen, what is drawn over what, and how views are added, found and removed by layer id.
 * Tests that need a measured view take it from a TestScreen of a given size, while one builds a
 * bare view and puts it on a headless stage by hand to see the state before that. Layers 1 to 9
 * share one container that moves with layer 0, whereas layers 10 to 13 stay at scale 1 and
 * position 0, and several expectations rest on that split.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/core/AppContext.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/support/TestScreen.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::core::AppContext;
using com::kovra::input::MouseInput;
using com::kovra::memory::ObjectPools;
using com::kovra::view::ViewController;
using platform::core::ErrorCapture;
using platform::display::Sprite;
using platform::host::HeadlessHost;
using test_support::TestScreen;

// The rectangle starts at the sprite's own origin, so an unmoved sprite covers 0 to width and 0 to
// height of its layer, and a test can name the pixels it should fill.
std::shared_ptr<Sprite> filled(std::uint32_t color, double width, double height) {
    auto sprite = std::make_shared<Sprite>();
    sprite->graphics().beginFill(color);
    sprite->graphics().drawRect(0, 0, width, height);
    return sprite;
}

TEST(ViewControllerTest, TheDesignAreaCoversEachDeviceScreenAndIsCentred) {
    struct Profile {
        int stageWidth, stageHeight;
        int deviceWidth, deviceHeight;
        double appScale;
        double x, y;  // where layer 0 and the gameplay container sit
    };
    // The expected scale is the larger of device width / 1365 and device height / 854, so the area
    // overflows on one axis instead of leaving a gap. For 2048x1536 that is 1536 / 854 = 1.7986
    // against 2048 / 1365 = 1.5004; the width becomes about 2455 and x is (2048 - 2455) / 2 =
    // -203.5, listed as -203.
    const std::vector<Profile> profiles = {
        {1334, 750, 1334, 750, 1334.0 / 1365, 0, -42},
        {2436, 1125, 2436, 1125, 2436.0 / 1365, 0, -199},  // -199.5, halves go up
        {2048, 1536, 2048, 1536, 1536.0 / 854, -203, 0},   // -203.5
        {1125, 2436, 2436, 1125, 2436.0 / 1365, 0, -199},  // the orientation does not matter
    };
    for (const Profile& p : profiles) {
        SCOPED_TRACE(testing::Message() << p.stageWidth << "x" << p.stageHeight);
        TestScreen screen(p.stageWidth, p.stageHeight);
        const ViewController& view = *screen.view;
        EXPECT_EQ(view.deviceWidth(), p.deviceWidth);
        EXPECT_EQ(view.deviceHeight(), p.deviceHeight);
        EXPECT_DOUBLE_EQ(view.appScale(), p.appScale);
        ASSERT_NE(view.cameraController(), nullptr);
        EXPECT_FALSE(view.cameraController()->isOn());
        // Layer 0 sits outside the gameplay container, so both need the same scale and offset for
        // the background and the scene to line up.
        for (const auto& node : {view.layer(ViewController::BACKGROUND_LAYER), view.gameplayLayers()}) {
            EXPECT_DOUBLE_EQ(node->scaleX(), p.appScale);
            EXPECT_DOUBLE_EQ(node->scaleY(), p.appScale);
            EXPECT_EQ(node->x(), p.x);
            EXPECT_EQ(node->y(), p.y);
        }
        // From here up nothing is scaled or shifted, so views on these layers are placed in device
        // pixels.
        for (int id = ViewController::BACK_MENU_LAYER; id <= ViewController::SPARE_LAYER; ++id) {
            EXPECT_EQ(view.layer(id)->scaleX(), 1);
            EXPECT_EQ(view.layer(id)->x(), 0);
        }
    }
}

TEST(ViewControllerTest, BeforeTheStageTheLayersExistButNothingIsMeasured) {
    // Set to true first, so that the check below proves the constructor clears the flag instead of
    // finding it false already.
    AppContext::hasCamera = true;
    ErrorCapture errors;
    auto view = std::make_shared<ViewController>(nullptr);
    EXPECT_TRUE(errors.contains("Singleton error")) << "built without the token";
    EXPECT_FALSE(AppContext::hasCamera);
    EXPECT_EQ(view->deviceWidth(), 0);
    // NaN is unequal even to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(view->appScale()));
    EXPECT_EQ(view->cameraController(), nullptr);

    // Back to front: layer 0, the gameplay container with layers 1 to 9, layers 10 to 13.
    ASSERT_EQ(view->numChildren(), 6);
    EXPECT_EQ(view->getChildAt(0), view->layer(0));
    EXPECT_EQ(view->getChildAt(1), view->gameplayLayers());
    for (int id = 1; id <= 9; ++id) EXPECT_EQ(view->gameplayLayers()->getChildAt(id - 1), view->layer(id));
    // The container takes a single slot for layers 1 to 9, so layer 10 is child 2 and layer 13 is
    // child 5, the last of the six.
    for (int id = 10; id <= 13; ++id) EXPECT_EQ(view->getChildAt(id - 8), view->layer(id));
    EXPECT_TRUE(view->layer(0)->mouseEnabled());
    EXPECT_FALSE(view->layer(5)->mouseEnabled());
    EXPECT_FALSE(view->gameplayLayers()->mouseChildren());

    int heard = 0;
    // The listener holds view by reference; a copy of the shared pointer would let the view keep
    // itself alive through its own listener.
    view->hasAddedToStage.add([&] {
        ++heard;
        EXPECT_EQ(view->deviceWidth(), 0);  // told before the sizes are known
    });
    HeadlessHost host;
    host.stage().addChild(view);
    host.stage().removeChild(view);
    // The second arrival on the stage must not notify again, so the count stays at 1 after two
    // additions.
    host.stage().addChild(view);
    EXPECT_EQ(heard, 1);
}

TEST(ViewControllerTest, TheLayerAloneDecidesWhatIsDrawnOverWhat) {
    TestScreen screen(1334, 750);
    ViewController& view = *screen.view;
    // The front layer is filled before the hero layer: if drawing followed the order of the calls,
    // red would hide green at (600, 400).
    view.addView(filled(0x00FF00, ViewController::MAX_WIDTH, ViewController::MAX_HEIGHT),
                 ViewController::GAMEPLAY_FRONT_LAYER);
    view.addView(filled(0xFF0000, ViewController::MAX_WIDTH, ViewController::MAX_HEIGHT),
                 ViewController::GAMEPLAY_HERO_LAYER);
    view.addView(filled(0x0000FF, 20, 20), ViewController::SPARE_LAYER);
    // Yellow is added after blue but goes in beneath it. Blue covers 0 to 20 and yellow 0 to 40,
    // so (10, 10) shows blue, while (30, 30) lies outside blue and shows yellow.
    view.addViewAt(filled(0xFFFF00, 40, 40), ViewController::SPARE_LAYER, 0);
    screen.host.tick();

    EXPECT_EQ(screen.host.frame().getPixel(600, 400), 0x00FF00u);
    EXPECT_EQ(screen.host.frame().getPixel(10, 10), 0x0000FFu);  // index 0 is the bottom
    EXPECT_EQ(screen.host.frame().getPixel(30, 30), 0xFFFF00u);
}

TEST(ViewControllerTest, LayersAboveNineStayPutWhileTheCameraPans) {
    TestScreen screen(2436, 1125);
    ViewController& view = *screen.view;
    // The layers are placed on whole pixels while the controller keeps the exact value: -300.5
    // puts them at -300 and -20.4 at -20, yet x() still answers -300.5.
    view.cameraController()->setX(-300.5);
    view.cameraController()->setY(-20.4);
    EXPECT_EQ(view.layer(0)->x(), -300);
    EXPECT_EQ(view.gameplayLayers()->x(), -300);
    EXPECT_EQ(view.gameplayLayers()->y(), -20);
    EXPECT_EQ(view.cameraController()->x(), -300.5);
    for (int id = ViewController::BACK_MENU_LAYER; id <= ViewController::SPARE_LAYER; ++id) {
        EXPECT_EQ(view.layer(id)->x(), 0);
        EXPECT_EQ(view.layer(id)->y(), 0);
    }
}

TEST(ViewControllerTest, AddedSpritesTakeTheClickableFlag) {
    TestScreen screen(1334, 750);
    auto quiet = std::make_shared<Sprite>();
    auto touchable = std::make_shared<Sprite>();
    // No flag is checked on the shape; it is here because addView must also accept a display
    // object that is not a Sprite.
    auto shape = std::make_shared<platform::display::Shape>();
    screen.view->addView(quiet, ViewController::UI_LAYER);
    screen.view->addViewAt(touchable, ViewController::UI_LAYER, 0, true);
    screen.view->addView(shape, ViewController::UI_LAYER);
    EXPECT_FALSE(quiet->mouseEnabled());
    EXPECT_FALSE(quiet->mouseChildren());
    EXPECT_TRUE(touchable->mouseEnabled());
    EXPECT_TRUE(touchable->mouseChildren());
    // quiet was on the layer first, so finding touchable at the bottom shows that the index was
    // obeyed.
    EXPECT_EQ(screen.view->layer(ViewController::UI_LAYER)->getChildAt(0), touchable);
}

TEST(ViewControllerTest, ContainsViewLooksThroughTheWholeLayer) {
    TestScreen screen(1334, 750);
    auto outer = std::make_shared<Sprite>();
    auto middle = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    outer->addChild(middle);
    middle->addChild(inner);
    screen.view->addView(outer, ViewController::MENU_LAYER);

    // Only outer was added, and inner is two levels below it, so the search has to go deeper than
    // direct children.
    EXPECT_TRUE(screen.view->containsView(inner.get(), ViewController::MENU_LAYER));
    // A layer counts as containing itself.
    EXPECT_TRUE(screen.view->containsView(screen.view->layer(3).get(), 3));
    EXPECT_FALSE(screen.view->containsView(inner.get(), ViewController::UI_LAYER));
    EXPECT_FALSE(screen.view->containsView(nullptr, ViewController::UI_LAYER));
}

TEST(ViewControllerTest, RemovingAViewThatIsNotOnTheLayerIsHarmless) {
    TestScreen screen(1334, 750);
    ErrorCapture errors;
    auto placed = std::make_shared<Sprite>();
    auto elsewhere = std::make_shared<Sprite>();
    auto never = std::make_shared<Sprite>();
    screen.view->addView(placed, ViewController::UI_LAYER);
    screen.view->addView(elsewhere, ViewController::MENU_LAYER);

    screen.view->removeView(elsewhere.get(), ViewController::UI_LAYER);  // the wrong layer
    screen.view->removeView(never.get(), ViewController::UI_LAYER);
    screen.view->removeView(nullptr, ViewController::UI_LAYER);
    screen.view->removeView(placed.get(), ViewController::UI_LAYER);
    screen.view->removeView(placed.get(), ViewController::UI_LAYER);  // twice

    EXPECT_EQ(placed->parent(), nullptr);
    // The removal that named the wrong layer must leave the view on the layer that really holds
    // it.
    EXPECT_EQ(elsewhere->parent(), screen.view->layer(ViewController::MENU_LAYER).get());
    EXPECT_TRUE(errors.empty());
}

TEST(ViewControllerTest, ALayerIdOutsideTheStackIsReportedAndChangesNothing) {
    TestScreen screen(1334, 750);
    ErrorCapture errors;
    auto sprite = std::make_shared<Sprite>();
    screen.view->addView(sprite, 14);
    screen.view->addViewAt(sprite, -1, 0);
    screen.view->removeView(sprite.get(), 99);
    EXPECT_FALSE(screen.view->containsView(sprite.get(), 14));
    EXPECT_EQ(sprite->parent(), nullptr);
    EXPECT_EQ(screen.view->layer(14), nullptr);
    // Five calls above use an id outside 0 to 13 but four messages are expected in all, so adding
    // a call or changing what one reports changes this count.
    EXPECT_EQ(errors.messages().size(), 4u);
    EXPECT_TRUE(errors.contains("there is no layer 14"));
}

TEST(ViewControllerTest, TheBackgroundTouchPointIsInSceneUnitsWhateverTheCameraDoes) {
    ObjectPools::init();
    TestScreen screen(2436, 1125);
    MouseInput& router = MouseInput::getInstance();
    router.setStage(screen.host.stage());
    // Set after the screen is built, because constructing a ViewController sets this flag to
    // false.
    AppContext::hasCamera = true;
    auto& camera = *screen.view->cameraController();
    camera.setZoom(2);
    camera.setX(-1000);
    camera.setY(-500);
    // Read back instead of assuming the 2 set above, so the expected point uses the zoom the
    // controller really applies.
    const double scale = camera.currentZoom();

    screen.host.tap(200, 300);
    const auto point = screen.view->backgroundMousePoint();
    ASSERT_NE(point, nullptr);
    // The layer's origin is at -1000, so a tap at 200 lies 1200 pixels into it, and dividing by
    // the scale gives scene units. Vertically, 300 lies 800 below -500.
    EXPECT_NEAR(point->x, (200 + 1000) / scale, 1e-9);
    EXPECT_NEAR(point->y, (300 + 500) / scale, 1e-9);
    // The point belongs to the pool again from here on and must not be read afterwards.
    ObjectPools::returnPoint(point);
}

TEST(ViewControllerTest, TheSharedRootViewIsOne) {
    EXPECT_EQ(ViewController::getInstance(), ViewController::getInstance());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
