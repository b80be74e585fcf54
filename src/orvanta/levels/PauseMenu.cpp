#include "orvanta/levels/PauseMenu.h"

#include "com/kovra/ui/Button.h"

namespace orvanta::levels {

PauseMenu::PauseMenu(const std::shared_ptr<Level>& level) : level_(level) {}
PauseMenu::~PauseMenu() = default;
void PauseMenu::onContinue(com::kovra::ui::Button&) {}
void PauseMenu::onMenu(com::kovra::ui::Button&) {}
void PauseMenu::setVisible(bool) {}
void PauseMenu::dispose() { disposed_ = true; }
bool PauseMenu::isOpen() const { return hasModal_; }
void PauseMenu::modalMode() {}
void PauseMenu::onSound(com::kovra::ui::Button&) {}
void PauseMenu::showMenu() {}
void PauseMenu::hideMenu() {}
void PauseMenu::hideButtonMenu() {}
void PauseMenu::hideEnterMenuButton() {}
void PauseMenu::onBack(com::kovra::ui::Button&) {}
std::shared_ptr<Level> PauseMenu::level() const { return level_.lock(); }
void PauseMenu::pauseLevel(bool) const {}

}  // namespace orvanta::levels
