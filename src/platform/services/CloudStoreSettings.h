#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform::services {

// How the local cloud document store behaves. Changes take effect at the next request.
struct CloudStoreSettings {
    // The device has no cloud store: it is never set up.
    bool unsupported = false;
    // Set up, but not reachable now: lists are empty, loads and deletes are not started.
    bool unavailable = false;
    // Every load, save and delete answers with its error event.
    bool failing = false;
    // Answers arrive this many milliseconds after the request (on the stage clock).
    std::int64_t delayMilliseconds = 0;
    // Documents in conflict once the store is set up, each with the texts of its
    // versions in the order the store lists them.
    std::map<std::string, std::vector<std::string>> conflicts;
};

}  // namespace platform::services
