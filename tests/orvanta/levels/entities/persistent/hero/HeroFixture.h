#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "platform/core/ErrorHook.h"

namespace test_support {

// A hero in a scene on a small ground, its events written down as "id Type value".
//
// Line 0: a floor from x 0 to 200 at y 300, without points from 150 to 159. Its colliders:
// entity 3 on 50..59, entity 4 on 60..69, a blocking one on 100..109, and an id of -5
// (neither entity nor blocking) on 120..124.
// Line 1: a floor from x 0 to 50 at y 100. Line 2: a circle, positions 0 to 359.
class HeroFixture {
public:
    static constexpr int FLOOR = 0;
    static constexpr int SHELF = 1;
    static constexpr int CIRCLE = 2;

    HeroFixture();
    ~HeroFixture();
    HeroFixture(const HeroFixture&) = delete;
    HeroFixture& operator=(const HeroFixture&) = delete;

    // One step of a walk: the hero is moved, then looks at the collider under it.
    void step(int position);
    // Placed and idle at the position of the floor.
    void standAt(int position);

    platform::core::ErrorCapture errors;
    std::shared_ptr<orvanta::levels::entities::persistent::hero::Hero> hero;
    std::vector<std::string> events;
};

}  // namespace test_support
