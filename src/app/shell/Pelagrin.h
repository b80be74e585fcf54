#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/shell/GameStateTypes.h"
#include "app/shell/LostScreens.h"
#include "app/shell/Screen.h"
#include "com/kovra/MainApp.h"
#include "orvanta/enterState/TitleParts.h"
#include "orvanta/menu/SaveFiles.h"
#include "platform/core/Connections.h"

namespace com::kovra::bitmap {
class RasterisingOverFrames;
}
namespace platform::display {
class MovieClip;
}
namespace platform::media {
class BrightnessTween;
}
namespace platform::library {
class Loader;
}
namespace platform::core {
class Event;
}

namespace app::shell {

class IntroVideo;

// The concrete application: fills in the start hooks of MainApp and routes the end of
// every state to the next one. A screen whose library was lost leaves by its own way out;
// the shell keeps it from leading to another lost screen, and ends the run when no screen
// is left.
class Pelagrin : public com::kovra::MainApp {
public:
    // The game's own screens, every one with its factory.
    static GameStateTypes gameStateTypes();
    // The title's credits and its restart and cloud dialogs.
    static orvanta::enterState::TitleParts titleParts();

    // The application is made by the program's start (app::ProgramSetup), which hands it
    // the screens, the places of the storage folder it set aside, and the frame loop.
    Pelagrin(GameStateTypes states, orvanta::menu::SaveFiles::SetAside setAsideAtStart,
             com::kovra::core::CoreLoop& loop);
    ~Pelagrin() override;

    const GameStateTypes& states() const { return states_; }

    // The design size of the studio splash movie.
    static constexpr unsigned SPLASH_BRELLING_WIDTH = 2272;
    static constexpr unsigned SPLASH_BRELLING_HEIGHT = 1280;
    static constexpr double SPLASH_FADE_IN_SECONDS = 0.35;
    static constexpr double SPLASH_HOLD_SECONDS = 1.85;
    static constexpr double SPLASH_FADE_OUT_SECONDS = 0.25;

    // Where the start is: the video, the splash movie, or the framework (from initMain).
    enum class StartStep { NotStarted, Video, SplashLoading, SplashShown, SplashOut, Framework, Commons, Running };
    StartStep startStep() const { return startStep_; }
    // The player has made the first play, as the saved progress answered when the start
    // began (GameStatus::isFirstTimeMarked): taps skip the video and the splash.
    bool hasDoneFirstTime() const { return returningPlayer_; }
    // The splash movie while it is shown.
    const std::shared_ptr<platform::display::MovieClip>& splashMovie() const { return splashMovie_; }
    // The splash movie's horizontal place and scale for a full screen.
    static double splashScale(int fullHeight);
    static double splashX(int fullWidth, int fullHeight);
    // A screen's library was lost where no other screen is left to lead the player to:
    // the run is over, and the lines told of the damage were handed to a MessageBox.
    bool hasNoScreenLeft() const { return noScreenLeft_; }

protected:
    // The intro video, then the studio splash, then initMain.
    void initZell() override;
    // Language, device profile, the common data and libraries, then the title state.
    void init() override;
    // Starts the screen the outcome leads to, from one table of routes: ("special", name)
    // to the menu, the title or the extras ("menu", "enter", "robot"), ("level", "ending")
    // to the final level, ("level", any other name) to that level, ("comic", name) to that
    // comic. Every other outcome changes nothing.
    void onFinished(const std::string& type, const std::string& newState) override;
    // The running screen's library was lost: noted (LostScreens). The screen then leaves
    // by its own way out, through onFinished.
    void onLibraryLost() override;
    void newState() override;

private:
    void splashesTapHandler(platform::core::Event& evt);
    void splashVideoEnded();
    void loadSplashMovie();
    void splashLoadedHandler();
    void splashOut();
    void splashOutComplete();
    void listenForTaps(bool value);
    // The libraries and sounds of the splash, the headphones and the title.
    void decodeFirstScreensAhead();
    // The data every screen reads (the permanent and menu sound sets, the menu and the
    // extras), then the permanent resources library.
    void loadCommons();
    void loadParts();
    // The common parts and animations, then onCommonsRasterised.
    void onCommonsLoaded();
    // The pools, the hero, the title's music and the title.
    void onCommonsRasterised();
    // The run is over: the lines told of the damage go to a MessageBox.
    void endWithNoScreenLeft();
    // Requests the state built by `type` under `name`, or reports that the set of screens
    // given has none (a test's may leave one out) and leaves the running state as it is.
    // From a screen whose library was lost, a screen whose library was lost too is not
    // started: no screen is left.
    void startState(Screen screen, const com::kovra::core::GameStateFactory& type, const std::string& name);

    GameStateTypes states_;
    // For the saved progress, read once the data is in (GameStatus::startRun).
    orvanta::menu::SaveFiles::SetAside setAsideAtStart_;
    std::unique_ptr<IntroVideo> splashVideo_;
    // The common images, made before the title starts.
    std::shared_ptr<com::kovra::bitmap::RasterisingOverFrames> commonsRasterising_;
    std::shared_ptr<platform::library::Loader> splashLoader_;
    std::shared_ptr<platform::display::MovieClip> splashMovie_;
    std::shared_ptr<platform::media::BrightnessTween> splashTween_;
    std::uint64_t splashOutTimer_ = 0;
    bool returningPlayer_ = false;
    bool listensForTaps_ = false;
    StartStep startStep_ = StartStep::NotStarted;
    // The screen asked for last, and the one running: a request is met once the running
    // state is disposed.
    Screen requestedScreen_ = Screen::Title;
    Screen runningScreen_ = Screen::Title;
    LostScreens lostScreens_;
    bool noScreenLeft_ = false;
    platform::core::Connections connections_;
};

}  // namespace app::shell
