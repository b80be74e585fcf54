/*
 * Carries the application from its arrival on the stage through its changes of game state. Being
 * added to the stage calls initZell; initMain then connects input, view and loop and ends in init.
 * addState stores a request in nextState_ and stateProperty_, and newState builds the state from
 * them, at once if none is running, otherwise from onDisposed.
 */
#include "com/kovra/MainApp.h"

#include <utility>

#include "com/kovra/core/AppContext.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/input/KeyboardInput.h"
#include "com/kovra/input/MouseInput.h"
#include "com/kovra/view/ScreenHold.h"
#include "com/kovra/view/ViewController.h"
#include "platform/core/Event.h"
#include "platform/display/Stage.h"

namespace com::kovra {

using errors::throwError;

MainApp::MainApp(bool isKeyboard) : MainApp(isKeyboard, core::CoreLoop::getInstance()) {}

MainApp::MainApp(bool isKeyboard, core::CoreLoop& loop) : isKeyboard_(isKeyboard), loop_(loop) {
    addEventListener(platform::core::Event::ADDED_TO_STAGE, this, &MainApp::onAddedToStage);
}

MainApp::~MainApp() {
    // The installed handler captures this, so it must not stay in place after the object is gone.
    if (handlesUncaughtErrors_) platform::core::UncaughtErrors::setHandler(std::move(previousHandler_));
}

void MainApp::onAddedToStage(platform::core::Event& /*event*/) {
    // Taken off first, so that being added to a stage again does not run the start a second time.
    removeEventListener(platform::core::Event::ADDED_TO_STAGE, this, &MainApp::onAddedToStage);
    initZell();
}

void MainApp::initMain() {
    // Nothing of the game is copied to a device backup on the desktop, so the shared
    // objects need no exclusion.
    platform::display::Stage* const theStage = stage();
    if (theStage != nullptr) input::MouseInput::getInstance().setStage(*theStage);
    addChild(view::ViewController::getInstance());
    screenHold_ = std::make_unique<view::ScreenHold>(view::ViewController::getInstance());
    if (theStage != nullptr) loop_.startUpdate(*theStage);
    if (isKeyboard_ && theStage != nullptr) input::KeyboardInput::getInstance().setStage(*theStage);
    // The flag keeps a repeated call from saving this object's own handler as the previous one.
    if (!handlesUncaughtErrors_) {
        handlesUncaughtErrors_ = true;
        previousHandler_ = platform::core::UncaughtErrors::setHandler(
            [this](const platform::core::UncaughtError& error) { uncaughtError(error); });
    }
    // Comes last because a state requested from init is built inside that call, and by then the
    // view is in place.
    init();
}

void MainApp::uncaughtError(const platform::core::UncaughtError& event) {
    // "Error: " + name + " " + stack trace (or "null"), "Error event caught: " + text,
    // or "Unknown Error: " + the value as text.
    throwError(platform::core::UncaughtErrors::describe(event));
}

void MainApp::initZell() { throwError("this function must be overrided by main application"); }
void MainApp::init() { throwError("this function must be overrided by main application"); }

void MainApp::addState(core::GameStateFactory gameState, const std::string& statePropery) {
    nextState_ = std::move(gameState);
    stateProperty_ = statePropery;
    core::AppContext::currentState = statePropery;
    if (currentGameState_ == nullptr) {
        newState();
        return;
    }
    if (screenHold_ != nullptr) screenHold_->hold();
    // Keyed by (this, method): a second request before the disposal connects nothing new.
    if (currentGameState_->hasDisposedState != nullptr) {
        connections_ += currentGameState_->hasDisposedState->addOnce(this, &MainApp::onDisposed);
    }
    // Set after the listener is connected, so that a disposal prompted by the flag is heard.
    currentGameState_->isDisposable = true;
}

void MainApp::newState() {
    // An empty factory, such as StateRoutes::find gives for an unknown pair, starts nothing.
    if (!nextState_) return;
    std::shared_ptr<core::GameState> state = nextState_(stateProperty_);
    if (state == nullptr) {
        throwError("no game state was built for " + stateProperty_);
        return;
    }
    // The state took its place in the loop in its own constructor.
    currentGameState_ = state;
    // Both signals are connected before init, so a state that finishes or loses its library during
    // init is still heard.
    connections_ += state->hasFinished->addOnce(this, &MainApp::onFinished);
    connections_ += state->hasLostLibrary->addOnce(this, &MainApp::onLibraryLost);
    // The local pointer keeps the state alive until init returns, even if currentGameState_ is
    // changed meanwhile.
    state->init();
}

void MainApp::onDisposed() {
    // Dropped before newState calls the factory, so this object never holds the old state while
    // the next is built.
    currentGameState_.reset();
    if (screenHold_ != nullptr) screenHold_->arm();
    newState();
}

void MainApp::onFinished(const std::string& /*type*/, const std::string& /*newState*/) {
    throwError("at the moment this function should be overrided");
}

void MainApp::onLibraryLost() { throwError("at the moment this function should be overrided"); }

}  // namespace com::kovra
