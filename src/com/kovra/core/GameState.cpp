#include "com/kovra/core/GameState.h"

#include <utility>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"

namespace com::kovra::core {

GameState::GameState(std::string property)
    : hasFinished(std::make_unique<platform::core::Signal<const std::string&, const std::string&>>()),
      hasDisposedState(std::make_unique<platform::core::Signal<>>()),
      id_(std::move(property)) {}

void GameState::registerWith(CoreLoop& loop) {
    const std::shared_ptr<GameComponent> self = weak_from_this().lock();
    if (loop_ != nullptr || self == nullptr) {
        errors::throwError("a game state is registered with the frame loop once, and only when it is shared");
        return;
    }
    loop_ = &loop;
    loop.addObject(self);
}

void GameState::clearStateAssets() {
    loader::AssetsLibrary::getInstance().disposeNonPermanent();
    bitmap::BitmapLibrary::getInstance().clearAllStateAnimations();
}

void GameState::dispose() {
    // Once is enough: a listener of the disposal that asks for it again gets nothing.
    if (disposing_ || hasDisposedState == nullptr) return;
    disposing_ = true;
    // The loop and the shell may drop their references below; this call must outlive them.
    const std::shared_ptr<GameComponent> keepAlive = weak_from_this().lock();

    hasFinished->removeAll();
    if (loop_ != nullptr) loop_->removeObject(this);
    GameComponent::dispose();
    clearStateAssets();

    // Dropped before the listeners run, so that a state started from them sees this one
    // as gone for good.
    const std::unique_ptr<platform::core::Signal<>> disposed = std::move(hasDisposedState);
    disposed->dispatch();
    disposed->removeAll();
}

}  // namespace com::kovra::core
