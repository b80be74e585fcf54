/*
 * Builds the scene's entities from its records and routes events between them, the hero and the
 * scene. An entity's id is its index in entities_, which holds because build adds them in list
 * order and stops at the first one it cannot add. onHeroEvent and onEntityEvent act on what the
 * hero and the entities report, and pass on to events_, under the entity's name, what others may
 * listen for. The controller has to be registered before build runs, and dispose ends the routing
 * before it releases the entities.
 */
#include "orvanta/levels/entities/EntitiesController.h"

#include <optional>
#include <set>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/memory/ObjectPools.h"
#include "orvanta/data/LevelData.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/entity/BubbleData.h"
#include "orvanta/data/entity/EntityData.h"
#include "orvanta/data/entity/EntityListenEventData.h"
#include "orvanta/data/entity/StateData.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "orvanta/levels/entities/EntitiesEventsController.h"
#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/entities/components/EntityViewComponent.h"
#include "orvanta/levels/entities/persistent/hero/BubbleController.h"
#include "orvanta/levels/entities/persistent/hero/Hero.h"
#include "orvanta/levels/entities/persistent/hero/IHero.h"
#include "orvanta/sound/EntityPlaces.h"
#include "platform/core/Convert.h"

namespace orvanta::levels::entities {

using com::kovra::errors::throwError;
using components::EntityComposer;
using persistent::hero::BubbleController;
using persistent::hero::Hero;
using persistent::hero::IHero;

namespace {
// Looks the entity up by id on each call and keeps no pointer, so an id without an entity simply
// gives no place.
std::optional<platform::display::Point> placeOf(int entityId) {
    const auto entity = AppCommunicationHelper::getEntityComposer(entityId);
    if (entity == nullptr) return std::nullopt;
    return platform::display::Point{entity->x(), entity->y()};
}
}  // namespace

std::shared_ptr<EntitiesController> EntitiesController::create() {
    auto controller = std::make_shared<EntitiesController>();
    // Registered before the entities are built: their set-up may already look others up.
    AppCommunicationHelper::entitiesController = controller;
    sound::EntityPlaces::install(&placeOf);
    controller->build();
    return controller;
}

EntitiesController::EntitiesController()
    : hasCompleted(std::make_unique<platform::core::Signal<const std::string&>>()),
      events_(std::make_unique<EntitiesEventsController>(*this)) {}

EntitiesController::~EntitiesController() = default;

void EntitiesController::build() {
    const auto& level = data::MainData::levelData;
    if (level == nullptr) return;
    const int records = static_cast<int>(level->entities().size());
    if (records > MAX_ENTITIES) {
        throwError("a scene has at most " + std::to_string(MAX_ENTITIES) + " entities; " + level->level + " has " +
                   std::to_string(records) + " and plays the first " + std::to_string(MAX_ENTITIES));
    }
    reportUnknownListenedNames(*level);
    for (int id = 0; id < records && id < MAX_ENTITIES; ++id) {
        const std::size_t before = entities_.size();
        addEntity(id);
        // Ids are list positions: without this entity the later ones would take wrong ids.
        if (entities_.size() == before) break;
    }
}

void EntitiesController::reportUnknownListenedNames(const data::LevelData& level) {
    std::set<std::string> names;
    for (const auto& record : level.entities()) {
        // All names are gathered before any listener is checked, because a record may listen to
        // one that comes later in the list.
        if (record != nullptr) names.insert(record->name());
    }
    // Such a record can never be met; it is listed once, and it stays harmless.
    for (const auto& record : level.entities()) {
        if (record == nullptr) continue;
        for (const auto& [stateId, state] : record->states()) {
            if (state == nullptr) continue;
            for (const auto& listen : state->eventsToListen()) {
                // A listener without a name is reported too, as "null"; only an absent listener or
                // a known name is passed over.
                if (listen == nullptr || (listen->name && names.contains(*listen->name))) continue;
                throwError("entity " + record->name() + " in state " + stateId +
                           " listens to no entity: " + listen->name.value_or("null"));
            }
        }
    }
}

void EntitiesController::addEntity(int entityId) {
    auto entity = std::dynamic_pointer_cast<EntityComposer>(com::kovra::memory::ObjectPools::borrowEntity());
    // Returning without adding anything is the sign build looks for: it compares the size of
    // entities_ before and after.
    if (entity == nullptr) return;
    addComponent(entity);
    // Stored and connected before init, so an event sent during init reaches onEntityEvent and
    // finds its entity by id.
    entities_.push_back(entity);
    connections_ += entity->hasEvent->add(this, &EntitiesController::onEntityEvent);
    entity->init(entityId);
    const std::string& state = entity->getCurrentState();
    // The state is read only after init. An entity that starts disposed, or whose state is the
    // text "null" or has no data, listens to nothing.
    if (state != EntityComposer::DISPOSE && state != "null" && entity->getCurrentStateData() != nullptr) {
        events_->pushEvents(entity->getCurrentStateData()->eventsToListen(), entityId);
    }
}

void EntitiesController::init() {
    // One holding its first picture starts its animation when its delay runs out.
    for (const auto& entity : entities_) {
        if (!entity->holdsFirstFrame()) entity->viewEntity().play();
    }
    if (const auto hero = IHero::getInstance()) hero->forceRecheck();
}

void EntitiesController::onHeroEvent(int entityId, const std::string& type, int action) {
    const auto entity = entityComposer(entityId);
    if (entity == nullptr) return;
    if (type == Hero::ENTER) {
        entity->heroEnter();
    } else if (type == BubbleController::BUBBLE_DOWN) {
        // An action of -1 means there is none to run; the event is still passed on below.
        if (action != -1) entity->heroAction(action);
    } else if (type == Hero::EXIT) {
        entity->heroExit();
    }
    // Sent whatever the type, and after the entity has reacted itself, so listeners are told last.
    if (events_ != nullptr) events_->sendEntityEvents(entity->name(), type);
}

void EntitiesController::onEntityEvent(int entityId, const std::string& type, const std::string& event) {
    const auto entity = entityComposer(entityId);
    if (entity == nullptr || events_ == nullptr) return;
    if (type == EntityComposer::CHANGE_STATE_EVENT) {
        // The listeners of the state being left go before the new ones come: in the other order,
        // clearing could drop one that both states share. A disposed entity gets no new listeners,
        // but its change is still told to the others.
        if (const auto left = entity->getPreviousStateData()) events_->clearEvents(left->eventsToListen(), entityId);
        if (event != EntityComposer::DISPOSE && entity->getCurrentStateData() != nullptr) {
            events_->pushEvents(entity->getCurrentStateData()->eventsToListen(), entityId);
        }
        events_->sendEntityEvents(entity->name(), event);
    } else if (type == EntityComposer::LEVEL_EVENT) {
        hasCompleted->dispatch(event);
    } else if (type == EntityComposer::HERO_EVENT || type == EntityComposer::HERO_SPEED) {
        // A text that is no whole number was told as the scene's file was read; cut or
        // wrapped, it would give the hero a dress or a step nobody wrote.
        const auto hero = IHero::getInstance();
        const std::optional<std::int32_t> number = platform::core::Convert::toWholeNumber(event);
        if (hero == nullptr || !number) return;
        if (type == EntityComposer::HERO_EVENT) {
            hero->setStatus(*number);
        } else {
            hero->setSpeed(*number);
        }
    } else if (type == EntityComposer::HERO_WALK) {
        if (const auto hero = IHero::getInstance()) hero->setWalkSound(event);
    } else {
        // For any other type, listeners are matched with the event text, not with the type.
        events_->sendEntityEvents(entity->name(), event);
    }
}

void EntitiesController::setPause(bool value) {
    for (const auto& entity : entities_) entity->setPause(value);
}

void EntitiesController::dispose() {
    hasCompleted->removeAll();
    // Gone before the entities are released, so an event sent on their way out stops at the null
    // test in onEntityEvent.
    if (events_ != nullptr) {
        events_->dispose();
        events_.reset();
    }
    // Every entity is released and goes back to the pool.
    GameComponent::dispose();
    entities_.clear();
    // Only this controller's own registration is taken back; a newer controller may already hold
    // the place.
    if (AppCommunicationHelper::entitiesController.lock().get() == this) {
        AppCommunicationHelper::entitiesController.reset();
    }
}

int EntitiesController::numEntities() const { return static_cast<int>(entities_.size()); }

std::shared_ptr<EntityComposer> EntitiesController::entityComposer(int entityId) const {
    // With 3 entities the valid ids are 0 to 2. Others give null, which callers have to test.
    if (entityId < 0 || entityId >= static_cast<int>(entities_.size())) return nullptr;
    return entities_[static_cast<std::size_t>(entityId)];
}

std::optional<int> EntitiesController::actionForBubble(int entityId) const {
    const auto entity = entityComposer(entityId);
    // No value for an unknown id; otherwise the entity decides.
    if (entity == nullptr) return std::nullopt;
    return entity->actionForBubble();
}

std::shared_ptr<const data::entity::BubbleData> EntitiesController::bubbleData(int entityId) const {
    const auto entity = entityComposer(entityId);
    // Null covers both an unknown id and an entity whose current state has no data.
    if (entity == nullptr || entity->getCurrentStateData() == nullptr) return nullptr;
    return entity->getCurrentStateData()->bubbleData();
}

}  // namespace orvanta::levels::entities
