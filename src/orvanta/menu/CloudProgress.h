#pragma once

#include "com/kovra/gameCenter/IOSStorage.h"

namespace orvanta::menu {

// What the cloud copy compares with and uploads: the game's saved status.
class CloudProgress {
public:
    CloudProgress() = delete;

    // Reads the status at each call, so the copy follows the progress as it is saved.
    static com::kovra::gameCenter::IOSStorage::LocalProgress ofGameStatus();
};

}  // namespace orvanta::menu
