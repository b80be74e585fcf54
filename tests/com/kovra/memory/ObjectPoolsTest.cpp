/*
 * Checks the shared pools of matrices, points, rectangles and sprites through their borrow and
 * return functions. The pools are static, so the fixture runs init() before each test, which makes
 * them full again whatever an earlier test left lent. Most checks empty a pool or keep a pointer
 * to a returned object, to see both that the same object comes back and what state it was reset
 * to.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "com/kovra/memory/ObjectPools.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Shape.h"

namespace {
namespace PELAGRIN_TEST_FILE {

using com::kovra::memory::ObjectPools;
using platform::core::ErrorCapture;
using platform::display::Matrix;
using platform::display::Point;
using platform::display::Shape;
using platform::display::Sprite;

class ObjectPoolsTest : public ::testing::Test {
protected:
    // Tests below end with objects still out; without this refill the next one would start with a
    // partly used pool.
    void SetUp() override { ObjectPools::init(); }
    ErrorCapture errors;
};

TEST_F(ObjectPoolsTest, InitFillsEveryPoolWithItsSize) {
    EXPECT_EQ(ObjectPools::MatrixPool.size(), 3);
    EXPECT_EQ(ObjectPools::PointPool.size(), 6);
    EXPECT_EQ(ObjectPools::RectanglePool.size(), 1);
    EXPECT_EQ(ObjectPools::SpritePool.size(), 1400);
    for (int used : {ObjectPools::MatrixPool.usedCount(), ObjectPools::PointPool.usedCount(),
                     ObjectPools::RectanglePool.usedCount(), ObjectPools::SpritePool.usedCount()}) {
        EXPECT_EQ(used, 0);
    }
}

TEST_F(ObjectPoolsTest, AMatrixComesBackAsTheIdentity) {
    std::vector<std::shared_ptr<Matrix>> out;
    for (int i = 0; i < 3; ++i) out.push_back(ObjectPools::borrowMatrix());
    for (const auto& m : out) ASSERT_NE(m, nullptr);
    // The pool holds 3 and does not grow, so a fourth borrow gives null and a report.
    EXPECT_EQ(ObjectPools::borrowMatrix(), nullptr);
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"'flash.geom::Matrix' object pool exhausted"}));

    *out[1] = Matrix(2, 0.5, -0.5, 3, 40, 50);
    ObjectPools::returnMatrix(out[1]);
    const auto again = ObjectPools::borrowMatrix();
    // The other two matrices are still out, so the one returned must be the one lent.
    EXPECT_EQ(again, out[1]);
    EXPECT_EQ(*again, Matrix());
}

TEST_F(ObjectPoolsTest, APointIsLentWithItsCoordinatesAndGivenBackAtTheOrigin) {
    std::vector<std::shared_ptr<Point>> out;
    for (int i = 0; i < 6; ++i) {
        // For i = 3 this lends the point (3, -7.5).
        out.push_back(ObjectPools::borrowPoint(i, -i * 2.5));
        ASSERT_NE(out.back(), nullptr);
        EXPECT_EQ(*out.back(), Point(i, -i * 2.5));
    }
    EXPECT_EQ(ObjectPools::borrowPoint(1, 2), nullptr);
    EXPECT_EQ(errors.messages(), (std::vector<std::string>{"'flash.geom::Point' object pool exhausted"}));

    ObjectPools::returnPoint(out[3]);
    // The reset happens on return, not on the next borrow; the test can see it because out still
    // holds the point.
    EXPECT_EQ(*out[3], Point(0, 0));
    EXPECT_EQ(ObjectPools::borrowPoint(7, 8), out[3]);
    EXPECT_EQ(*out[3], Point(7, 8));
}

TEST_F(ObjectPoolsTest, ASpriteGivenBackIsResetButKeepsItsDrawingAndName) {
    const auto sprite = ObjectPools::borrowSprite();
    ASSERT_NE(sprite, nullptr);
    sprite->setName("piece");
    sprite->graphics().beginFill(0xFF0000);
    sprite->graphics().drawRect(0, 0, 10, 10);
    sprite->addChild(std::make_shared<Shape>());
    const auto mask = std::make_shared<Shape>();
    sprite->setMask(mask);
    sprite->setX(12);
    sprite->setY(-4);
    sprite->setScaleX(-2);
    sprite->setRotation(30);
    sprite->setVisible(false);
    sprite->setAlpha(0.25);

    ObjectPools::returnSprite(sprite);
    EXPECT_EQ(sprite->numChildren(), 0);
    EXPECT_EQ(sprite->mask(), nullptr);
    // The link is undone on the mask's side too, so the shape can be used on its own again.
    EXPECT_FALSE(mask->isMask());
    EXPECT_EQ(sprite->matrix(), Matrix());
    EXPECT_EQ(sprite->scaleX(), 1);
    EXPECT_EQ(sprite->rotation(), 0);
    EXPECT_TRUE(sprite->visible());
    EXPECT_EQ(sprite->alpha(), 1);
    EXPECT_EQ(sprite->name(), "piece");
    // The bounds come from the 10 by 10 rectangle, since the child is gone: the drawing outlives
    // the return.
    EXPECT_FALSE(sprite->getBounds(sprite.get()).isEmpty());
    EXPECT_EQ(ObjectPools::SpritePool.usedCount(), 0);
}

TEST_F(ObjectPoolsTest, ASpriteGivenBackTwiceIsLentOnlyOnce) {
    const auto sprite = ObjectPools::borrowSprite();
    // Stays out throughout, so the second return of the first sprite meets a pool that still has
    // something lent.
    const auto other = ObjectPools::borrowSprite();
    ObjectPools::returnSprite(sprite);
    ObjectPools::returnSprite(sprite);
    EXPECT_EQ(errors.messages().size(), 1u);
    EXPECT_EQ(ObjectPools::SpritePool.usedCount(), 1);

    int lentAgain = 0;
    std::vector<std::shared_ptr<Sprite>> out;
    while (auto next = ObjectPools::borrowSprite()) {
        // The comparison must come before the move, which leaves next empty.
        if (next == sprite) ++lentAgain;
        out.push_back(std::move(next));
    }
    EXPECT_EQ(lentAgain, 1);
    // 1400 sprites less the one still out; a sprite queued twice would be counted twice in
    // lentAgain.
    EXPECT_EQ(out.size(), 1399u);
    EXPECT_TRUE(errors.contains("'flash.display::Sprite' object pool exhausted"));
}

}  // namespace PELAGRIN_TEST_FILE
}  // namespace
