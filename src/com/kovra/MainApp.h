#pragma once

#include <memory>
#include <string>

#include "com/kovra/core/GameState.h"
#include "platform/core/Connections.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/display/Sprite.h"

namespace platform::core {
class Event;
}

namespace com::kovra {

namespace core {
class CoreLoop;
}
namespace view {
class ScreenHold;
}

// The application: one sprite at the root of the display list. It fixes the order of
// the start around two hooks of the concrete application (initZell, then init once the
// concrete start calls initMain), catches every uncaught error, and switches between
// game states: the running state is disposed before the next one is constructed.
class MainApp : public platform::display::Sprite {
public:
    // The loop is the one the states and the stage's frames drive; the game has one.
    explicit MainApp(bool isKeyboard = true);
    MainApp(bool isKeyboard, core::CoreLoop& loop);
    ~MainApp() override;

    // Requests the state built by `gameState` under the name `statePropery`. With no
    // state running it is started inside this call; otherwise the running state is
    // flagged disposable and the new one starts inside that state's disposal. Of two
    // requests before the disposal, the later one wins.
    void addState(core::GameStateFactory gameState, const std::string& statePropery = {});

    // What the platform's uncaught-error funnel hands over while the application runs:
    // reported with its details, and the game goes on.
    void uncaughtError(const platform::core::UncaughtError& event);

    const std::shared_ptr<core::GameState>& currentGameState() const { return currentGameState_; }
    core::CoreLoop& loop() const { return loop_; }

protected:
    // Called by the concrete application when its start hook is done.
    virtual void initMain();
    // Hooks of the concrete application; the base only reports that they were not given.
    virtual void initZell();
    virtual void init();
    // Connected once to every state's hasFinished: maps (kind, target) to the next state.
    virtual void onFinished(const std::string& type, const std::string& newState);
    // Connected once to every state's hasLostLibrary: the running state's library was
    // lost, and its way out (onFinished) follows.
    virtual void onLibraryLost();

    virtual void newState();
    virtual void onDisposed();

private:
    void onAddedToStage(platform::core::Event& event);

    bool isKeyboard_;
    core::CoreLoop& loop_;
    std::shared_ptr<core::GameState> currentGameState_;
    core::GameStateFactory nextState_;
    std::string stateProperty_;
    bool handlesUncaughtErrors_ = false;
    platform::core::UncaughtErrors::Handler previousHandler_;
    platform::core::Connections connections_;
    // Over a switch of states: the old screen's last picture until the new one shows.
    std::unique_ptr<view::ScreenHold> screenHold_;
};

}  // namespace com::kovra
