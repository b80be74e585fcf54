#pragma once

#include <string>

#include "orvanta/levels/Level.h"

namespace orvanta::levels {

// The last scene of the game: its pause menu has no way to the menu, and completing it
// stores the progress, marks the game completed and goes straight to the title.
class FinalLevel : public Level {
public:
    explicit FinalLevel(const std::string& id);
    FinalLevel(const std::string& id, com::kovra::core::CoreLoop& loop);

protected:
    void start() override;
    void decodeNextScreensAhead() override;
    void levelCompleted() override;
};

}  // namespace orvanta::levels
