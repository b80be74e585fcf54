#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/kovra/core/GameComponent.h"
#include "orvanta/levels/IRunningEntities.h"
#include "platform/core/Connections.h"
#include "platform/core/Signal.h"

namespace orvanta::data {
class LevelData;
}

namespace orvanta::levels::entities {

namespace components {
class EntityComposer;
}
class EntitiesEventsController;

// The entities of the running scene and the switchboard between them, the hero and the
// level. It builds one entity per entity record (borrowed from the pool, id = index of
// the record), hands the hero's arrival, departure and bubble choice to the entity
// concerned, handles the events meant for the hero and the level, and passes every
// other event to the entities that listen for it.
class EntitiesController : public com::kovra::core::GameComponent, public IRunningEntities {
public:
    // Builds the scene's entities; call create(), which also registers the controller
    // as the running level's entities in the application context.
    static std::shared_ptr<EntitiesController> create();

    EntitiesController();
    ~EntitiesController() override;

    // Plays every entity's view, then lets the hero re-check where it stands.
    virtual void init();
    // Listener of the hero's hasEvent: "Enter", "Exit", "Bubble" (action -1: only the
    // hero's own reaction).
    virtual void onHeroEvent(int entityId, const std::string& type, int action);
    // Listener of every entity's hasEvent.
    virtual void onEntityEvent(int entityId, const std::string& type, const std::string& event);
    // Index = entity id.
    const std::vector<std::shared_ptr<components::EntityComposer>>& entities() const { return entities_; }
    virtual void setPause(bool value);
    void dispose() override;

    // The event string of every "Level" entity event: "LevelCompleted" or another scene.
    std::unique_ptr<platform::core::Signal<const std::string&>> hasCompleted;

    // IRunningEntities
    int numEntities() const override;
    std::shared_ptr<components::EntityComposer> entityComposer(int entityId) const override;
    std::optional<int> actionForBubble(int entityId) const override;
    std::shared_ptr<const data::entity::BubbleData> bubbleData(int entityId) const override;

    // The most entities a scene has; later records are reported and left out.
    static constexpr int MAX_ENTITIES = 150;

protected:
    virtual void addEntity(int entityId);

private:
    void build();
    // Listen records naming an entity the scene does not have are reported.
    void reportUnknownListenedNames(const data::LevelData& level);

    std::unique_ptr<EntitiesEventsController> events_;
    std::vector<std::shared_ptr<components::EntityComposer>> entities_;
    platform::core::Connections connections_;
};

}  // namespace orvanta::levels::entities
