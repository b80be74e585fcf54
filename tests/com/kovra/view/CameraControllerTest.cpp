#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/core/AppContext.h"
#include "com/kovra/core/ICamera.h"
#include "com/kovra/support/TestScreen.h"
#include "com/kovra/view/CameraController.h"
#include "com/kovra/view/CameraEffects.h"
#include "com/kovra/view/ViewController.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Event.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::core::AppContext;
using com::kovra::core::ICamera;
using com::kovra::view::CameraController;
using com::kovra::view::CameraEffects;
using com::kovra::view::ViewController;
using platform::core::ErrorCapture;
using platform::core::Event;
using platform::host::HeadlessHost;
using test_support::TestScreen;

class Reference : public ICamera {
public:
    Reference(int x, int y) : x_(x), y_(y) {}
    int cameraX() const override { return x_; }
    int cameraY() const override { return y_; }
    void setAsCameraReference() override {}
    void clearCameraReference() override {}
    bool hasReference() const override { return has_; }

    void moveTo(int x, int y) {
        x_ = x;
        y_ = y;
    }
    void setHasReference(bool value) { has_ = value; }

private:
    int x_;
    int y_;
    bool has_ = true;
};

// The camera of a root view of its own, stepped by the host's frames. The default screen
// is the design size itself (global scale 1), so that at zoom 2 one design unit is two
// pixels and the aims are whole numbers: xByReference(pos) = 682 - 2 pos and
// yByReference(pos) = 427 - 2 (pos + cameraVariation), clamped to -1365..0 and -854..0.
class CameraTest : public ::testing::Test {
protected:
    explicit CameraTest(int width = ViewController::MAX_WIDTH, int height = ViewController::MAX_HEIGHT)
        : screen(width, height), host(screen.host), view(screen.view), camera(view->cameraController()) {
        host.stage().addEventListener(Event::ENTER_FRAME, [this](Event&) { camera->coreUpdate(); });
    }

    // Following on at zoom 2, variation 0, aimed at design point (450, 300): camera at
    // (-218, -173).
    void follow() {
        AppContext::hasCamera = true;
        camera->setZoom(2);
        camera->cameraVariation = 0;
        camera->forceCameraPosition(450, 300);
    }
    double nodeX() const { return view->layer(0)->x(); }
    double nodeY() const { return view->layer(0)->y(); }

    TestScreen screen;
    HeadlessHost& host;
    const std::shared_ptr<ViewController>& view;
    std::shared_ptr<CameraController> camera;
};

class PhoneCameraTest : public CameraTest {
protected:
    PhoneCameraTest() : CameraTest(2436, 1125) {}
};

TEST_F(PhoneCameraTest, TheAimIsClampedToTheDesignArea) {
    AppContext::hasCamera = true;
    camera->setZoom(1.37);
    EXPECT_NEAR(camera->currentZoom(), 2.4449, 1e-4);
    EXPECT_TRUE(camera->isOn());
    EXPECT_EQ(camera->xByReference(0), 0);
    EXPECT_EQ(camera->xByReference(1365), -901);
    EXPECT_EQ(camera->xByReference(700), -493);  // int(1218 - 1711.45)
    // While cameraVariation is NaN the aim is design y 0.
    EXPECT_EQ(camera->yByReference(854), 0);
    camera->cameraVariation = 0;
    EXPECT_EQ(camera->yByReference(-50), 0);
    EXPECT_EQ(camera->yByReference(854), -962);
    camera->cameraVariation = 100;
    EXPECT_EQ(camera->yByReference(300), -415);  // int(562 - 400 * 2.4449...)
}

