#pragma once

#include <memory>

#include <string>

#include "com/kovra/core/GameComponent.h"
#include "com/kovra/memory/ObjectPool.h"
#include "platform/core/Singletons.h"
#include "platform/display/Matrix.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/Sprite.h"

namespace com::kovra::memory {

// The game's pools, made once at start-up and never purged, with the operations that
// lend and take back each kind of object and reset what must be reset.
//
// Every pool is fixed: a borrow beyond its size reports the exhaustion and answers
// null, and every caller checks for it. Give back only what was borrowed, and only once.
class ObjectPools {
public:
    static inline ObjectPool<platform::display::Point> PointPool;
    static inline ObjectPool<platform::display::Matrix> MatrixPool;
    static inline ObjectPool<platform::display::Rectangle> RectanglePool;
    static inline ObjectPool<platform::display::Sprite> SpritePool;
    // The running entities of every scene. The game's start-up fills it with its own
    // entity class, which the framework does not know.
    static inline ObjectPool<core::GameComponent> EntityPool;

    static constexpr int MATRICES = 3;
    static constexpr int POINTS = 6;
    static constexpr int RECTANGLES = 1;
    static constexpr int SPRITES = 1400;
    static constexpr int ENTITIES = 150;

    // Fills the matrix, point, rectangle and sprite pools, in this order. Called again,
    // it starts them afresh.
    static void init();

    // Sets x and y to 0 and gives the point back.
    static void returnPoint(std::shared_ptr<platform::display::Point> obj);
    // A point with these coordinates, or null when all six are out.
    static std::shared_ptr<platform::display::Point> borrowPoint(double x, double y);
    // Takes the children off, clears the mask, makes the transformation the identity,
    // the sprite visible and opaque, and gives it back. Its drawing and name stay.
    static void returnSprite(std::shared_ptr<platform::display::Sprite> obj);
    static std::shared_ptr<platform::display::Sprite> borrowSprite();
    // Resets the matrix to the identity and gives it back.
    static void returnMatrix(std::shared_ptr<platform::display::Matrix> obj);
    // The identity, or null when all three are out.
    static std::shared_ptr<platform::display::Matrix> borrowMatrix();

    // Builds the 150 entities with makeEntity, once at start-up; the pool does not grow.
    // className names them in the exhaustion report.
    static void initEntities(const std::string& className, ObjectPool<core::GameComponent>::Factory makeEntity);
    // The next free entity, or null (after the exhaustion report) when all are out.
    static std::shared_ptr<core::GameComponent> borrowEntity();
    // Gives an entity back unchanged; more returns than borrows are ignored.
    static void returnEntity(std::shared_ptr<core::GameComponent> obj);

    // Every pool back to empty, as before init().
    static void reset();

private:
    // Each test starts with empty pools, as a fresh process does.
    static inline const bool resetWithSingletons = platform::core::Singletons::atReset(&reset);
};

}  // namespace com::kovra::memory
