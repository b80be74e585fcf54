#pragma once

#include <functional>
#include <memory>
#include <string>

#include "com/kovra/core/GameComponent.h"
#include "platform/core/Signal.h"

namespace com::kovra::core {

class CoreLoop;

// One screen of the game, at the top of its component tree; exactly one runs at a time.
// A state ends itself by dispatching hasFinished(kind, target); the shell then flags it
// disposable and starts the next state from inside its disposal (hasDisposedState). A
// state whose library was lost dispatches hasLostLibrary, then leaves by its own way out
// (its Play's or its Back's hasFinished): the shell only keeps it from leading to another
// state whose library was lost.
//
// A state takes its place in the frame loop in its constructor, before the constructor
// of a subclass runs, so that whatever a screen registers while it is built is stepped
// after the state. A constructor cannot hand out a shared_ptr to itself, so the place
// is held by a small entry that steps the state; from its first step on the entry keeps
// the state alive, as the loop does for any object, until dispose() takes it out.
class GameState : public GameComponent {
public:
    // On the game's one loop.
    explicit GameState(std::string property);
    // On another loop (a test's own).
    GameState(std::string property, CoreLoop& loop);
    ~GameState() override;

    // Called once by the shell right after construction: load and build the screen.
    virtual void init() {}
    // Releases what was loaded for this state: the non-permanent libraries, then the
    // state-scope animations. States with assets of their own add theirs.
    virtual void clearStateAssets();
    // Stops hearing hasFinished and hasLostLibrary, leaves the loop, disposes the tree,
    // releases the state's assets and finally tells hasDisposedState, whose listener may
    // start the next state.
    void dispose() override;

    const std::string& id() const { return id_; }

    // (kind, target).
    std::unique_ptr<platform::core::Signal<const std::string&, const std::string&>> hasFinished;
    // The library the screen cannot do without was lost (and told); its way out follows.
    std::unique_ptr<platform::core::Signal<>> hasLostLibrary;
    // Dispatched once, as the last step of the disposal; null afterwards.
    std::unique_ptr<platform::core::Signal<>> hasDisposedState;

protected:
    // The loop the state steps on, for the work it spreads over frames.
    CoreLoop& loop() const { return *loop_; }

    std::string id_;

private:
    class LoopEntry;

    CoreLoop* loop_;
    std::weak_ptr<LoopEntry> loopEntry_;
    bool disposing_ = false;
};

// How a state type is named in a request: something that builds a state from its name.
using GameStateFactory = std::function<std::shared_ptr<GameState>(const std::string& name)>;

// A factory for the state class T, constructed from the name alone.
template <class T>
GameStateFactory stateFactory() {
    return [](const std::string& name) -> std::shared_ptr<GameState> { return std::make_shared<T>(name); };
}

}  // namespace com::kovra::core
