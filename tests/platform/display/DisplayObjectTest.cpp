/*
 * Checks the geometry of single display objects: position, scale and rotation, the matrix they
 * form, bounds in different coordinate spaces, masks and hit tests. Shapes with known rectangles
 * are placed in small parent chains under a stage, and the results are compared with values worked
 * out by hand. The properties and the matrix are two views of one state, so several tests set one
 * and read the other. A child's local coordinates pass through its own matrix, then its parent's,
 * up to the stage.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using namespace platform::display;

std::shared_ptr<Shape> box(double x, double y, double w, double h) {
    auto shape = std::make_shared<Shape>();
    shape->graphics().beginFill(0xFF0000);
    shape->graphics().drawRect(x, y, w, h);
    return shape;
}

// The tolerance absorbs the rounding that rotations by sine and cosine leave behind.
void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

TEST(DisplayObjectTest, PropertiesReadBackAsSet) {
    Shape shape;
    shape.setScaleX(-1);
    EXPECT_EQ(shape.scaleX(), -1);
    EXPECT_EQ(shape.matrix().a, -1);

    // Angles read back within -180 to 180, by whole turns: 270 - 360 gives -90, -190 + 360 gives
    // 170, and 765 - 720 gives 45. Both 180 and -180 stay as they were set.
    const struct {
        double set;
        double read;
    } rotations[] = {{90, 90}, {270, -90}, {-190, 170}, {180, 180}, {720 + 45, 45}, {-180, -180}};
    for (const auto& r : rotations) {
        shape.setRotation(r.set);
        EXPECT_NEAR(shape.rotation(), r.read, 1e-9) << r.set;
    }

    // Input that is not finite must not get into the state: x still reads 0 and the y scale still
    // reads 1, the values they had before.
    shape.setX(std::nan(""));
    shape.setScaleY(INFINITY);
    EXPECT_EQ(shape.x(), 0);
    EXPECT_EQ(shape.scaleY(), 1);
}

TEST(DisplayObjectTest, SettingAMatrixDecomposesItAndKeepsItsSkew) {
    Shape shape;
    // The x axis maps to (0, 2), which has length 2 and points a quarter turn round; the y axis
    // maps to (-3, 0), with length 3.
    shape.setMatrix(Matrix(0, 2, -3, 0, 5, 6));  // rotated a quarter turn, scaled 2 and 3
    EXPECT_NEAR(shape.rotation(), 90, 1e-9);
    EXPECT_NEAR(shape.scaleX(), 2, 1e-9);
    EXPECT_NEAR(shape.scaleY(), 3, 1e-9);
    EXPECT_EQ(shape.x(), 5);

    // A skew: the y axis leans while the x axis stays.
    shape.setMatrix(Matrix(1, 0, 1, 1, 0, 0));
    // Scaling x stretches just the x axis, to (2, 0). The leaning y axis stays (1, 1), so c must
    // still be 1; rebuilding the matrix from one shared angle would lose it.
    shape.setScaleX(2);
    EXPECT_NEAR(shape.matrix().a, 2, 1e-9);
    EXPECT_NEAR(shape.matrix().c, 1, 1e-9);
    shape.setRotation(90);
    // Both axes turned by the same quarter: the lean stays relative to the x axis.
    EXPECT_NEAR(shape.matrix().b, 2, 1e-9);
    // The turn takes the y axis from (1, 1) to (-1, 1), which are c and d.
    EXPECT_NEAR(shape.matrix().c, -1, 1e-9);
    EXPECT_NEAR(shape.matrix().d, 1, 1e-9);
}

TEST(DisplayObjectTest, BoundsOfARotatedChildInParentAndStageSpace) {
    Stage stage(200, 200);
    auto parent = stage.addChild(std::make_shared<Sprite>());
    parent->setX(100);
    parent->setScaleX(2);
    auto child = parent->addChild(box(0, 0, 10, 20));
    child->setX(5);
    // A quarter turn sends a local point (x, y) to (5 - y, x). The 10 by 20 box therefore spans
    // -15 to 5 across and 0 to 10 down in the parent.
    child->setRotation(90);

    expectRect(child->getBounds(child.get()), 0, 0, 10, 20);
    expectRect(child->getBounds(parent.get()), -15, 0, 20, 10);
    // The parent doubles x and adds 100: -15 becomes 70 and the width of 20 becomes 40. A null
    // target gives the same numbers as the stage here.
    expectRect(child->getBounds(&stage), 70, 0, 40, 10);
    expectRect(child->getBounds(nullptr), 70, 0, 40, 10);
    expectRect(parent->getBounds(&stage), 70, 0, 40, 10);
    // Into a space that is itself transformed: the stage box seen from the parent.
    expectRect(stage.getBounds(parent.get()), -15, 0, 20, 10);
    // Width and height are measured in the parent's space, after the child's own rotation but
    // before the parent's scale, hence 20 and not 40.
    EXPECT_NEAR(child->width(), 20, 1e-9);
    EXPECT_NEAR(child->height(), 10, 1e-9);

    expectRect(std::make_shared<Sprite>()->getBounds(nullptr), 0, 0, 0, 0);
}

TEST(DisplayObjectTest, MaskClipsBoundsAndHits) {
    Stage stage(100, 100);
    auto sprite = stage.addChild(std::make_shared<Sprite>());
    sprite->addChild(box(0, 0, 50, 50));
    auto mask = stage.addChild(box(20, 0, 100, 10));
    sprite->setMask(mask);
    EXPECT_TRUE(mask->isMask());
    // The box spans 0 to 50 both ways and the mask spans 20 to 120 by 0 to 10, so they share 20 to
    // 50 by 0 to 10. The two misses below lie inside the box but outside the mask.
    expectRect(sprite->getBounds(&stage), 20, 0, 30, 10);
    EXPECT_TRUE(sprite->hitTestPoint(25, 5, true));
    EXPECT_FALSE(sprite->hitTestPoint(10, 5, true));
    EXPECT_FALSE(sprite->hitTestPoint(25, 30, true));

    // A mask given to another object leaves the first one.
    auto other = std::make_shared<Sprite>();
    other->setMask(mask);
    EXPECT_EQ(sprite->mask(), nullptr);
    // Destroying the masked object must release the mask as well, or the shape would go on
    // counting as a mask with nothing to clip.
    other.reset();
    EXPECT_FALSE(mask->isMask());
}

TEST(DisplayObjectTest, WidthAndHeightSettersRescaleFromLocalBounds) {
    auto shape = box(-5, 0, 10, 4);
    shape->setWidth(30);
    EXPECT_NEAR(shape->scaleX(), 3, 1e-12);
    EXPECT_NEAR(shape->width(), 30, 1e-12);
    // This makes the height 8 with a negative scale. Setting the height to 2 then divides by the
    // local height of 4 and gives 0.5, so the mirroring is dropped.
    shape->setScaleY(-2);
    shape->setHeight(2);
    EXPECT_NEAR(shape->scaleY(), 0.5, 1e-12);

    // Without content the local width is 0 and there is nothing to divide by, so the scale is left
    // at 1.
    Sprite empty;
    empty.setWidth(100);
    EXPECT_EQ(empty.scaleX(), 1);

    // The access by name goes through the same width rule: 60 over the local 10 gives a scale of
    // 6. An unknown name is refused with false, or reads as NaN.
    EXPECT_TRUE(shape->setNumericProperty("width", 60));
    EXPECT_NEAR(shape->getNumericProperty("scaleX"), 6, 1e-12);
    EXPECT_FALSE(shape->setNumericProperty("volume", 1));
    EXPECT_TRUE(std::isnan(shape->getNumericProperty("volume")));
}

TEST(DisplayObjectTest, LocalAndGlobalPointsGoBothWays) {
    Stage stage(100, 100);
    auto outer = stage.addChild(std::make_shared<Sprite>());
    outer->setX(10);
    outer->setRotation(90);
    auto inner = outer->addChild(std::make_shared<Sprite>());
    inner->setScaleX(2);
    inner->setY(5);
    const Point global = inner->localToGlobal({3, 1});
    EXPECT_NEAR(global.x, 4, 1e-9);  // (6, 6) in outer, turned a quarter, moved by 10
    EXPECT_NEAR(global.y, 6, 1e-9);
    const Point back = inner->globalToLocal(global);
    EXPECT_NEAR(back.x, 3, 1e-9);
    EXPECT_NEAR(back.y, 1, 1e-9);
}

TEST(DisplayObjectTest, HitTestPointByBoxOrByPixel) {
    Stage stage(100, 100);
    auto data = std::make_shared<BitmapData>(10, 10, true, 0xFF00FF00);
    data->fillRect({0, 0, 5, 5}, 0);  // a transparent corner
    auto bitmap = stage.addChild(std::make_shared<Bitmap>(data));
    bitmap->setX(20);
    bitmap->setY(20);
    // On the stage the bitmap now covers 20 to 40 by 20 to 30, and its cleared corner covers 20 to
    // 30 by 20 to 25. The point (35, 22) maps back to pixel (7, 2), which is opaque.
    bitmap->setScaleX(2);

    const struct {
        double x, y;
        bool box, shape;
    } cases[] = {
        {22, 22, true, false},  // the transparent corner
        {35, 22, true, true},     {22, 28, true, true},
        {39.9, 29.9, true, true}, {41, 25, false, false},  // beyond the scaled width
        {19, 25, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bitmap->hitTestPoint(c.x, c.y, false), c.box) << c.x << "," << c.y;
        EXPECT_EQ(bitmap->hitTestPoint(c.x, c.y, true), c.shape) << c.x << "," << c.y;
        EXPECT_EQ(stage.hitTestPoint(c.x, c.y, true), c.shape) << c.x << "," << c.y;
    }

    // Invisible objects are still hit; ellipses by their outline.
    bitmap->setVisible(false);
    EXPECT_TRUE(bitmap->hitTestPoint(35, 22, true));
    // The points are measured against a radius of 10: 36 + 36 = 72 is within 100, while 64 + 64 =
    // 128 is not, though (8, 8) still lies in the bounding box.
    auto round = std::make_shared<Shape>();
    round->graphics().beginFill(0);
    round->graphics().drawCircle(0, 0, 10);
    EXPECT_TRUE(round->hitTestPoint(6, 6, true));
    EXPECT_FALSE(round->hitTestPoint(8, 8, true));
    EXPECT_TRUE(round->hitTestPoint(8, 8, false));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
