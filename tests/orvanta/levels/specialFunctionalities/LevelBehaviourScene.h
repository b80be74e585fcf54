/*
 * Puts records into a running level and steers the one shared hero by hand, so a test can drive a
 * level behaviour without real level data. A test first calls build with its records, then places
 * the hero or picks items, and reads the outcome from entity states. The hero comes from
 * getInstance, so several scenes alive at once move the same hero.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "orvanta/data/entity/StoredItemsData.h"
#include "orvanta/levels/entities/EntitiesController.h"
#include "orvanta/levels/entities/SceneFixture.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/IdleState.h"
#include "orvanta/levels/entities/persistent/hero/WalkState.h"
#include "orvanta/levels/status/InventoryStatus.h"
#include "orvanta/levels/status/LevelStatus.h"
#include "platform/display/Sprite.h"

namespace test_support {

// A running scene for a level behaviour: entities from records, the game's hero placed
// by hand (its position, ground and walking state), and the inventory.
class LevelBehaviourScene {
public:
    using Hero = orvanta::levels::entities::persistent::hero::Hero;
    using EntityComposer = orvanta::levels::entities::components::EntityComposer;

    LevelBehaviourScene() : hero(Hero::getInstance()) {}
    // The hero outlives the scene, so its state and ground are put back here; otherwise the next
    // test would start with a walking hero on an old ground.
    ~LevelBehaviourScene() {
        hero->changeState(hero->idleState());
        hero->setGround(-1);
    }
    LevelBehaviourScene(const LevelBehaviourScene&) = delete;
    LevelBehaviourScene& operator=(const LevelBehaviourScene&) = delete;

    void build(const std::vector<std::string>& entities, const std::string& items = "") {
        scene.setLevel("room", entities, items);
        scene.build();
        scene.controller->init();
    }
    // The id is the place of the record in the list given to build, counted from 0, so reordering
    // the records changes what the tests address.
    EntityComposer& entity(int id) { return *scene.controller->entities().at(static_cast<std::size_t>(id)); }
    const std::string& state(int id) { return entity(id).getCurrentState(); }

    void placeHero(int ground, int x, bool walking) {
        hero->setGround(ground);
        hero->graphicalView().setX(x);
        if (walking) {
            hero->changeState(hero->walkState());
        } else {
            hero->changeState(hero->idleState());
        }
    }
    void pick(const std::string& item) {
        orvanta::levels::status::LevelStatus::getInstance().inventory->pickItem(
            orvanta::data::entity::StoredItemsData(item));
    }

    SceneFixture scene;
    std::shared_ptr<Hero> hero;
};

}  // namespace test_support
