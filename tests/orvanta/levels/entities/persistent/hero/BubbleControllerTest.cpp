/*
 * Shows the bubble marker over entities of a test scene, taps around it and checks its place, its
 * icon and the event it raises. SetUp() fills the shared libraries, builds the scene and only then
 * makes the controller, which looks up its pictures as it is constructed. A test calls
 * setBubbleForEntity(), sends a touch through getTouched() and reads the "Bubble" events that
 * reach the listener on the hero. The hero, the view layers and the bitmap library are singletons
 * that outlive a test, so what a test adds to them has to be taken back.
 */
#include "orvanta/levels/entities/persistent/hero/BubbleController.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/BitmapFrame.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/SceneFixture.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/ListenerKey.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"
#include "platform/host/HeadlessHost.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::BitmapLibrary;
using com::kovra::input::MouseInput;
using com::kovra::view::ViewController;
using orvanta::data::entity::StoredItemsData;
using orvanta::levels::entities::persistent::hero::BubbleController;
using orvanta::levels::entities::persistent::hero::Hero;
using orvanta::levels::status::LevelStatus;
using platform::core::ErrorCapture;
using platform::display::Bitmap;
using platform::display::MovieClip;
using platform::display::Sprite;
using test_library::at;
using test_library::rectangle;
using test_library::symbol;
using test_support::entityRecord;
using test_support::SceneFixture;
using test_support::stateRecord;

// The bubble itself comes first, then the icons in the order of the bubble types: type n is entry
// n + 1, so type 2 shows Bubble_Down and type 5 Bubble_Exit. Type 6 is the first without an icon.
const std::vector<std::string> PICTURES = {"Asset_Bubble", "Bubble_Hand",  "Bubble_Up",  "Bubble_Down",
                                           "Bubble_Left",  "Bubble_Right", "Bubble_Exit"};

// Inventory: key and rope are picked, coin is not; rope's icon is missing from the
// libraries.
const std::string ITEMS = R"(<item name="key" asset="k"/><item name="rope" asset="r"/><item name="coin" asset="c"/>)";

// A finger coming down at that stage point.
com::kovra::input::Touch touchAt(const platform::display::Point& onStage) {
    return {com::kovra::input::Touch::Phase::Begin, 1, onStage, {}};
}

// An entity at (x, y) whose only state has that bubble field ("x,y,rotation,type" then
// "index,nextState,item,keeps" per action); no bubble when empty.
std::string entity(const std::string& name, int x, int y, const std::string& bubble) {
    std::map<int, std::string> fields;
    if (!bubble.empty()) fields[6] = bubble;
    return entityRecord(name + "," + std::to_string(x) + "," + std::to_string(y) + ",0,S", "",
                        {stateRecord("S", fields), stateRecord("Open")});
}

// The values serve as entity ids, which are positions in the scene's list, so this order must
// match the list given to setLevel() in SetUp(). The enum is unscoped so that a value passes as an
// int.
enum Entity { DOOR, CHEST, POST, WALL, GATE, BARREL, SHELF, CRATE, HAUNT };

class BubbleControllerTest : public ::testing::Test {
protected:
    // Before every test: the shared registries it fills are emptied after each one.
    static void loadShared() {
        std::vector<test_library::LibraryWriter::Symbol> symbols;
        for (std::size_t i = 0; i < PICTURES.size(); ++i) {
            const double side = 3.0 + static_cast<double>(i);
            symbols.push_back(symbol(PICTURES[i], 1, {rectangle("", side, side, 0xFFEEEEEE, {at(1, 1, -2, -4)})}));
        }
        // Only the key's asset k gets an icon. The rope's r has none, which the Barrel case needs
        // for its report and its fallback to the type's icon.
        symbols.push_back(symbol("Icon_k", 1, {rectangle("", 5, 5, 0xFFAA8800, {at(1, 1)})}));
        loaded_ = test_library::loadPermanent("bubble_test", symbols);
        ErrorCapture quiet;
        hero_ = Hero::getInstance().get();
    }

