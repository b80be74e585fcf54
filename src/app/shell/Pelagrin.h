#pragma once

#include <string>

#include "app/shell/StateRoutes.h"
#include "com/kovra/MainApp.h"

namespace app::shell {

// The concrete application: fills in the start hooks of MainApp and routes the end of
// every state to the next one through its table of states.
class Pelagrin : public com::kovra::MainApp {
public:
    // The table of the game's own states. Each screen joins it as it is written; until
    // then a program adds rows of its own (the title row, at the least, starts the game).
    static StateRoutes gameRoutes();

    explicit Pelagrin(StateRoutes routes);
    Pelagrin(StateRoutes routes, com::kovra::core::CoreLoop& loop);

    const StateRoutes& routes() const { return routes_; }

protected:
    void initZell() override;
    // Language, device profile and version from the device, then the title state.
    void init() override;
    // A pair that the table does not know changes nothing.
    void onFinished(const std::string& type, const std::string& newState) override;

private:
    StateRoutes routes_;
};

}  // namespace app::shell
