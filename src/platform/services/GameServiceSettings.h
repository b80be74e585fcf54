#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::services {

// How the local game service behaves, so that every answer the game can get is one a
// test can ask for. Changes take effect at the next request.
struct GameServiceSettings {
    // The device has no game service at all.
    bool unsupported = false;
    // The service is there, but achievements are not.
    bool achievementsUnsupported = false;
    // The player was signed in before the game started.
    bool alreadySignedIn = false;
    // Every request that can fail answers with its error event.
    bool failing = false;
    // Answers arrive this many milliseconds after the request (on the stage clock).
    std::int64_t delayMilliseconds = 0;
    // The leaderboards the service lists, in order.
    std::vector<std::string> leaderboards{"levels"};
};

}  // namespace platform::services