    void SetUp() override {
        loadShared();
        ASSERT_TRUE(loaded_);
        {
            ErrorCapture quiet;
            // The parts must be in the library before a BubbleController is constructed; one made
            // without them reports its pictures as missing.
            BitmapLibrary::getInstance().addStateParts(PICTURES, {}, 2);
        }
        MouseInput::getInstance().setStage(host.stage());
        scene.setLevel("pier",
                       {
                           entity("Door", 100, 50, "10,-20,30,2/0,Open,,1"),
                           entity("Chest", 300, 0, "0,0,0,0/0,Open,coin,0/1,Open,key,0"),
                           entity("Post", 0, 0, ""),
                           entity("Wall", 500, 0, "0,0,0,1/0,Open,coin,0/1,HeroNo,,1"),
                           entity("Gate", 600, 10, "5,5,0,5/0,Open,coin,0"),
                           entity("Barrel", 700, 0, "0,0,0,3/0,Open,rope,0"),
                           entity("Shelf", 800, 0, "0,0,0,4/0,HeroDontKnow,key,1"),
                           entity("Crate", 900, 0, "0,0,0,6/0,Open,,0"),
                           entity("Haunt", 1000, 0, "0,0,0,2/0,Open,ghost,0"),
                       },
                       ITEMS);
        // Picked after setLevel(), which names the scene's items. The coin is left out on purpose,
        // so actions that need it are not available.
        pick("key");
        pick("rope");
        scene.build();
        bubble.emplace(hero());
        eventKey = hero().hasEvent.add([this](int entityId, const std::string& type, int value) {
            events.push_back(std::to_string(entityId) + " " + type + " " + std::to_string(value));
        });
    }
    // Runs even when the ASSERT in SetUp() stops it early, hence the test for an empty bubble. The
    // listener captures this fixture while the hero lives on, so leaving it in place would let a
    // later event call into a destroyed object. Hiding takes the marker off the shared layer
    // before the controller goes.
    void TearDown() override {
        hero().hasEvent.remove(eventKey);
        if (bubble) bubble->hide();
        BitmapLibrary::getInstance().clearAllStateAnimations();
    }

    static Hero& hero() { return *hero_; }
    static void pick(const std::string& item) { LevelStatus::getInstance().inventory->pickItem(StoredItemsData(item)); }

    // Touches the stage where the marker's layer shows the point (x, y).
    bool tapAt(double x, double y) {
        // Going through the layer's own transform keeps the arguments in scene units, wherever the
        // camera stands.
        const auto& layer = ViewController::getInstance()->layer(ViewController::GAMEPLAY_UI_LAYER);
        return bubble->getTouched(touchAt(layer->localToGlobal({x, y})));
    }
    bool onLayer() const {
        return ViewController::getInstance()->containsView(&bubble->view(), ViewController::GAMEPLAY_UI_LAYER);
    }
    // The one icon the marker shows.
    std::shared_ptr<platform::display::DisplayObject> icon() const {
        // Child 0 of the marker is the bubble picture, child 1 the holder of the icon. Null stands
        // for no icon as well as for several, so a result that is not null proves there is exactly
        // one.
        const auto holder = std::dynamic_pointer_cast<Sprite>(bubble->view().getChildAt(1));
        if (!holder || holder->numChildren() != 1) return nullptr;
        return holder->getChildAt(0);
    }
    // The part a picture sprite shows, or null.
    static std::shared_ptr<platform::display::BitmapData> pixelsOf(
        const std::shared_ptr<platform::display::DisplayObject>& picture) {
        // A null picture passes through the cast as null. The tests compare the returned pointers,
        // so equality means the same shared pixels and not merely similar ones.
        const auto holder = std::dynamic_pointer_cast<Sprite>(picture);
        if (!holder || holder->numChildren() != 1) return nullptr;
        const auto bitmap = std::dynamic_pointer_cast<Bitmap>(holder->getChildAt(0));
        return bitmap ? bitmap->bitmapData() : nullptr;
    }
    static std::shared_ptr<platform::display::BitmapData> part(const std::string& name) {
        return BitmapLibrary::getInstance().getPart(name)->bitmapData;
    }

