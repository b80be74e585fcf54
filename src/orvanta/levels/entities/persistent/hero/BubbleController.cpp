#include "orvanta/levels/entities/persistent/hero/BubbleController.h"

#include "orvanta/data/entity/BubbleData.h"
#include "platform/display/Sprite.h"

namespace orvanta::levels::entities::persistent::hero {

BubbleController::BubbleController(Hero& hero)
    : view_(std::make_shared<platform::display::Sprite>()),
      bubble_(std::make_shared<platform::display::Sprite>()),
      iconAction_(std::make_shared<platform::display::Sprite>()),
      hero_(hero) {
    view_->setVisible(false);
}

BubbleController::~BubbleController() = default;

void BubbleController::setBubbleForEntity(int /*entityId*/) {}

bool BubbleController::getTouched() { return false; }

void BubbleController::update(int /*heroPosition*/) {}

void BubbleController::hide() { view_->setVisible(false); }

bool BubbleController::isShown() const { return view_->visible(); }

std::shared_ptr<platform::display::Sprite> BubbleController::getBitmapPart(const std::string& /*name*/) const {
    return std::make_shared<platform::display::Sprite>();
}

std::optional<std::string> BubbleController::getAsset(const std::string& /*id*/) const { return std::nullopt; }

}  // namespace orvanta::levels::entities::persistent::hero
