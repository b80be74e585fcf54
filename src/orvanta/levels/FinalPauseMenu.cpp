#include "orvanta/levels/FinalPauseMenu.h"

namespace orvanta::levels {

FinalPauseMenu::FinalPauseMenu(const std::shared_ptr<Level>& level) : PauseMenu(level) {}
void FinalPauseMenu::onContinue(com::kovra::ui::Button&) {}
void FinalPauseMenu::onMenu(com::kovra::ui::Button&) {}

}  // namespace orvanta::levels
