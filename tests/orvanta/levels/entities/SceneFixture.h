#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/levels/entities/persistent/hero/IHero.h"
#include "orvanta/sound/ISoundEventPlayer.h"

namespace orvanta::levels::entities {
class EntitiesController;
}

namespace test_support {

// The hero as the entities see it: every call is written to the log; a walk waits until
// the test lets the hero arrive.
class FakeHero : public orvanta::levels::entities::persistent::hero::IHero {
public:
    std::vector<std::string> log;
    std::function<void()> pendingArrival;
    int status = 0;
    int speed = 5;
    std::string walkSound = "walk";
    int heroX = 0;
    int heroY = 0;
    bool walking = false;

    void arrive();

    void teleport(int ground, int position, int direction) override;
    void entityReposition(int position, std::function<void()> callBack) override;
    void forceHide() override { log.push_back("forceHide"); }
    void forceRecheck() override { log.push_back("forceRecheck"); }
    void setGroundTeleport(int ground, const std::string& direction) override;
    void setStatus(int value) override { status = value; }
    void setSpeed(int value) override { speed = value; }
    void setWalkSound(const std::string& value) override { walkSound = value; }
    int cameraX() const override { return 0; }
    int cameraY() const override { return 0; }
    void setAsCameraReference() override {}
    void clearCameraReference() override {}
    bool hasReference() const override { return true; }
    int x() const override { return heroX; }
    int y() const override { return heroY; }
    bool isWalking() const override { return walking; }
};

// Sound events as "id@entity".
class RecordingSoundPlayer : public orvanta::sound::ISoundEventPlayer {
public:
    std::vector<std::string> played;
    void soundEvent(const orvanta::data::sound::SoundEventData& event, int entityId) override;
};

// One state record: field number (from 1) -> text; the others empty. Field 1 defaults to
// "id,0,,,,".
std::string stateRecord(const std::string& id, const std::map<int, std::string>& fields = {});
// One entity record: header, rules (may be empty) and states.
std::string entityRecord(const std::string& header, const std::string& rules, const std::vector<std::string>& states);

// A scene of the running level built from entity records, with an inventory, a fake
// hero and a recording sound player; everything the scene touches is reset afterwards.
class SceneFixture {
public:
    SceneFixture();
    ~SceneFixture();
    SceneFixture(const SceneFixture&) = delete;
    SceneFixture& operator=(const SceneFixture&) = delete;

    // Sets the running level (named `level`) and its inventory (<item .../> lines).
    void setLevel(const std::string& level, const std::vector<std::string>& entities,
                  const std::string& inventoryItems = "");
    // Builds the scene's entities.
    std::shared_ptr<orvanta::levels::entities::EntitiesController> build();
    // Steps the scene's component tree once.
    void step(int frames = 1);

    std::shared_ptr<FakeHero> hero = std::make_shared<FakeHero>();
    std::shared_ptr<RecordingSoundPlayer> sounds = std::make_shared<RecordingSoundPlayer>();
    std::shared_ptr<orvanta::levels::entities::EntitiesController> controller;
};

}  // namespace test_support
