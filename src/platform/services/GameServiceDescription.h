#pragma once

#include <string>

namespace platform::services {

// What the game asks the service to be when it initialises it.
struct GameServiceDescription {
    std::string service;
    std::string serviceId;
    bool savedGames = false;
    bool turnBasedMultiplayer = false;
};

}  // namespace platform::services
