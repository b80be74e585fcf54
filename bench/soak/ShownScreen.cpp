/*
 * Names the screen on show by testing the running state's type with dynamic casts. A title state
 * goes on to onTitle, which looks at its dialogs and credits before settling for the plain title;
 * the other states are named by type alone.
 */
#include "soak/ShownScreen.h"

#include "com/kovra/core/GameState.h"
#include "orvanta/comic/ComicState.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/enterState/GameCenterPopup.h"
#include "orvanta/enterState/RestartPopup.h"
#include "orvanta/enterState/TitleNCredits.h"
#include "orvanta/levels/FinalLevel.h"
#include "orvanta/menu/MenuState.h"
#include "orvanta/prizes/RobotState.h"

namespace soak {

namespace {

std::string onTitle(const orvanta::enterState::EnterState& title) {
    using namespace orvanta::enterState;
    // The order decides when several are up at once: the restart dialog wins over the cloud
    // dialog, and both win over the credits. A null pointer or an object of another type fails the
    // cast and falls through to the next test.
    if (const auto restart = std::dynamic_pointer_cast<RestartPopup>(title.restartPopup());
        restart && restart->visible()) {
        return "restart dialog";
    }
    if (const auto cloud = std::dynamic_pointer_cast<GameCenterPopup>(title.cloudPopup()); cloud && cloud->visible()) {
        return "cloud dialog";
    }
    if (const auto credits = std::dynamic_pointer_cast<TitleNCredits>(title.credits());
        credits && credits->isModeCredits()) {
        return "credits";
    }
    return "title";
}

}  // namespace

// The names must match those returned by of() letter for letter, or a comparison of the two would
// miss a screen. The list is built on the first call and lives until the program ends, so the
// reference stays good.
const std::vector<std::string>& ShownScreen::all() {
    static const std::vector<std::string> screens{"title", "credits", "restart dialog", "cloud dialog", "menu",
                                                  "comic", "level",   "final level",    "extras"};
    return screens;
}

std::string ShownScreen::of(const std::shared_ptr<com::kovra::core::GameState>& state) {
    const com::kovra::core::GameState* running = state.get();
    if (running == nullptr) return "";
    if (const auto* title = dynamic_cast<const orvanta::enterState::EnterState*>(running)) return onTitle(*title);
    if (dynamic_cast<const orvanta::menu::MenuState*>(running) != nullptr) return "menu";
    if (dynamic_cast<const orvanta::comic::ComicState*>(running) != nullptr) return "comic";
    // Tested before Level, so that a state which is both gets the narrower name.
    if (dynamic_cast<const orvanta::levels::FinalLevel*>(running) != nullptr) return "final level";
    if (dynamic_cast<const orvanta::levels::Level*>(running) != nullptr) return "level";
    if (dynamic_cast<const orvanta::prizes::RobotState*>(running) != nullptr) return "extras";
    // Not among the names in all(): a state of none of the types above ends here.
    return "another screen";
}

}  // namespace soak
