/*
 * Wraps the fixed pools so that points, matrices and sprites are cleaned when they come back,
 * ready for the next borrower, while entities pass through unchanged.
 */
#include "com/kovra/memory/ObjectPools.h"

#include <utility>

namespace com::kovra::memory {

using platform::display::Matrix;
using platform::display::Point;
using platform::display::Sprite;

void ObjectPools::init() {
    // The names are the ones the exhaustion report has always carried.
    MatrixPool.allocate("flash.geom::Matrix", MATRICES);
    PointPool.allocate("flash.geom::Point", POINTS);
    RectanglePool.allocate("flash.geom::Rectangle", RECTANGLES);
    // All 1400 sprites are built here, so later borrowing makes none.
    SpritePool.allocate("flash.display::Sprite", SPRITES);
}

void ObjectPools::returnPoint(std::shared_ptr<Point> obj) {
    // A null skips the cleaning but still reaches the pool, which reports it while something is
    // lent.
    if (obj) *obj = Point(0, 0);
    PointPool.setObject(std::move(obj));
}

std::shared_ptr<Point> ObjectPools::borrowPoint(double x, double y) {
    std::shared_ptr<Point> point = PointPool.object();
    // Writes into the lent object instead of replacing it, because the pool knows its objects by
    // address.
    if (point) *point = Point(x, y);
    return point;
}

void ObjectPools::returnSprite(std::shared_ptr<Sprite> obj) {
    if (obj) {
        obj->removeChildren();
        obj->setMask(nullptr);
        obj->setMatrix(Matrix());
        obj->setVisible(true);
        obj->setAlpha(1);
    }
    // Comes last, since the move leaves obj empty.
    SpritePool.setObject(std::move(obj));
}

std::shared_ptr<Sprite> ObjectPools::borrowSprite() { return SpritePool.object(); }

void ObjectPools::returnMatrix(std::shared_ptr<Matrix> obj) {
    if (obj) obj->identity();
    MatrixPool.setObject(std::move(obj));
}

std::shared_ptr<Matrix> ObjectPools::borrowMatrix() { return MatrixPool.object(); }

void ObjectPools::initEntities(const std::string& className, ObjectPool<core::GameComponent>::Factory makeEntity) {
    // With 150 entities out, the next borrow gives null.
    EntityPool.allocate(className, ENTITIES, std::move(makeEntity));
}

std::shared_ptr<core::GameComponent> ObjectPools::borrowEntity() { return EntityPool.object(); }

void ObjectPools::returnEntity(std::shared_ptr<core::GameComponent> obj) { EntityPool.setObject(std::move(obj)); }

// Factories and sizes go too, so borrowing gives null until init() refills four pools and
// initEntities() the fifth.
void ObjectPools::reset() {
    EntityPool.reset();
    SpritePool.reset();
    RectanglePool.reset();
    PointPool.reset();
    MatrixPool.reset();
}

}  // namespace com::kovra::memory