TEST_F(CameraTest, AMovingReferenceIsApproachedByASeventhOfTheRestAndSnappedWithinAPixel) {
    follow();
    ASSERT_EQ(camera->x(), -218);
    ASSERT_EQ(camera->y(), -173);
    auto reference = std::make_shared<Reference>(400, 300);  // 100 pixels to the right
    camera->changeCameraReference(reference);

    std::vector<double> xs;
    for (int frame = 0; frame < 30; ++frame) {
        host.tick();
        xs.push_back(camera->x());
    }
    EXPECT_NEAR(xs[0] - -218, 100.0 / 7, 1e-9);
    double rest = 100;
    for (std::size_t i = 0; i < 24; ++i) {  // every step but the snap
        const double step = xs[i] - (i == 0 ? -218 : xs[i - 1]);
        EXPECT_NEAR(step, std::max(rest / 7, 1.0), 1e-9) << "frame " << i + 1;
        rest -= step;
    }
    EXPECT_GT(-118 - xs[23], 0);
    EXPECT_LT(-118 - xs[23], 1);
    EXPECT_EQ(xs[24], -118);  // snapped on the 25th frame
    EXPECT_EQ(xs[29], -118);
    EXPECT_EQ(camera->y(), -173);
    EXPECT_EQ(nodeX(), -118);
    EXPECT_EQ(camera->currentReferenceX, 400);

    // A reference that asks not to be followed, or that is gone, is not read.
    reference->setHasReference(false);
    reference->moveTo(100, 100);
    host.tick(5);
    EXPECT_EQ(camera->x(), -118);
    reference.reset();
    host.tick();
    EXPECT_EQ(camera->x(), -118);
}

// The effects below are the camera's CameraEffects, asked for by text as level data does.
TEST_F(CameraTest, AShakeMovesTheViewBySevenFixedOffsetsAndEndsWhereItBegan) {
    for (const bool following : {false, true}) {
        SCOPED_TRACE(following ? "following" : "not following");
        if (following) follow();
        const double startX = nodeX();
        const double startY = nodeY();
        camera->cameraEffect(CameraEffects::SHAKE);
        std::vector<double> dx, dy;
        double lastX = startX, lastY = startY;
        for (int frame = 0; frame < 8; ++frame) {
            host.tick();
            dx.push_back(nodeX() - lastX);
            dy.push_back(nodeY() - lastY);
            lastX = nodeX();
            lastY = nodeY();
        }
        EXPECT_EQ(dx, (std::vector<double>{-4, 6, -4, 7, -7, 4, -2, 0}));
        EXPECT_EQ(dy, (std::vector<double>{0, 1, -2, 1, 2, -1, -1, 0}));
        EXPECT_EQ(nodeX(), startX);
        EXPECT_EQ(nodeY(), startY);
        EXPECT_FALSE(camera->hasEffect());
    }
}

TEST_F(CameraTest, VariationsStepTheVerticalOffset) {
    follow();
    camera->cameraVariation = 0.2;
    camera->cameraEffect("Variation_10_2.5");
    host.tick(9);
    EXPECT_NEAR(camera->cameraVariation, 22.7, 1e-9);
    host.tick();
    EXPECT_EQ(camera->cameraVariation, 25);  // 25.2 rounded
    EXPECT_FALSE(camera->hasEffect());

    camera->cameraVariation = 1.5;
    camera->cameraEffect("FinalVariation_4_30");  // int(28.5) / 4 = 7 a frame
    std::vector<double> values;
    for (int frame = 0; frame < 5; ++frame) {
        host.tick();
        values.push_back(camera->cameraVariation);
    }
    EXPECT_EQ(values, (std::vector<double>{8.5, 15.5, 22.5, 30, 30}));

    // The new offset is used at the next repositioning only.
    EXPECT_EQ(camera->y(), -173);
    camera->forceCameraPosition(450, 300);
    EXPECT_EQ(camera->y(), -233);
}

