#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "com/kovra/core/IUpdatable.h"
#include "platform/core/Signal.h"

namespace com::kovra::core {

// An updatable node that owns an ordered list of nested components and steps them
// depth-first, before its own update() hook.
//
// Removing a nested component is deferred to the start of this component's next update,
// so a sibling can ask for a removal in the middle of a pass without disturbing it. A
// component can also flag itself (isDisposable) to dispose at the end of its next
// update; it stays in its owner's list until the owner removes it or is disposed.
//
// Components are held by shared_ptr. Every pass keeps its own reference to the entry it
// is stepping, so a component that disposes itself or its owner in the middle of an
// update is not freed under its own feet.
class GameComponent : public IUpdatable, public std::enable_shared_from_this<GameComponent> {
public:
    GameComponent();
    ~GameComponent() override = default;
    GameComponent(const GameComponent&) = delete;
    GameComponent& operator=(const GameComponent&) = delete;

    // Applies queued removals, steps the nested components, runs update(), and disposes
    // this component when it is flagged disposable.
    void coreUpdate() override;
    // Appends; the component is stepped from the next nested pass on. Null is ignored.
    virtual void addComponent(std::shared_ptr<GameComponent> object);
    // Queues the component; it is disposed and taken out at the start of the next update.
    // A component that is not nested by then is left alone.
    virtual void removeComponent(const std::shared_ptr<GameComponent>& object);
    // Disposes the nested components, drops the list and then tells hasDisposed. Does not
    // take this component out of its owner. Calling it again does nothing.
    virtual void dispose();

    // When true, the component disposes itself at the end of its next coreUpdate().
    bool isDisposable = false;
    // Dispatched once, at the end of dispose(), then dropped (null from then on).
    std::unique_ptr<platform::core::OnceSignal<>> hasDisposed;

protected:
    virtual void internalUpdate();
    virtual void updateNestedComponent(GameComponent& gameComponent);
    // The per-frame work of a subclass; runs after the nested components were stepped.
    virtual void update() {}
    // Index of the first nested entry that is this very object, or -1.
    int findComponentIndex(const GameComponent* object) const;

    // Absent once disposed.
    std::optional<std::vector<std::shared_ptr<GameComponent>>> nestedComponents_;

private:
    void removeComponents();

    bool isUpdatable_ = false;
    bool hasComponentsToRemove_ = false;
    // Weak: a queued component that nobody owns any more cannot be nested here, and a
    // queue must not keep anything alive (a component queued on itself would never go).
    std::vector<std::weak_ptr<GameComponent>> componentsToRemove_;
    // Guards the hasDisposed dispatch against a listener that disposes this again.
    bool dispatchingDisposed_ = false;
};

}  // namespace com::kovra::core
