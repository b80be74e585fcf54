/*
 * Answers a bomb's HAND_EVENT by putting one idle hand into PROTECT, a random draw deciding which
 * hand is tried first. The constructor checks the names and states it relies on, then walks the
 * scene once to note the hands and listen to the bombs. The hands are held weakly, so each use
 * locks them again and copes with one that has gone.
 */
#include "orvanta/levels/specialFunctionalities/GiantRoom.h"

#include <utility>

#include "orvanta/levels/entities/components/EntityComposer.h"
#include "orvanta/levels/specialFunctionalities/NeededEntities.h"
#include "orvanta/levels/specialFunctionalities/SceneEntities.h"
#include "platform/core/Random.h"

namespace orvanta::levels::specialFunctionalities {

using entities::components::EntityComposer;

namespace {
constexpr const char* HAND_RIGHT = "HandRight";
constexpr const char* HAND_LEFT = "HandLeft";
constexpr const char* BOMB_UP = "BombUp";
constexpr const char* IDLE = "Idle";
constexpr const char* PROTECT = "Protect";
}  // namespace

// An empty draw falls back to Random::next; passing a function makes the choice of hand
// predictable.
GiantRoom::GiantRoom(std::function<double()> draw)
    : draw_(draw ? std::move(draw) : std::function<double()>(&platform::core::Random::next)) {
    // Every bomb of the name is heard, as before; a name the scene lacks is told.
    NeededEntities(NAME, entityNames()).check();
    NeededStates::ofLevelBehaviour(NAME, stateNames()).check();
    SceneEntities::forEach([this](int, const std::shared_ptr<EntityComposer>& entity) {
        const std::string& name = entity->name();
        // If several entities share a name, the last one walked is kept, though the listener below
        // is added to each bomb.
        if (name == HAND_RIGHT) handRight_ = entity;
        if (name == HAND_LEFT) handLeft_ = entity;
        if (name == BOMB_UP) {
            bombUp_ = entity;
            connections_ += entity->hasEvent->add(this, &GiantRoom::onHandEvent);
        }
    });
}

std::vector<std::string> GiantRoom::entityNames() { return {HAND_RIGHT, HAND_LEFT, BOMB_UP}; }

std::vector<NeededStates::State> GiantRoom::stateNames() {
    return {{HAND_RIGHT, PROTECT, IDLE, NeededStates::Weight::PlaysWithout},
            {HAND_LEFT, PROTECT, IDLE, NeededStates::Weight::PlaysWithout}};
}

// The qualified name states that this class's dispose runs: a virtual call in a destructor never
// reaches a derived class.
GiantRoom::~GiantRoom() { GiantRoom::dispose(); }

void GiantRoom::dispose() {
    // Only this room's own listener goes: the bomb's other listeners stay.
    connections_.clear();
    bombUp_.reset();
    handRight_.reset();
    handLeft_.reset();
    BasicLevel::dispose();
}

bool GiantRoom::isIdle(const Entity& hand) {
    const auto entity = hand.lock();
    // A hand that has gone counts as not idle, so the other one gets its chance.
    return entity != nullptr && entity->getCurrentState() == IDLE;
}

void GiantRoom::onHandEvent(int, const std::string&, const std::string& event) {
    if (event != HAND_EVENT) return;
    const bool leftFirst = draw_() > 0.5;
    const Entity& first = leftFirst ? handLeft_ : handRight_;
    const Entity& second = leftFirst ? handRight_ : handLeft_;
    // A draw of 0.7 tries the left hand first, and exactly 0.5 the right. If the first is already
    // in PROTECT the second is taken, and with neither idle the event is dropped.
    const Entity* chosen = isIdle(first) ? &first : isIdle(second) ? &second : nullptr;
    if (chosen == nullptr) return;
    if (const auto hand = chosen->lock()) hand->changeState(PROTECT);
}

}  // namespace orvanta::levels::specialFunctionalities
