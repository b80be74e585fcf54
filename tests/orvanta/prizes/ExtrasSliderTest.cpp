#include <memory>

#include <gtest/gtest.h>

#include "com/kovra/input/MouseInput.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/prizes/ExtrasScroll.h"
#include "orvanta/prizes/ExtrasSlider.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/HostSettings.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::view::ViewController;
using orvanta::prizes::ExtrasScroll;
using orvanta::prizes::ExtrasSlider;

// The handle is placed in the frames the grid is dragged or glides, and only then.
TEST(ExtrasSliderTest, TheHandleStandsWhereTheArtPutItUntilAFingerDragsTheGrid) {
    platform::host::HeadlessHost host{
        platform::host::HostSettings{.width = ViewController::MAX_WIDTH, .height = ViewController::MAX_HEIGHT}};
    host.stage().addChild(ViewController::getInstance());
    com::kovra::input::MouseInput::getInstance().setStage(host.stage());
    // A game without extras or their art: the grid holds nothing and cannot scroll.
    platform::core::ErrorCapture quiet;
    const auto handle = std::make_shared<platform::display::Sprite>();
    handle->setY(500);
    const auto slider = std::make_shared<ExtrasSlider>(std::make_shared<platform::display::MovieClip>(), handle, 1);
    slider->coreUpdate();
    EXPECT_EQ(handle->y(), 500);
    host.touchBegin(1, 200, 300);
    host.touchMove(1, 200, 250);
    slider->coreUpdate();
    EXPECT_EQ(handle->y(), ExtrasScroll::HANDLE_TOP) << "a grid that cannot scroll has its handle at the top";
    host.touchEnd(1, 200, 250);
    slider->dispose();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
