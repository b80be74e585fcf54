#pragma once

#include <memory>
#include <string>

namespace orvanta::menu {

// What a level's inventory hands its collected extras to when the level completes: the
// saved-game status, which registers itself. With none registered the extras are kept
// nowhere.
class IExtrasStatus {
public:
    virtual ~IExtrasStatus() = default;

    static std::shared_ptr<IExtrasStatus> getInstance();
    static void setInstance(std::shared_ptr<IExtrasStatus> status);

    // True when the extra was not stored before.
    virtual bool storeExtra(const std::string& id) = 0;
    // Writes the extras and asks for their cloud copy.
    virtual void saveExtras() = 0;
};

}  // namespace orvanta::menu
