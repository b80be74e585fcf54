/*
 * Checks how an EntityViewComponent turns the animation field of an entity's state into a view on
 * one of the game's layers. A test builds a state record, hands it to the composer and calls
 * updateView; step() then ticks the stage, which plays vector clips, and updates the component,
 * which steps bitmap and composite views. The three kinds of view are held to the same behaviour
 * for position, angle, frames and camera point. The libraries, the view controller and the hero
 * are shared instances, so SetUp fills the libraries before a view is made and TearDown clears
 * what a test leaves behind, the camera's reference included.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/bitmap/AnimatedBitmap.h"
#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/bitmap/CompostView.h"
#include "com/kovra/bitmap/TestLibrary.h"
#include "com/kovra/errors/RejectedRecords.h"
#include "com/kovra/memory/ObjectPools.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/data/entity/compostView/CompostViewsData.h"
#include "orvanta/levels/entities/IView.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntitySprite.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/entities/persistent/hero/IHero.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostSettings.h"
#include "platform/io/XmlDocument.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::bitmap::AnimatedBitmap;
using com::kovra::bitmap::BitmapLibrary;
using com::kovra::bitmap::CompostView;
using com::kovra::core::ICamera;
using com::kovra::view::ViewController;
using orvanta::data::entity::StateData;
using orvanta::data::entity::compostView::CompostViewsData;
using orvanta::levels::entities::components::EntityComposer;
using orvanta::levels::entities::components::EntitySprite;
using orvanta::levels::entities::components::EntityViewComponent;
using orvanta::levels::entities::persistent::hero::IHero;
using platform::core::ErrorCapture;
using platform::display::DisplayObject;
using platform::display::MovieClip;
using platform::library::LibraryWriter;
using test_library::at;
using test_library::frameMarker;
using test_library::rectangle;
using test_library::symbol;

// The third part of an animation field; it selects which class shows the animation.
constexpr int VECTOR = EntityViewComponent::VECTOR;
constexpr int BITMAP = EntityViewComponent::BITMAP;
constexpr int COMPOST = EntityViewComponent::COMPOST;

// Only the camera reads the hero here.
class StillHero : public IHero {
public:
    // A constant position is enough: the tests ask which object the camera follows, and never
    // where this hero stands.
    int cameraX() const override { return 0; }
    int cameraY() const override { return 0; }
    void setAsCameraReference() override {}
    void clearCameraReference() override {}
    bool hasReference() const override { return true; }
    void teleport(int, int, int) override {}
    void entityReposition(int, std::function<void()>) override {}
    void forceHide() override {}
    void forceRecheck() override {}
    void setGroundTeleport(int, const std::string&) override {}
    void setStatus(int) override {}
    void setSpeed(int) override {}
    void setWalkSound(const std::string&) override {}
    int x() const override { return 0; }
    int y() const override { return 0; }
    bool isWalking() const override { return false; }
};

LibraryWriter::Child nested(std::string name, std::string className, int lastFrame) {
    LibraryWriter::Child child;
    child.kind = LibraryWriter::Child::Kind::Symbol;
    child.ref = std::move(className);
    child.name = std::move(name);
    child.placements = {at(1, lastFrame)};
    return child;
}

// One composite layer showing `asset` on every frame, untransformed.
std::string compositeLayer(const std::string& asset) {
    return asset + "%0,9%0,0%1,1%0%99]0%99]0%99]0%99]1%99]1%99]0%99]0%99]1";
}

// A state record whose animation field is "name,layer,kind" (empty: no animation).
std::shared_ptr<StateData> stateShowing(const std::string& animationField) {
    // One slot for each field a record has, so that parseData finds all of them; those not set
    // here stay empty. Slot 3 carries the animation.
    std::vector<std::string> fields(StateData::kFieldCount);
    fields[0] = "s,0,,,,";
    fields[3] = animationField;
    auto state = std::make_shared<StateData>();
    com::kovra::errors::RejectedRecords rejected;
    state->parseData(fields, rejected);
    return state;
}

// For example, "ev_lamp" on layer 3 gives "ev_lamp,3," followed by the number of the kind.
std::string animationField(const std::string& name, int layer, int kind) {
    return name + "," + std::to_string(layer) + "," + std::to_string(kind);
}

class EntityViewComponentTest : public ::testing::Test {
protected:
    // Before every test: the shared registries it fills are emptied after each one.
    static void loadShared() {
        // ev_lamp carries a Glow child, ev_cam and ev_bmpCam a Hero child as camera point, and
        // ev_still has a single frame. ev_walk and ev_bmpCam are shown as bitmap animations, and
        // ev_piece is what the composites are drawn from.
        loaded_ = test_library::loadPermanent(
            "entityview_test",
            {
                symbol("ev_glow", 4, {frameMarker(4)}),
                symbol("ev_lamp", 4, {frameMarker(4), nested("Glow", "ev_glow", 4)}),
                symbol("ev_still", 1, {rectangle("", 4, 4, 0xFF2255DD, {at(1, 1)})}),
                symbol("ev_cam", 3, {frameMarker(3), rectangle("Hero", 1, 1, 0x00000000, {at(1, 3, 40.6, -20.2)})}),
                symbol("ev_walk", 5, {frameMarker(5)}),
                symbol("ev_bmpCam", 2, {frameMarker(2), rectangle("Hero", 1, 1, 0x00000000, {at(1, 2, -12, 8)})}),
                symbol("ev_piece", 1, {rectangle("", 4, 4, 0xFFDD5522, {at(1, 1)})}),
            });
    }

    void SetUp() override {
        loadShared();
        ASSERT_TRUE(loaded_);
        com::kovra::memory::ObjectPools::init();
        host.stage().addChild(root);
        // Lives until SetUp returns and takes in what loading reports, apart from the captures the
        // tests make for their own checks.
        ErrorCapture quiet;
        // Bitmap animations and composite parts have to be registered by name before a view asks
        // for them; the vector symbols are found in the library loaded above.
        BitmapLibrary::getInstance().addLevelAnimations({"ev_walk", "ev_bmpCam"}, {}, 1);
        BitmapLibrary::getInstance().addLevelParts({"ev_piece"}, {}, 1);
        composite("ev_comp", 3, "");
        composite("ev_compOne", 1, "");
        composite("ev_compCam", 3, "h=\"99]5/99]-3\"");

        composer->angle = 0;
        // The starting place behind the expected positions: with it, a camera point at -12, 8
        // gives 108, 88.
        composer->initViewPosition(120, 80);
    }

    void TearDown() override {
        // The view goes first, while its layer and animation data are still there. The camera and
        // IHero are then set to null, so neither refers to this test's objects any more, and the
        // registries are cleared after that.
        view().dispose();
        if (const auto& camera = root->cameraController()) camera->changeCameraReference(nullptr);
        IHero::setInstance(nullptr);
        CompostViewsData::getInstance().clearStateAnimations();
        BitmapLibrary::getInstance().clearAllLevelAnimations();
        host.stage().removeChild(root.get());
    }

    static void composite(const std::string& id, int frames, const std::string& attributes) {
        // Builds a one-element document for each call, with the frame count in f; attributes is
        // pasted in as written and so must be well-formed XML.
        const auto document =
            platform::io::XmlDocument::parse("<r><a id=\"" + id + "\" f=\"" + std::to_string(frames) + "\" " +
                                             attributes + ">" + compositeLayer("ev_piece") + "</a></r>");
        ASSERT_TRUE(document);
        com::kovra::errors::RejectedRecords rejected;
        CompostViewsData::getInstance().addStateAnimations(document->root(), rejected, {});
    }

    EntityViewComponent& view() const { return composer->viewEntity(); }

    // The entity enters a state showing that animation field and its view is updated.
    void enter(const std::string& field) {
        // The state has to be in place first: updateView takes no argument and works from the
        // composer's current state.
        composer->currentStateData = stateShowing(field);
        view().updateView();
    }

    // One frame: the stage plays clips, the entity's update steps the other views.
    void step(int frames = 1) {
        // Both calls are needed to move each kind by one frame; from frame 1, step(2) leads to
        // frame 3.
        for (int i = 0; i < frames; ++i) {
            host.tick();
            view().update();
        }
    }

    const std::shared_ptr<platform::display::Sprite>& layer(int id) const { return root->layer(id); }
    bool isOnLayer(const std::shared_ptr<DisplayObject>& object, int id) const {
        return object && object->parent() == layer(id).get();
    }
    std::shared_ptr<ICamera> followed() const {
        // Null means either no camera controller or a camera that follows nobody, so the camera
        // test asserts the controller first.
        const auto& camera = root->cameraController();
        return camera ? camera->reference() : nullptr;
    }
    // The component is itself the ICamera handed to the camera; the raw pointer serves to compare
    // identities.
    const ICamera* self() const { return &view(); }

    platform::host::HeadlessHost host{
        platform::host::HostSettings{.width = ViewController::MAX_WIDTH, .height = ViewController::MAX_HEIGHT}};
    const std::shared_ptr<ViewController>& root = ViewController::getInstance();
    std::shared_ptr<EntityComposer> composer = std::make_shared<EntityComposer>();

private:
    static inline bool loaded_ = false;
};

TEST_F(EntityViewComponentTest, AStateWithoutAnimationShowsNothingAndEndsAtOnce) {
    // An empty field and a field with a layer and kind but no name both mean no animation.
    for (const std::string field : {"", ",3,0"}) {
        // Something is shown first in each round, so the checks cover taking the old view away as
        // well as showing none.
        enter(animationField("ev_lamp", 3, VECTOR));
        const auto shown = view().viewObject();
        ASSERT_TRUE(isOnLayer(shown, 3));

        enter(field);
        EXPECT_FALSE(view().hasView()) << field;
        EXPECT_EQ(view().view(), nullptr);
        EXPECT_EQ(view().viewObject(), nullptr);
        EXPECT_EQ(shown->parent(), nullptr);
        // Having no view counts as being on the last frame, which is what lets a state without
        // animation end at once.
        EXPECT_TRUE(view().isLastFrame());
        EXPECT_EQ(view().animation(), "");
        EXPECT_FALSE(view().hasReference());

        ErrorCapture errors;
        view().play();
        view().update();
        view().stop();
        view().pause();
        view().showGlow();
        view().hideGlow();
        view().positionUpdate();
        view().setAsCameraReference();
        view().clearCameraReference();
        EXPECT_TRUE(errors.empty());
        EXPECT_EQ(layer(3)->numChildren(), 0);
    }
}

TEST_F(EntityViewComponentTest, EachKindShowsItsAnimationOnTheStatesLayerAtTheEntitysPlaceAndAngle) {
    struct Case {
        int kind;
        std::string animation;
        int frames;
        int angle;
        double rotation;
    };
    // Each kind runs with a real angle and with -1, which stands for no rotation: the view then
    // keeps 0 instead of turning by -1.
    const std::vector<Case> cases = {
        {VECTOR, "ev_lamp", 4, 30, 30}, {VECTOR, "ev_lamp", 4, -1, 0},   {BITMAP, "ev_walk", 5, 30, 30},
        {BITMAP, "ev_walk", 5, -1, 0},  {COMPOST, "ev_comp", 3, 30, 30}, {COMPOST, "ev_comp", 3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation + " angle " + std::to_string(c.angle));
        composer->angle = c.angle;
        enter(animationField(c.animation, 4, c.kind));
        ASSERT_TRUE(view().hasView());
        const auto shown = view().viewObject();
        ASSERT_NE(view().view(), nullptr);
        // view() and viewObject() are two interfaces to one object, so the cast must lead to the
        // same address.
        EXPECT_EQ(dynamic_cast<DisplayObject*>(view().view()), shown.get());
        const bool rightKind = (c.kind == VECTOR && std::dynamic_pointer_cast<EntitySprite>(shown)) ||
                               (c.kind == BITMAP && std::dynamic_pointer_cast<AnimatedBitmap>(shown)) ||
                               (c.kind == COMPOST && std::dynamic_pointer_cast<CompostView>(shown));
        EXPECT_TRUE(rightKind);
        EXPECT_TRUE(isOnLayer(shown, 4));
        EXPECT_FALSE(std::dynamic_pointer_cast<platform::display::Sprite>(shown)->mouseEnabled());
        EXPECT_EQ(view().layerId(), 4);
        EXPECT_EQ(view().animation(), c.animation);
        EXPECT_EQ(shown->x(), 120);
        EXPECT_EQ(shown->y(), 80);
        EXPECT_DOUBLE_EQ(shown->rotation(), c.rotation);
        EXPECT_EQ(view().view()->totalFrames(), c.frames);
        EXPECT_FALSE(view().hasOneFrame);

        view().play();
        // A view starts on frame 1, so the five frames of ev_walk take four steps to reach the
        // last.
        step(c.frames - 1);
        EXPECT_TRUE(view().isLastFrame());

        // A move of the entity reaches the view when it is told.
        composer->initViewPosition(200, 40);
        view().positionUpdate();
        EXPECT_EQ(shown->x(), 200);
        EXPECT_EQ(shown->y(), 40);

        // Another animation takes its place: the old view is stopped, off its layer,
        // unrotated and empty.
        enter(animationField("ev_still", 4, VECTOR));
        // For a vector case ev_still is of the same kind, so the fate of the old view object is
        // checked only where the kind changes.
        if (c.kind != VECTOR) {
            EXPECT_EQ(shown->parent(), nullptr);
            EXPECT_EQ(shown->rotation(), 0);
            EXPECT_EQ(std::dynamic_pointer_cast<platform::display::Sprite>(shown)->numChildren(), 0);
        }
        EXPECT_EQ(view().animation(), "ev_still");
        EXPECT_EQ(layer(4)->numChildren(), 1);
        view().dispose();
        EXPECT_EQ(layer(4)->numChildren(), 0);
        composer->initViewPosition(120, 80);
    }
}

TEST_F(EntityViewComponentTest, AOneFrameAnimationIsPutOnFrameOneInsteadOfPlayed) {
    enter(animationField("ev_still", 2, VECTOR));
    EXPECT_TRUE(view().hasOneFrame);
    const auto sprite = std::dynamic_pointer_cast<EntitySprite>(view().viewObject());
    ASSERT_TRUE(sprite && sprite->view());
    const auto clip = sprite->view();
    // play() depends on hasOneFrame: a single-frame view is set to frame 1 and left stopped.
    view().play();
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(view().view()->currentFrame(), 1);

    enter(animationField("ev_compOne", 2, COMPOST));
    EXPECT_TRUE(view().hasOneFrame);
    const auto composite = std::dynamic_pointer_cast<CompostView>(view().viewObject());
    ASSERT_TRUE(composite);
    view().play();
    EXPECT_FALSE(composite->isPlaying());
    // Drawn, though: its piece shows.
    EXPECT_TRUE(composite->getChildAt(0)->visible());

    // The flag follows the current animation: after a one-frame composite, one of three frames
    // clears it and plays.
    enter(animationField("ev_comp", 2, COMPOST));
    EXPECT_FALSE(view().hasOneFrame);
    view().play();
    EXPECT_TRUE(std::dynamic_pointer_cast<CompostView>(view().viewObject())->isPlaying());
}

TEST_F(EntityViewComponentTest, TheSameAnimationInTheNextStatePlaysOnMovingToTheNewLayerWithItsGlowOff) {
    enter(animationField("ev_lamp", 3, VECTOR));
    const auto shown = view().viewObject();
    const auto sprite = std::dynamic_pointer_cast<EntitySprite>(shown);
    ASSERT_TRUE(sprite && sprite->view());
    const auto clip = sprite->view();
    const auto glow = std::dynamic_pointer_cast<MovieClip>(clip->getChildByName("Glow"));
    ASSERT_TRUE(glow);
    view().play();
    step(2);
    view().showGlow();
    ASSERT_TRUE(glow->visible());

    // The name is unchanged, so the view object is kept and only moved to layer 6; it is neither
    // rewound nor stopped, and stays on frame 3 after the two steps. The glow alone is reset.
    enter(animationField("ev_lamp", 6, VECTOR));
    EXPECT_EQ(view().viewObject(), shown);
    EXPECT_TRUE(isOnLayer(shown, 6));
    EXPECT_EQ(layer(3)->numChildren(), 0);
    EXPECT_EQ(view().layerId(), 6);
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_FALSE(glow->visible());

    // Here not even the layer changes, and the glow must still go off while the clip keeps frame
    // 3.
    view().showGlow();
    enter(animationField("ev_lamp", 6, VECTOR));
    EXPECT_TRUE(isOnLayer(shown, 6));
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_FALSE(glow->visible());
    step();
    EXPECT_EQ(clip->currentFrame(), 4);

    // The kind changes nothing of it: the name decides.
    view().dispose();
    enter(animationField("ev_walk", 2, BITMAP));
    const auto player = std::dynamic_pointer_cast<AnimatedBitmap>(view().viewObject());
    ASSERT_TRUE(player);
    view().play();
    step(3);
    enter(animationField("ev_walk", 5, BITMAP));
    EXPECT_EQ(view().viewObject(), player);
    EXPECT_TRUE(isOnLayer(player, 5));
    EXPECT_EQ(player->currentFrame(), 4);
}

TEST_F(EntityViewComponentTest, AnAnimationNoLibraryKnowsIsReportedAndShowsNothing) {
    struct Case {
        int kind;
        std::string report;
    };
    const std::vector<Case> cases = {
        {VECTOR, "no asset find MCev_none"},
        {BITMAP, "null animatedBitmapData: ev_none"},
        {COMPOST, "no data for animation ev_none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        enter(animationField("ev_lamp", 3, VECTOR));
        const auto before = view().viewObject();
        ASSERT_TRUE(before);

        // Made after the valid animation is shown, so it records just the failed lookup.
        ErrorCapture errors;
        enter(animationField("ev_none", 3, c.kind));
        EXPECT_EQ(errors.messages(), std::vector<std::string>{c.report});
        EXPECT_FALSE(view().hasView());
        EXPECT_EQ(view().view(), nullptr);
        EXPECT_EQ(before->parent(), nullptr);
        EXPECT_EQ(layer(3)->numChildren(), 0);
        EXPECT_TRUE(view().isLastFrame());
        EXPECT_FALSE(view().hasReference());
        view().play();
        view().update();
        view().showGlow();
        EXPECT_EQ(errors.messages().size(), 1U);

        // The entity's next state shows its animation as usual.
        enter(animationField("ev_comp", 3, COMPOST));
        EXPECT_TRUE(view().hasView());
        EXPECT_EQ(view().view()->totalFrames(), 3);
        view().dispose();
    }
}

TEST_F(EntityViewComponentTest, AnAnimationWithACameraPointTakesTheCameraUntilItsStateIsLeft) {
    ASSERT_TRUE(root->cameraController());
    const auto hero = std::make_shared<StillHero>();
    IHero::setInstance(hero);
    // The hero is made both the registered IHero and the followed object: clearCameraReference
    // hands the camera back to the former.
    root->cameraController()->changeCameraReference(hero);

    // No camera point: the hero keeps the camera.
    enter(animationField("ev_lamp", 3, VECTOR));
    EXPECT_FALSE(view().hasReference());
    EXPECT_EQ(followed(), hero);
    // The entity is not the one followed, so clearing changes nothing.
    view().clearCameraReference();
    EXPECT_EQ(followed(), hero);

    struct Case {
        std::string field;
        int cameraX;
        int cameraY;
    };
    // The result is the entity's place plus the camera point, cut to whole numbers: 160.6 gives
    // 160 and 59.8 gives 59. ev_compCam adds 5 and -3, taken from its h attribute.
    const std::vector<Case> cases = {
        {animationField("ev_cam", 3, VECTOR), 160, 59},     // 120 + 40.6, 80 - 20.2
        {animationField("ev_bmpCam", 3, BITMAP), 108, 88},  // 120 - 12, 80 + 8
        {animationField("ev_compCam", 3, COMPOST), 125, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        enter(c.field);
        view().play();
        EXPECT_TRUE(view().hasReference());
        EXPECT_EQ(followed().get(), self());
        EXPECT_EQ(view().cameraX(), c.cameraX);
        EXPECT_EQ(view().cameraY(), c.cameraY);

        view().clearCameraReference();
        EXPECT_EQ(followed(), hero);
        // A following state with the same animation leaves the camera with the hero.
        enter(c.field);
        EXPECT_EQ(followed(), hero);
        view().dispose();
    }

    // The camera already follows something else: that stays.
    enter(animationField("ev_cam", 3, VECTOR));
    // Entering took the camera; it is then given to another hero, and clearing must not pull it
    // away from there.
    const auto other = std::make_shared<StillHero>();
    root->cameraController()->changeCameraReference(other);
    view().clearCameraReference();
    EXPECT_EQ(followed(), other);
    view().dispose();

    // Without a hero the camera lets go of the entity.
    IHero::setInstance(nullptr);
    enter(animationField("ev_cam", 3, VECTOR));
    EXPECT_EQ(followed().get(), self());
    view().clearCameraReference();
    EXPECT_EQ(followed(), nullptr);
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
