/*
 * Keeps the installed function through which the levels reach the saved game, and calls it at each
 * request.
 */
#include "orvanta/levels/status/ISavedGame.h"

#include "com/kovra/errors/throwError.h"
#include "platform/core/Singletons.h"

namespace orvanta::levels::status {

namespace {
ISavedGame::Provider provider = nullptr;
// Clears the provider at a singleton reset, so install() must run again before the next
// getInstance().
[[maybe_unused]] const bool resetWithSingletons = platform::core::Singletons::atReset([] { provider = nullptr; });
}  // namespace

std::shared_ptr<ISavedGame> ISavedGame::getInstance() {
    if (provider == nullptr) {
        com::kovra::errors::throwError("no saved game to take the progress");
        return nullptr;
    }
    return provider();
}

void ISavedGame::install(Provider value) { provider = value; }

}  // namespace orvanta::levels::status