    platform::host::HeadlessHost host;
    SceneFixture scene;
    // Optional, because the controller can only be made once SetUp() has loaded the pictures. It
    // is declared after the scene and so destroyed before it.
    std::optional<BubbleController> bubble;
    int shownFor = -1;
    std::vector<std::string> events;
    platform::core::ListenerKey eventKey;
    static inline bool loaded_ = false;
    static inline Hero* hero_ = nullptr;
};

TEST_F(BubbleControllerTest, TheMarkerIsBuiltHiddenFromTheBubblePictureAtDesignSize) {
    EXPECT_FALSE(bubble->isShown());
    EXPECT_FALSE(onLayer());
    ASSERT_EQ(bubble->view().numChildren(), 2);
    const auto picture = std::dynamic_pointer_cast<Sprite>(bubble->view().getChildAt(0));
    ASSERT_TRUE(picture);
    EXPECT_EQ(pixelsOf(picture), part("Asset_Bubble"));
    const auto bitmap = std::dynamic_pointer_cast<Bitmap>(picture->getChildAt(0));
    const auto frame = BitmapLibrary::getInstance().getPart("Asset_Bubble");
    // The pixels are stored enlarged by the zoom and shown shrunk by it: at a zoom of 2 the scale
    // is 0.5 and the offsets are halved.
    EXPECT_DOUBLE_EQ(bitmap->scaleX(), 1 / frame->zoom);
    EXPECT_DOUBLE_EQ(bitmap->x(), frame->boundsX / frame->zoom);
    EXPECT_DOUBLE_EQ(bitmap->y(), frame->boundsY / frame->zoom);
    EXPECT_TRUE(bitmap->smoothing());
}

