#pragma once

#include <cstdint>
#include <memory>

#include "com/kovra/core/GameComponent.h"
#include "platform/core/Connections.h"
#include "platform/core/Signal.h"

namespace platform::display {
class MovieClip;
}

namespace orvanta::enterState {

// The headphones recommendation shown on a first run while the title's library loads:
// at least 2000 ms of picture and text, then hasCompleted once both are done. A library
// that fails to load counts as done, so the title is never held behind the splash; the
// title then asks whether its own was lost.
class HeadPhones : public com::kovra::core::GameComponent {
public:
    static constexpr const char* LIBRARY_ID = "headphones";
    static constexpr const char* LIBRARY_FILE = "/enterState/headphones.swf";
    static constexpr std::int32_t TIME_TO_CHANGE = 2000;

    HeadPhones();
    ~HeadPhones() override;

    // Starts the loads; call once, after construction (the callbacks need this shared).
    void start();

    bool isShowing() const { return isHeadphonesOn_; }
    bool hasLoadedAssets() const { return hasLoadedAssets_; }
    // The title's library, loaded behind the splash, was lost (and told).
    bool titleLibraryLost() const { return titleLibraryLost_; }
    const std::shared_ptr<platform::display::MovieClip>& background() const { return background_; }

    // Once, when the splash has ended; null afterwards.
    std::unique_ptr<platform::core::Signal<>> hasCompleted;

protected:
    void update() override;

private:
    void onHeadphonesLoaded();
    void onDelayAssetsLoaded();
    void onHeadphonesCompleted();

    bool hasLoadedAssets_ = false;
    bool titleLibraryLost_ = false;
    bool isHeadphonesOn_ = true;
    std::int32_t headphonesTime_ = 0;
    std::shared_ptr<platform::display::MovieClip> background_;
    platform::core::Connections connections_;
};

}  // namespace orvanta::enterState