TEST_F(CameraTest, ATravellingEasesToThePointAndIgnoresTheReferenceMeanwhile) {
    follow();
    auto reference = std::make_shared<Reference>(450, 300);
    camera->changeCameraReference(reference);
    camera->cameraEffect("Travelling_700_400_0_30");  // aim (-718, -373) from (-218, -173)
    reference->moveTo(10, 10);

    host.tick();
    EXPECT_EQ(camera->x(), -218);  // the first update writes the start
    host.tick(14);
    EXPECT_NEAR(camera->x(), -575.7777777777778, 1e-9);
    EXPECT_NEAR(camera->y(), -316.1111111111111, 1e-9);
    host.tick(15);
    EXPECT_NEAR(camera->x(), -717.4444444444443, 1e-9);  // one frame short of the end
    EXPECT_NEAR(camera->y(), -372.77777777777777, 1e-9);
    EXPECT_TRUE(camera->hasEffect());

    // The update after ends it; the reference's move is seen in that same frame.
    host.tick();
    EXPECT_FALSE(camera->hasEffect());
    EXPECT_EQ(camera->currentReferenceX, 10);
    EXPECT_GT(camera->x(), -717.4444444444443);
}

TEST_F(CameraTest, ATeleportSetsTheOffsetAndJumps) {
    follow();
    camera->cameraEffect("Teleport_600_300_5");
    EXPECT_EQ(camera->cameraVariation, 5);
    EXPECT_EQ(camera->x(), -518);
    EXPECT_EQ(camera->y(), -183);
    EXPECT_EQ(camera->currentReferenceX, 600);
    host.tick();
    EXPECT_EQ(camera->x(), -518);
}

TEST_F(CameraTest, EffectTextsAreMatchedExactlyAndExtraPiecesIgnored) {
    const double startX = nodeX();
    camera->cameraEffect("shake");
    camera->cameraEffect("Wobble_3");
    host.tick();
    EXPECT_EQ(nodeX(), startX);
    camera->cameraEffect("Shake_3");
    host.tick();
    EXPECT_EQ(nodeX(), startX - 4);
}

TEST_F(CameraTest, WithoutACameraOnlyTheShakeRunsAndTheViewStaysCentred) {
    const double centreX = camera->x();
    const double centreY = camera->y();
    camera->cameraVariation = 0;
    for (const char* effect :
         {"Variation_5_2", "FinalVariation_5_40", "Teleport_600_300_5", "Travelling_700_400_0_30"}) {
        camera->cameraEffect(effect);
    }
    camera->on();
    camera->changeCameraReference(std::make_shared<Reference>(900, 600));
    host.tick(40);
    EXPECT_FALSE(camera->isOn());
    EXPECT_EQ(camera->cameraVariation, 0);
    EXPECT_EQ(camera->x(), centreX);
    EXPECT_EQ(camera->y(), centreY);
}

TEST_F(CameraTest, SettingTheZoomItHasChangesNothing) {
    follow();
    camera->off();
    camera->setZoom(2);
    EXPECT_FALSE(camera->isOn());
    camera->setZoom(1);
    EXPECT_TRUE(camera->isOn());
    EXPECT_EQ(camera->x(), 0);  // centred: the design area fits exactly
    EXPECT_EQ(view->layer(0)->scaleX(), 1);
}

TEST_F(CameraTest, APositionForcedWhileOffIsOnlyStored) {
    AppContext::hasCamera = true;
    camera->setZoom(2);
    camera->off();
    const double startX = camera->x();
    camera->forceCameraPosition(100, 100);
    EXPECT_EQ(camera->currentReferenceX, 100);
    EXPECT_EQ(camera->x(), startX);
    camera->on();
    host.tick(10);
    EXPECT_EQ(camera->x(), startX);
}

// An effect that waits behind another must go on once the other ends, without a further
// effect text to wake it.
TEST_F(CameraTest, AnEffectWaitingBehindOneThatEndsGoesOn) {
    follow();
    camera->cameraEffect("Shake");
    camera->cameraEffect("Variation_10_1");
    camera->cameraEffect("Travelling_700_400_0_5");
    host.tick(7);
    EXPECT_EQ(camera->cameraVariation, 0);
    host.tick(10);
    EXPECT_EQ(camera->cameraVariation, 10);
    EXPECT_TRUE(camera->hasEffect());
    host.tick(6);
    EXPECT_FALSE(camera->hasEffect());
    EXPECT_NEAR(camera->x(), -718, 25);
}