TEST_F(BubbleControllerTest, TheBubbleStandsOverItsEntityWithTheIconOfItsChosenAction) {
    struct Case {
        Entity entity;
        int action;
        double x, y, rotation;
        const char* typeIcon;  // null: the item's own icon
        const char* report;
    };
    // Position is the entity's plus the bubble's offset: the door at 100,50 with 10,-20 gives
    // 110,30. The chest's action 0 needs the coin, so action 1 with the key is chosen. The
    // barrel's rope is picked, so action 0 stands, but its icon cannot be found and type 3 gives
    // Bubble_Left.
    const std::vector<Case> cases = {
        {DOOR, 0, 110, 30, 30, "Bubble_Down", nullptr},
        {CHEST, 1, 300, 0, 0, nullptr, nullptr},         // the key is picked: its icon
        {GATE, -1, 605, 15, 0, "Bubble_Exit", nullptr},  // nothing available: the type's icon
        {BARREL, 0, 700, 0, 0, "Bubble_Left", "no asset find MCIcon_r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entity);
        ErrorCapture errors;
        // Nothing hides the marker between rounds, so each call must also clear away the icon of
        // the entity before.
        bubble->setBubbleForEntity(c.entity);
        EXPECT_EQ(bubble->currentAction(), c.action);
        EXPECT_TRUE(bubble->isShown());
        EXPECT_TRUE(onLayer());
        EXPECT_DOUBLE_EQ(bubble->view().x(), c.x);
        EXPECT_DOUBLE_EQ(bubble->view().y(), c.y);
        EXPECT_DOUBLE_EQ(bubble->view().getChildAt(0)->rotation(), c.rotation);
        EXPECT_DOUBLE_EQ(bubble->view().getChildAt(1)->rotation(), 0) << "the icon stays upright";
        const auto shown = icon();
        ASSERT_TRUE(shown) << "exactly one icon";
        if (c.typeIcon != nullptr) {
            EXPECT_EQ(pixelsOf(shown), part(c.typeIcon));
        } else {
            EXPECT_TRUE(std::dynamic_pointer_cast<MovieClip>(shown)) << "the item's icon from the libraries";
        }
        if (c.report != nullptr) {
            EXPECT_EQ(errors.messages(), std::vector<std::string>{c.report});
        } else {
            // The message after << is evaluated only when the check fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.messages().front();
        }
    }
}

TEST_F(BubbleControllerTest, AnEntityWithoutBubbleHidesTheOneShown) {
    bubble->setBubbleForEntity(DOOR);
    bubble->setBubbleForEntity(POST);
    // -2 means that the entity has no bubble at all, while -1 means a bubble with no action
    // available.
    EXPECT_EQ(bubble->currentAction(), -2);
    EXPECT_FALSE(bubble->isShown());
    EXPECT_FALSE(onLayer());
    EXPECT_FALSE(tapAt(110, 30)) << "a hidden bubble takes no tap where it stood";
    EXPECT_TRUE(events.empty());
}

TEST_F(BubbleControllerTest, OnlyATapCloserThan45UnitsToTheMarkerIsTheBubbles) {
    struct Case {
        double dx, dy;
        bool taken;
    };
    // The limit is a circle and 45 itself is outside: 31.8 both ways is about 44.97 away and
    // taken, 31.9 both ways about 45.11 and not.
    for (const Case c : {Case{44.9, 0, true}, Case{0, -44.9, true}, Case{31.8, 31.8, true}, Case{45, 0, false},
                         Case{0, 45, false}, Case{31.9, 31.9, false}}) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        events.clear();
        // Shown anew for each case, since a tap that is taken hides the marker.
        bubble->setBubbleForEntity(DOOR);
        EXPECT_EQ(tapAt(110 + c.dx, 30 + c.dy), c.taken);
        EXPECT_EQ(bubble->isShown(), !c.taken);
        EXPECT_EQ(onLayer(), !c.taken);
        EXPECT_EQ(events.size(), c.taken ? 1U : 0U);
    }
}

TEST_F(BubbleControllerTest, TheTapIsMeasuredInTheScenesUnitsWhereverTheCameraHasMovedThem) {
    const auto& camera = ViewController::getInstance()->gameplayLayers();
    const auto restore = camera->matrix();
    camera->setX(-250);
    camera->setY(40);
    camera->setScaleX(2);
    camera->setScaleY(2);
    bubble->setBubbleForEntity(DOOR);
    // Under this camera the stage point 110,30 is the scene point (110 + 250) / 2 = 180, (30 - 40)
    // / 2 = -5, some 78 units from the marker. This tap has to come first, because the second one
    // is taken and hides the bubble.
    const bool takenAtTheStagePoint = bubble->getTouched(touchAt({110, 30}));
    const bool takenWhereTheMarkerShows = tapAt(110 + 44, 30);
    // The layers are shared with other tests, so the camera is put back before the results are
    // checked.
    camera->setMatrix(restore);
    EXPECT_FALSE(takenAtTheStagePoint);
    EXPECT_TRUE(takenWhereTheMarkerShows) << "44 scene units are 88 stage pixels here";
}

TEST_F(BubbleControllerTest, ATapRaisesBubbleWithTheActionOrMinusOneForAReactionOrNothingAvailable) {
    struct Case {
        Entity entity;
        double x, y;
        int value;
    };
    // The wall's coin action is not available, so its action 1, HeroNo, is chosen, yet the event
    // carries -1 and not 1 because it is only a reaction. The shelf shows the same for
    // HeroDontKnow, although the key it needs is picked.
    for (const Case c : {Case{DOOR, 110, 30, 0}, Case{CHEST, 300, 0, 1}, Case{GATE, 605, 15, -1},
                         Case{WALL, 500, 0, -1}, Case{SHELF, 800, 0, -1}}) {
        SCOPED_TRACE(c.entity);
        events.clear();
        bubble->setBubbleForEntity(c.entity);
        EXPECT_TRUE(tapAt(c.x, c.y));
        // The event names the hero's current entity, not the one the bubble was shown for.
        EXPECT_EQ(events, std::vector<std::string>{std::to_string(hero().currentEntity()) + " Bubble " +
                                                   std::to_string(c.value)});
        EXPECT_FALSE(bubble->isShown());
    }
}

