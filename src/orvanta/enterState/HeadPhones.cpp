/*
 * Runs the splash as two loads in a row, its own library and then the title's, while update waits
 * for both the second load and the minimum time. Failed loads take the same path as successful
 * ones, with titleLibraryLost_ recording the loss of the title's library. When both conditions
 * hold, the picture is taken down, the splash's library is disposed and hasCompleted is dispatched
 * a single time.
 */
#include "orvanta/enterState/HeadPhones.h"

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/view/ViewController.h"
#include "orvanta/data/MainData.h"
#include "orvanta/data/NeededLibrary.h"
#include "orvanta/data/PieceSource.h"
#include "orvanta/enterState/EnterState.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/core/Clock.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/MovieClip.h"

namespace orvanta::enterState {

using com::kovra::loader::AssetsLibrary;
using com::kovra::view::ViewController;

namespace {
constexpr const char* BACKGROUND_NAME = "Headphones_Background";
constexpr const char* TEXT_PREFIX = "HeadText_";
constexpr const char* CONTAINER_NAME = "HeadContainer";

// Gives null when the child is missing or is not a container, since the cast passes a null
// through.
std::shared_ptr<platform::display::DisplayObjectContainer> container(const platform::display::MovieClip& background) {
    return std::dynamic_pointer_cast<platform::display::DisplayObjectContainer>(
        background.getChildByName(CONTAINER_NAME));
}
}  // namespace

// The minimum time counts from construction, so loading the splash's own library uses up part of
// it.
HeadPhones::HeadPhones()
    : hasCompleted(std::make_unique<platform::core::Signal<>>()), headphonesTime_(platform::core::Clock::getTimer()) {}

HeadPhones::~HeadPhones() = default;

void HeadPhones::start() {
    // A library that cannot be loaded is told and counts as in: the splash ends without
    // its picture, and the game plays on from the title.
    data::NeededLibrary::loadOrGoOnWithout(LIBRARY_ID, data::MainData::assetsPath() + LIBRARY_FILE,
                                           {.whole = "the game",
                                            .weight = data::DamageNotice::Weight::PlaysWithout,
                                            .part = "its headphones splash",
                                            .role = "its library"},
                                           connections_.guard([this] { onHeadphonesLoaded(); }));
}

// Runs whether or not the splash's library came in. Each piece is optional: without the text or
// its holder the picture is shown alone, and without the picture the title's load still starts.
void HeadPhones::onHeadphonesLoaded() {
    auto& assets = AssetsLibrary::getInstance();
    // Without its library (told when it failed) the splash shows nothing.
    const data::PieceSource library("the game", "its library", data::MainData::assetsPath() + LIBRARY_FILE);
    background_ = assets.getAsset(BACKGROUND_NAME, library.playsWithout("its headphones splash"));
    if (background_ != nullptr) {
        // The splash takes no touches, neither itself nor through its children.
        background_->setMouseEnabled(false);
        background_->setMouseChildren(false);
        const auto text = assets.getAsset(TEXT_PREFIX + levels::AppCommunicationHelper::language,
                                          library.playsWithout("its headphones splash's text"));
        if (const auto holder = container(*background_); holder != nullptr && text != nullptr) holder->addChild(text);
        ViewController::getInstance()->addView(background_, ViewController::BACKGROUND_LAYER);
    }
    // Started outside the check for the picture, because update waits for this load in every case.
    data::NeededLibrary::load(EnterState::LIBRARY_ID, data::MainData::assetsPath() + EnterState::LIBRARY_FILE,
                              EnterState::LIBRARY_LOSS, connections_.guard([this] { onDelayAssetsLoaded(); }),
                              connections_.guard([this] {
                                  // Set before the load counts as done, so a hasCompleted listener
                                  // can already read it.
                                  titleLibraryLost_ = true;
                                  onDelayAssetsLoaded();
                              }));
}

void HeadPhones::onDelayAssetsLoaded() { hasLoadedAssets_ = true; }

void HeadPhones::update() {
    // With the title's library in after 800 ms, the splash ends at the first update past 2000 ms;
    // with it in after 3500 ms, at the next update after that. Exactly 2000 ms is not yet enough.
    if (isHeadphonesOn_ && hasLoadedAssets_ && platform::core::Clock::getTimer() - headphonesTime_ > TIME_TO_CHANGE) {
        // Cleared before the ending runs, so a further update cannot end the splash twice.
        isHeadphonesOn_ = false;
        onHeadphonesCompleted();
    }
}

void HeadPhones::onHeadphonesCompleted() {
    // The text is detached and the picture released before the library they came from is disposed.
    if (background_ != nullptr) {
        if (const auto holder = container(*background_)) holder->removeChildren();
        ViewController::getInstance()->removeView(background_.get(), ViewController::BACKGROUND_LAYER);
        background_.reset();
    }
    AssetsLibrary::getInstance().disposeLibraryById(LIBRARY_ID);
    if (hasCompleted == nullptr) return;
    // The listener builds the title inside this dispatch and may dispose this splash.
    const auto signal = std::move(hasCompleted);
    // The local variable owns the signal from here on, so it outlives the dispatch even if a
    // listener lets go of this splash. The member is null from now on.
    signal->dispatch();
    signal->removeAll();
}

}  // namespace orvanta::enterState
