#pragma once

#include <memory>
#include <string>

#include "orvanta/levels/status/IExtrasStatus.h"

namespace orvanta::levels::status {

// The saved game as the levels see it: what a completed place hands its extras and its
// completion to, and what the level's panels ask of it. The saved game stands above the
// levels; the program installs the way to reach it, so that the levels never name it.
class ISavedGame : public IExtrasStatus {
public:
    // Answers the run's saved game, made on first use.
    using Provider = std::shared_ptr<ISavedGame> (*)();

    virtual void levelCompleted(const std::string& name) = 0;
    virtual void completedGame() = 0;
    virtual bool isExtraStored(const std::string& id) const = 0;

    // The run's saved game; null, after a report, while no provider is installed.
    static std::shared_ptr<ISavedGame> getInstance();
    // Kept until the shared state is reset.
    static void install(Provider provider);
};

}  // namespace orvanta::levels::status
