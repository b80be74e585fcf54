#include "com/kovra/core/GameComponent.h"

#include <cstddef>
#include <utility>

namespace com::kovra::core {

GameComponent::GameComponent()
    : hasDisposed(std::make_unique<platform::core::OnceSignal<>>()), nestedComponents_(std::in_place) {}

void GameComponent::coreUpdate() {
    if (hasComponentsToRemove_) removeComponents();
    internalUpdate();
    update();
    if (isDisposable) dispose();
}

void GameComponent::internalUpdate() {
    if (!isUpdatable_ || !nestedComponents_) return;
    const std::size_t count = nestedComponents_->size();
    // The list is re-checked on every step: a nested component may dispose this one.
    for (std::size_t i = 0; i < count && nestedComponents_ && i < nestedComponents_->size(); ++i) {
        const std::shared_ptr<GameComponent> component = (*nestedComponents_)[i];
        updateNestedComponent(*component);
    }
}

void GameComponent::updateNestedComponent(GameComponent& gameComponent) { gameComponent.coreUpdate(); }

void GameComponent::addComponent(std::shared_ptr<GameComponent> object) {
    if (object == nullptr || !nestedComponents_) return;
    nestedComponents_->push_back(std::move(object));
    isUpdatable_ = true;
}

void GameComponent::removeComponent(const std::shared_ptr<GameComponent>& object) {
    componentsToRemove_.push_back(object);
    hasComponentsToRemove_ = true;
}

void GameComponent::removeComponents() {
    const std::size_t count = componentsToRemove_.size();
    for (std::size_t i = 0; i < count && i < componentsToRemove_.size(); ++i) {
        const std::shared_ptr<GameComponent> queued = componentsToRemove_[i].lock();
        if (queued == nullptr) continue;
        const int index = findComponentIndex(queued.get());
        if (index == -1) continue;
        queued->dispose();
        // The disposal's listeners may have disposed this component or changed its list.
        if (!nestedComponents_) break;
        const int at = findComponentIndex(queued.get());
        if (at != -1) nestedComponents_->erase(nestedComponents_->begin() + at);
    }
    // Requests made while the queue was applied go with it.
    componentsToRemove_.clear();
    hasComponentsToRemove_ = false;
}

int GameComponent::findComponentIndex(const GameComponent* object) const {
    if (!nestedComponents_) return -1;
    const auto& list = *nestedComponents_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == object) return static_cast<int>(i);
    }
    return -1;
}

void GameComponent::dispose() {
    // An owner that drops its last reference from a hasDisposed listener must not free
    // this component before dispose() returns.
    const std::shared_ptr<GameComponent> keepAlive = weak_from_this().lock();

    const std::size_t count = nestedComponents_ ? nestedComponents_->size() : 0;
    isUpdatable_ = false;
    isDisposable = false;
    for (std::size_t i = 0; i < count && nestedComponents_ && i < nestedComponents_->size(); ++i) {
        const std::shared_ptr<GameComponent> component = (*nestedComponents_)[i];
        if (component != nullptr) component->dispose();
    }
    nestedComponents_.reset();
    // Nothing left queued can be nested any more.
    componentsToRemove_.clear();
    hasComponentsToRemove_ = false;

    if (hasDisposed != nullptr && !dispatchingDisposed_) {
        dispatchingDisposed_ = true;
        hasDisposed->dispatch();
        hasDisposed->removeAll();
        hasDisposed.reset();
        dispatchingDisposed_ = false;
    }
}

}  // namespace com::kovra::core
