#include "soak/VisibleTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace {

using platform::display::Point;

std::shared_ptr<platform::display::Shape> box(const std::string& name, double x, double y, double w, double h) {
    auto shape = std::make_shared<platform::display::Shape>();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(x, y, w, h);
    shape->setName(name);
    return shape;
}

bool holds(const std::vector<Point>& points, Point wanted) {
    return std::find(points.begin(), points.end(), wanted) != points.end();
}

// The game's layers keep the display list's own touches off their children: its touch
// router hit-tests the buttons' views itself, so what such a layer holds is still aimed at.
TEST(VisibleTargetsTest, FindsWhatLayersHoldThatTakeNoTouchesOfTheirOwn) {
    platform::display::Stage stage(400, 200);
    auto layer = std::make_shared<platform::display::Sprite>();
    layer->setMouseChildren(false);
    layer->addChild(box("Play_Btn", 40, 40, 20, 20));
    layer->addChild(box("Crate", 200, 100, 40, 20));
    auto hidden = box("Back_Btn", 300, 20, 20, 20);
    hidden->setVisible(false);
    layer->addChild(hidden);
    stage.addChild(layer);

    const auto targets = soak::VisibleTargets::of(stage);

    EXPECT_EQ(targets.buttons().size(), 1u);
    EXPECT_TRUE(holds(targets.buttons(), {50, 50}));
    EXPECT_TRUE(holds(targets.others(), {220, 110}));
    EXPECT_FALSE(holds(targets.others(), {310, 30}));
}

}  // namespace
