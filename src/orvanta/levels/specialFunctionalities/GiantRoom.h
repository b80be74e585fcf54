#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/levels/specialFunctionalities/BasicLevel.h"
#include "orvanta/levels/specialFunctionalities/NeededStates.h"
#include "platform/core/Connections.h"

namespace orvanta::levels::entities::components {
class EntityComposer;
}

namespace orvanta::levels::specialFunctionalities {

// A giant guards a bomb with two hands: each time the bomb's timeline calls for it, one
// idle hand, chosen at random, moves to protect it.
class GiantRoom : public BasicLevel {
public:
    static constexpr const char* NAME = "GiantRoom";
    static constexpr const char* HAND_EVENT = "HandEvent";

    // `draw` answers uniform numbers in [0, 1); the game's random source by default.
    explicit GiantRoom(std::function<double()> draw = {});
    ~GiantRoom() override;

    // The entities the room acts on: both hands and the bomb they pass.
    static std::vector<std::string> entityNames();
    // The states it puts them in: an idle hand protects the bomb, which the room can be
    // won without.
    static std::vector<NeededStates::State> stateNames();

    void dispose() override;
    void onHandEvent(int id, const std::string& type, const std::string& event);

private:
    using Entity = std::weak_ptr<entities::components::EntityComposer>;

    static bool isIdle(const Entity& hand);

    std::function<double()> draw_;
    Entity bombUp_;
    Entity handRight_;
    Entity handLeft_;
    platform::core::Connections connections_;
};

}  // namespace orvanta::levels::specialFunctionalities