// A final value that is missing, unreadable or infinite converts to 0 as an integer:
// the step is 0 and the offset ends at 0. So does an offset that is still NaN, which
// makes the step 0 and keeps the offset NaN until the last frame sets the final value.
TEST_F(CameraTest, AFinalVariationConvertsAMissingFinalOrOffsetToZero) {
    const double nan = std::nan("");
    struct Case {
        const char* effect;
        double from;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {"FinalVariation_3", 12.5, {12.5, 12.5, 0}},
        {"FinalVariation_3_abc", 12.5, {12.5, 12.5, 0}},
        {"FinalVariation_3_1e999", 12.5, {12.5, 12.5, 0}},
        {"FinalVariation_2_30", nan, {nan, 30}},
    };
    follow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        ErrorCapture errors;
        camera->cameraVariation = c.from;
        camera->cameraEffect(c.effect);
        for (double expected : c.expected) {
            host.tick();
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(camera->cameraVariation));
            } else {
                EXPECT_EQ(camera->cameraVariation, expected);
            }
        }
        EXPECT_FALSE(camera->hasEffect());
        EXPECT_TRUE(errors.messages().empty());
    }
}

TEST_F(CameraTest, EffectsWithoutFramesOrAmountAreReportedAndIgnored) {
    follow();
    const std::vector<std::string> broken = {
        "Variation",
        "Variation_0_2",
        "Variation_-3_2",
        "Variation_5",
        "Variation_5_abc",
        "Variation_5_1e999",
        "FinalVariation_0_10",
        "FinalVariation_-1_5",
        "Travelling_100_100_0_0",
        "Travelling_100_100_0_-5",
        "Travelling_100_100_0",
    };
    for (const std::string& effect : broken) {
        SCOPED_TRACE(effect);
        ErrorCapture errors;
        camera->cameraEffect(effect);
        host.tick(20);
        EXPECT_EQ(errors.messages().size(), 1u);
        EXPECT_TRUE(errors.contains(effect));
        EXPECT_EQ(camera->cameraVariation, 0);
        EXPECT_EQ(camera->x(), -218);
        EXPECT_EQ(camera->y(), -173);
        EXPECT_FALSE(camera->hasEffect());
    }
}

// A data file's effect text is one the camera plays as its author wrote it: a name of its
// effects and values that are numbers by the files' rule, none cut or wrapped; a value the
// effect takes as 0 may be left out, and pieces past the last are ignored.
TEST(CameraEffectsTest, ATextIsPlayedAsWrittenOnlyWithAKnownNameAndWholeValues) {
    const std::vector<std::string> played = {
        "Shake",
        "Shake_3",
        "Variation_5_2.5",
        "FinalVariation_3",
        "FinalVariation_3_-20",
        "Teleport",
        "Teleport_10_-20_5",
        "Travelling_100_200_0_30_extra",
    };
    for (const std::string& text : played) EXPECT_TRUE(CameraEffects::plays(text)) << text;
    const std::vector<std::string> notPlayed = {
        "Shakey",
        "shake",
        "",
        "Variation_5",
        "Variation_0_2",
        "Variation_1.5_2",
        "Variation_99999999999_2",
        "Variation_5_1e309",
        "FinalVariation_3_abc",
        "FinalVariation_3_2.5",
        "Teleport_1e309_0_0",
        "Travelling_0_0_0_0",
        "Travelling_0_0_0",
        "Travelling_0_0_0_4294967297",
    };
    for (const std::string& text : notPlayed) EXPECT_FALSE(CameraEffects::plays(text)) << text;
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
