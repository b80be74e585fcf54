#include "com/kovra/core/ViewGameComponent.h"

#include <cstddef>
#include <utility>

namespace com::kovra::core {

void ViewGameComponent::internalUpdate() {
    // A position set during the pass below belongs to the next frame.
    hasToUpdateThisIteration_ = hasToUpdatePosition_;
    hasToUpdatePosition_ = false;
    GameComponent::internalUpdate();
    if (hasToUpdateThisIteration_) {
        positionUpdate();
        hasToUpdateThisIteration_ = false;
    }
}

void ViewGameComponent::updateNestedComponent(GameComponent& gameComponent) {
    if (hasToUpdateThisIteration_) updateViewProperties(gameComponent);
    GameComponent::updateNestedComponent(gameComponent);
}

void ViewGameComponent::addComponent(std::shared_ptr<GameComponent> object) {
    auto* view = dynamic_cast<ViewGameComponent*>(object.get());
    // Kept so that the child outlives its own addView() whatever the base did with it.
    const std::shared_ptr<GameComponent> child = object;
    GameComponent::addComponent(std::move(object));
    // A disposed parent takes no children, so it has nothing to hand them.
    if (view != nullptr && nestedComponents_) {
        updateViewProperties(*view);
        view->addView();
    }
}

void ViewGameComponent::updateViewProperties(GameComponent& gameComponent) {
    auto* view = dynamic_cast<ViewGameComponent*>(&gameComponent);
    if (view == nullptr) return;
    if (view->x() != x_) view->setX(x_);
    if (view->y() != y_) view->setY(y_);
}

void ViewGameComponent::initViewPosition(int x, int y) {
    x_ = x;
    y_ = y;
    if (!nestedComponents_) return;
    for (std::size_t i = 0; nestedComponents_ && i < nestedComponents_->size(); ++i) {
        const std::shared_ptr<GameComponent> component = (*nestedComponents_)[i];
        if (auto* view = dynamic_cast<ViewGameComponent*>(component.get())) view->initViewPosition(x, y);
    }
}

void ViewGameComponent::setX(double value) {
    x_ = value;
    hasToUpdatePosition_ = true;
}

void ViewGameComponent::setY(double value) {
    y_ = value;
    hasToUpdatePosition_ = true;
}

void ViewGameComponent::setVisible(bool value) { visible_ = value; }

}  // namespace com::kovra::core
