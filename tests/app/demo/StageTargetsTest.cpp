/*
 * Checks how a touch script's target names become stage points. A "world:x,y" name goes through
 * the camera's view of the world, and a path such as "Panel/Btn" finds a shown object, with an
 * optional point in that object's own space. Names that are malformed or match nothing give no
 * point. The path test puts its own sprites on the stage of a started harbour.
 */
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "PlaceFixture.h"
#include "app/demo/StageTargets.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::view::ViewController;
using platform::display::Point;
using platform::display::Shape;
using platform::display::Sprite;

class StageTargetsTest : public test_support::PlaceFixture {
protected:
    StageTargetsTest() : PlaceFixture("StageTargets") { startIn("harbour"); }

    // A named sprite holding a named square on the stage's top.
    std::shared_ptr<Sprite> panel(const char* name, double x, double y) {
        auto square = std::make_shared<Shape>();
        square->graphics().beginFill(0xFF0000);
        // With the button at 100,100 this puts the centre at 120,110.
        square->graphics().drawRect(0, 0, 40, 20);
        auto button = std::make_shared<Sprite>();
        button->setName("Btn");
        button->addChild(square);
        button->setX(x);
        button->setY(y);
        auto holder = std::make_shared<Sprite>();
        holder->setName(name);
        holder->addChild(button);
        // Added last, so drawn above the panels added before it.
        host().stage().addChild(holder);
        return holder;
    }
};

TEST_F(StageTargetsTest, APlayAreaPointIsTheStagePointThatTheWorldSeesThere) {
    app::demo::StageTargets targets(host().stage());
    const auto at = targets.locate("world:380,560");
    ASSERT_TRUE(at.has_value());
    // Mapping the stage point back must return the asked coordinates, whatever the camera's offset
    // and zoom.
    const Point inWorld = ViewController::getInstance()->layer(ViewController::BACKGROUND_LAYER)->globalToLocal(*at);
    EXPECT_NEAR(inWorld.x, 380, 1e-6);
    EXPECT_NEAR(inWorld.y, 560, 1e-6);
    // In turn: no numbers, one number, a non-number, and characters left after the second number.
    for (const char* bad : {"world:", "world:380", "world:a,1", "world:1,2px"}) {
        EXPECT_FALSE(targets.locate(bad).has_value()) << bad;
    }
}

TEST_F(StageTargetsTest, ANamePathFindsTheCentreOfTheTopmostShownObject) {
    app::demo::StageTargets targets(host().stage());
    panel("Panel", 100, 100);
    const auto upper = panel("Panel", 300, 200);
    EXPECT_EQ(targets.locate("Panel/Btn"), Point(320, 210)) << "the later one is drawn on top";
    upper->setVisible(false);
    EXPECT_EQ(targets.locate("Panel/Btn"), Point(120, 110)) << "a hidden one is passed over";
    EXPECT_FALSE(targets.locate("Panel/Nothing").has_value());
    upper->setVisible(true);
    upper->setScaleX(2);
    // The holder's doubled width gives (300 + 10) * 2 = 620 across; the height is unscaled, 200 +
    // 5 = 205.
    EXPECT_EQ(targets.locate("Panel/Btn:10,5"), Point(620, 205)) << "a point of the object's own space";
    for (const char* bad : {"Panel/Btn:", "Panel/Btn:10", "Panel/Btn:a,1", "Nothing:1,2"}) {
        EXPECT_FALSE(targets.locate(bad).has_value()) << bad;
    }
    EXPECT_FALSE(targets.locate("Nothing").has_value());
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
