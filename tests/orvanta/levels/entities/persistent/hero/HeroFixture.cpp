/*
 * Lays a small artificial ground into the shared TerrainData and puts a hero on it for the tests
 * to drive. The constructor installs the ground and its colliders before it creates the hero, then
 * starts recording the hero's events as text. The destructor disposes of the hero and replaces the
 * ground with an empty one, because the terrain instance outlives the fixture.
 */
#include "orvanta/levels/entities/persistent/hero/HeroFixture.h"

#include <utility>

#include "orvanta/levels/background/TerrainData.h"
#include "platform/io/AmfValue.h"

namespace test_support {

using orvanta::levels::background::TerrainData;
using orvanta::levels::entities::persistent::hero::Hero;
using platform::io::AmfValue;

namespace {

// Both ranges include their ends. The default hole from 1 to 0 is empty, so no key is skipped
// unless a caller names a hole.
AmfValue line(int type, int from, int to, double level, int holeFrom = 1, int holeTo = 0) {
    auto points = std::make_shared<AmfValue::Dictionary>();
    const bool horizontal = type == TerrainData::HORIZONTAL;
    for (int key = from; key <= to; ++key) {
        if (key >= holeFrom && key <= holeTo) continue;
        const double x = horizontal ? key : level;
        const double y = horizontal ? level : key;
        points->entries.emplace_back(AmfValue(key), AmfValue::anonymous({{"x", x}, {"y", y}}));
    }
    return AmfValue(points);
}

AmfValue ground(std::vector<AmfValue> lines, const std::vector<int>& types) {
    auto groundList = std::make_shared<AmfValue::Array>();
    groundList->dense = std::move(lines);
    auto typeList = std::make_shared<AmfValue::Array>();
    for (const int type : types) typeList->dense.emplace_back(type);
    return AmfValue::anonymous(
        {{"ground", AmfValue(groundList)}, {"center", AmfValue(nullptr)}, {"type", AmfValue(typeList)}});
}

}  // namespace

HeroFixture::HeroFixture() {
    TerrainData& terrain = TerrainData::getInstance();
    terrain.setCurrentGroundData(
        ground({line(TerrainData::HORIZONTAL, 0, 200, 300, 150, 159), line(TerrainData::HORIZONTAL, 0, 50, 100),
                line(TerrainData::ANGLE, 0, 359, 0)},
               {TerrainData::HORIZONTAL, TerrainData::HORIZONTAL, TerrainData::ANGLE}));
    terrain.setCollider(FLOOR, 50, 60, 3, 3);
    terrain.setCollider(FLOOR, 60, 70, 4, 4);
    terrain.setCollider(FLOOR, 100, 110, -2, 90);
    terrain.setCollider(FLOOR, 120, 125, -5, 91);
    hero = std::make_shared<Hero>(nullptr);
    hero->init();
    hero->newLevel();
    // Subscribed after newLevel, so whatever the hero announces during set-up stays out of events.
    hero->hasEvent.add([this](int id, const std::string& type, int value) {
        events.push_back(std::to_string(id) + " " + type + " " + std::to_string(value));
    });
    // Drops reports from the set-up, so a test sees just those of its own actions.
    errors.clear();
}

HeroFixture::~HeroFixture() {
    hero->dispose();
    TerrainData::getInstance().setCurrentGroundData(ground({}, {}));
}

void HeroFixture::step(int position) {
    hero->setPositionHeroToGround(position);
    hero->checkEntityCollider();
}

void HeroFixture::standAt(int position) { hero->teleport(FLOOR, position, 1); }

}  // namespace test_support
