#include "orvanta/levels/PauseButton.h"

#include <memory>

#include <gtest/gtest.h>

#include "com/kovra/ui/Button.h"
#include "orvanta/levels/LevelMenuFixture.h"
#include "platform/display/Sprite.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::ui::Button;
using orvanta::levels::PauseButton;

using PauseButtonTest = test_support::LevelMenuFixture;

// The corner square of a twelfth of the device width is the button, wherever its picture
// is drawn: here the picture stands far from the corner.
TEST_F(PauseButtonTest, ATouchIsItsOwnByTheCornerSquareAloneWithTheEdgeOutside) {
    auto picture = std::make_shared<platform::display::Sprite>();
    picture->graphics().beginFill(0xFFFFFF);
    picture->graphics().drawRect(400, 300, 50, 50);
    host.stage().addChild(picture);
    auto button = Button::create<PauseButton>(picture, false, true);
    int clicks = 0;
    button->hasMouseUp->add([&clicks](Button&) { ++clicks; });

    const double side = view->deviceWidth() / 12;
    struct Case {
        double x;
        double y;
        bool taken;
    };
    const Case cases[] = {
        {0, 0, true},     {side - 1, side - 1, true}, {side - 0.5, 3, true}, {side, 3, false},
        {3, side, false}, {side, side, false},        {420, 320, false},
    };
    for (const Case& c : cases) {
        clicks = 0;
        tapAt(c.x, c.y);
        EXPECT_EQ(clicks, c.taken ? 1 : 0) << "touch at " << c.x << ", " << c.y;
    }
    button->dispose();
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
