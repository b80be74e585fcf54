#include "orvanta/levels/CompleteLevelPanel.h"

#include "com/kovra/ui/Button.h"
#include "platform/display/Bitmap.h"
#include "platform/display/MovieClip.h"

namespace orvanta::levels {

CompleteLevelPanel::CompleteLevelPanel() = default;
CompleteLevelPanel::~CompleteLevelPanel() = default;
void CompleteLevelPanel::show() {}
void CompleteLevelPanel::onRobotPrizes(com::kovra::ui::Button&) {}
void CompleteLevelPanel::onContinue(com::kovra::ui::Button&) {}
void CompleteLevelPanel::setModalMode(bool) {}
void CompleteLevelPanel::dispose() { disposed_ = true; }
void CompleteLevelPanel::choose(int, const char*) {}

}  // namespace orvanta::levels
