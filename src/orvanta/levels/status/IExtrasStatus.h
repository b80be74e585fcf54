#pragma once

#include <string>

namespace orvanta::levels::status {

// What a level's inventory hands its collected extras to when the level completes: the
// saved-game status, which the level also tells that the place is completed.
class IExtrasStatus {
public:
    virtual ~IExtrasStatus() = default;

    // True when the extra was not stored before.
    virtual bool storeExtra(const std::string& id) = 0;
    // Writes the extras and asks for their cloud copy.
    virtual void saveExtras() = 0;
};

}  // namespace orvanta::levels::status