TEST_F(BubbleControllerTest, TheEntitiesActOnTheBubbleEventOnlyForARealAction) {
    // The event's own id is ignored and shownFor sent on in its place, so shownFor must be set
    // before each tap. Without this listener the events would be recorded, but the controller
    // would not get the tapped entity's id.
    const auto forward = hero().hasEvent.add([this](int, const std::string& type, int value) {
        // The tapped entity is the one the test showed the bubble for.
        scene.controller->onHeroEvent(shownFor, type, value);
    });
    const auto stateOf = [this](Entity e) {
        return scene.controller->entities().at(static_cast<std::size_t>(e))->getCurrentState();
    };
    for (const Entity e : {GATE, WALL, DOOR}) {
        shownFor = e;
        bubble->setBubbleForEntity(e);
        ASSERT_TRUE(tapAt(bubble->view().x(), bubble->view().y()));
    }
    hero().hasEvent.remove(forward);
    EXPECT_EQ(stateOf(GATE), "S") << "no action available";
    EXPECT_EQ(stateOf(WALL), "S") << "the hero only reacts";
    EXPECT_EQ(stateOf(DOOR), "Open");
}

// The data may name a bubble type that has no icon, or an item the place's inventory
// lacks: each is reported, and the bubble still shows and takes its tap.
TEST_F(BubbleControllerTest, AnUnknownTypeOrItemIsReportedAndTheBubbleStillWorks) {
    ErrorCapture errors;
    bubble->setBubbleForEntity(CRATE);
    EXPECT_TRUE(errors.contains("unknown bubble type 6"));
    EXPECT_TRUE(bubble->isShown());
    // Action 0 needs no item, so only the type could give an icon, and type 6 has none: the marker
    // stands without one.
    EXPECT_EQ(icon(), nullptr);
    bubble->setBubbleForEntity(HAUNT);
    EXPECT_TRUE(errors.contains("Item non existent: ghost"));
    EXPECT_EQ(pixelsOf(icon()), part("Bubble_Down")) << "the action is not offered: its type's icon";
    // The offered action is gone, but the marker is not: the tap is still taken and reports -1.
    EXPECT_TRUE(tapAt(1000, 0));
    EXPECT_EQ(events, std::vector<std::string>{std::to_string(hero().currentEntity()) + " Bubble -1"});
}

TEST_F(BubbleControllerTest, MissingPicturesAreReportedAndTheBubbleStillWorks) {
    BitmapLibrary::getInstance().clearAllStateAnimations();
    ErrorCapture errors;
    // A second controller on the same hero, made after the library was emptied and under the
    // capture, so the reports counted next come from its construction. Its events reach the
    // fixture's listener too.
    BubbleController bare(hero());
    EXPECT_EQ(errors.messages().size(), PICTURES.size());
    EXPECT_TRUE(errors.contains("missing piece: Asset_Bubble"));
    EXPECT_TRUE(errors.contains("missing piece: Bubble_Exit"));
    bare.setBubbleForEntity(DOOR);
    EXPECT_TRUE(bare.isShown());
    const auto& layer = ViewController::getInstance()->layer(ViewController::GAMEPLAY_UI_LAYER);
    // Touched directly, since tapAt() speaks to the fixture's own bubble, which is not shown here.
    EXPECT_TRUE(bare.getTouched(touchAt(layer->localToGlobal({110, 30}))));
    EXPECT_EQ(events.size(), 1U);
    EXPECT_FALSE(bare.isShown());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
