#include "com/kovra/core/GameState.h"

#include <utility>

#include "com/kovra/bitmap/BitmapLibrary.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetsLibrary.h"

namespace com::kovra::core {

// The state's place in the loop. It reaches the state by a plain pointer that the
// state's destructor clears; once the state is owned by a shared_ptr (at the latest at
// the first frame), the entry holds it like any registered object.
class GameState::LoopEntry : public IUpdatable {
public:
    explicit LoopEntry(GameState& state) : state_(&state) {}

    void coreUpdate() override {
        if (state_ == nullptr) return;
        if (held_ == nullptr) {
            held_ = std::static_pointer_cast<GameState>(state_->weak_from_this().lock());
            // A state that nobody shares cannot be kept safely across its own update.
            if (held_ == nullptr) return;
        }
        const std::shared_ptr<GameState> keepAlive = held_;
        keepAlive->coreUpdate();
    }

    void forget() {
        state_ = nullptr;
        held_.reset();
    }

private:
    GameState* state_;
    std::shared_ptr<GameState> held_;
};

GameState::GameState(std::string property) : GameState(std::move(property), CoreLoop::getInstance()) {}

GameState::GameState(std::string property, CoreLoop& loop)
    : hasFinished(std::make_unique<platform::core::Signal<const std::string&, const std::string&>>()),
      hasLostLibrary(std::make_unique<platform::core::Signal<>>()),
      hasDisposedState(std::make_unique<platform::core::Signal<>>()),
      id_(std::move(property)),
      loop_(&loop) {
    auto entry = std::make_shared<LoopEntry>(*this);
    loopEntry_ = entry;
    loop.addObject(std::move(entry));
}

GameState::~GameState() {
    // Only a state that was never shared, or never stepped, can end here while its entry
    // is still in the loop; the entry then steps nothing.
    if (const auto entry = loopEntry_.lock()) entry->forget();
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
    hasLostLibrary->removeAll();
    if (const auto entry = loopEntry_.lock()) {
        loop_->removeObject(entry.get());
        // The entry may be the last owner of this state: keepAlive carries it to the end.
        entry->forget();
    }
    GameComponent::dispose();
    clearStateAssets();

    // Dropped before the listeners run, so that a state started from them sees this one
    // as gone for good.
    const std::unique_ptr<platform::core::Signal<>> disposed = std::move(hasDisposedState);
    disposed->dispatch();
    disposed->removeAll();
}

}  // namespace com::kovra::core
