#pragma once

#include <string>

#include "app/shell/GameStateTypes.h"
#include "com/kovra/MainApp.h"

namespace app::shell {

// The concrete application: fills in the start hooks of MainApp and routes the end of
// every state to the next one.
class Pelagrin : public com::kovra::MainApp {
public:
    // The game's own screens; a screen that is still to be written has no factory here.
    static GameStateTypes gameStateTypes();

    explicit Pelagrin(GameStateTypes states);
    Pelagrin(GameStateTypes states, com::kovra::core::CoreLoop& loop);

    const GameStateTypes& states() const { return states_; }

protected:
    void initZell() override;
    // Language, device profile and version from the device, then the title state.
    void init() override;
    // ("special", name) goes to checkSpecialStates; ("level", "ending") to the final
    // level and ("level", any other name) to that level; ("comic", name) to that comic.
    // Every other kind changes nothing.
    void onFinished(const std::string& type, const std::string& newState) override;
    // "menu", "enter" and "robot" lead to their screens; any other name changes nothing.
    void checkSpecialStates(const std::string& state);

private:
    // The data every screen reads: the permanent and menu sound sets, the menu and the
    // extras.
    static void loadCommonData();
    // Requests the state built by `type` under `name`, or reports that the screen is
    // missing and leaves the running state as it is.
    void startState(const com::kovra::core::GameStateFactory& type, const std::string& name);

    GameStateTypes states_;
};

}  // namespace app::shell
