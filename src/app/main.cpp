#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/FrameStats.h"
#include "app/demo/DemoTour.h"
#include "app/demo/TemporaryRoutes.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/gameCenter/IOSGameCenter2.h"
#include "com/kovra/gameCenter/IOSStorage.h"
#include "com/kovra/ui/ScaleButton.h"
#include "com/kovra/core/GameState.h"
#include "orvanta/levels/AppCommunicationHelper.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/SdlHost.h"
#include "platform/host/TouchScript.h"
#include "platform/io/AppFolders.h"
#include "platform/services/LocalCloudStore.h"
#include "platform/services/LocalGameService.h"

namespace {

std::string frameFileName(std::int64_t frame) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%05lld.png", static_cast<long long>(frame));
    return name;
}

// The game's states, with the temporary routes for the screens still to come.
app::shell::GameStateTypes gameStates() {
    return app::demo::TemporaryRoutes::apply(app::shell::Pelagrin::gameStateTypes());
}

// The back end the game's facade is built with: the local stand-ins, or none (the
// facade's do-nothing back end).
void chooseServices(const app::CommandLine& options) {
    using com::kovra::gameCenter::GameCenterController;
    if (options.services != "local") return;
    GameCenterController::setPlatformBackEnd([] {
        return std::make_unique<com::kovra::gameCenter::IOSGameCenter2>(
            platform::services::LocalGameService::create(), platform::services::LocalCloudStore::create(),
            com::kovra::gameCenter::IOSStorage::gameProgress());
    });
}

// The application on a stage; it starts as soon as it is on it.
std::shared_ptr<app::shell::Pelagrin> startApplication(platform::display::Stage& stage) {
    auto application = std::make_shared<app::shell::Pelagrin>(gameStates());
    stage.addChild(application);
    return application;
}

void stopApplication(const std::shared_ptr<app::shell::Pelagrin>& application) {
    if (const auto state = application->currentGameState()) state->dispose();
}

int runHeadless(const platform::host::HostSettings& settings, const app::CommandLine& options,
                const std::optional<platform::host::TouchScript>& touches) {
    platform::host::HeadlessHost host(settings);
    const auto application = startApplication(host.stage());

    auto tour = app::demo::DemoTour::harbour();
    const bool shots = !options.screenshotFolder.empty();
    if (shots) std::filesystem::create_directories(options.screenshotFolder);
    app::FrameStats stats(settings.frameRate);
    for (int frame = 1; frame <= options.frames; ++frame) {
        stats.begin();
        host.tick();
        if (touches) {
            touches->send(frame, host);
        } else {
            tour.step(*application, host);
        }
        stats.end();
        if (shots && (frame % options.every == 0 || frame == options.frames)) {
            const auto path = std::filesystem::path(options.screenshotFolder) / frameFileName(frame);
            if (!host.saveFrame(path)) platform::core::ErrorHook::report("could not write " + path.string());
        }
    }
    stopApplication(application);
    if (options.stats) std::printf("frame time budget fraction: %.3f\n", stats.budgetFraction());
    return 0;
}

int runWindow(platform::host::SdlHost& host, const app::CommandLine& options) {
    const auto application = startApplication(host.stage());
    host.run(options.framesGiven ? options.frames : 0);
    stopApplication(application);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    const auto options = app::CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "pelagrin: %s\n%s", error.c_str(), app::CommandLine::usage().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    std::optional<platform::host::TouchScript> touches;
    if (!options->touchesFile.empty()) {
        touches = platform::host::TouchScript::load(options->touchesFile, error);
        if (!touches) {
            std::fprintf(stderr, "pelagrin: --touches: %s\n%s", error.c_str(), app::CommandLine::usage().c_str());
            return 2;
        }
    }
    platform::core::ErrorHook::setSink([verbose = options->verbose](const std::string& message) {
        if (verbose) std::fprintf(stderr, "%s\n", message.c_str());
    });
    platform::io::AppFolders::setApplicationFolder(options->applicationFolder.empty() ? PELAGRIN_DEFAULT_APP
                                                                                    : options->applicationFolder);
    const std::filesystem::path storage =
        options->storageFolder.empty() ? app::CommandLine::defaultStorageFolder() : options->storageFolder;
    std::error_code storageError;
    std::filesystem::create_directories(storage, storageError);
    // Without its folder the game keeps no progress; it says so and plays on.
    if (storageError) {
        platform::core::ErrorHook::report("no storage folder " + storage.string() + ": " + storageError.message());
    }
    platform::io::AppFolders::setStorageFolder(storage);

    const app::shell::DeviceProfile* profile = app::shell::DeviceProfile::find(options->device);
    if (profile == nullptr) profile = &app::shell::DeviceProfile::defaultProfile();
    platform::core::DeviceInfo::Facts device;
    device.screenWidth = profile->width;
    device.screenHeight = profile->height;
    device.osDescription = profile->osDescription;
    device.preferredLanguages = {options->language};
    device.defaultLocale = options->locale;
    device.versionNumber = PELAGRIN_VERSION;
    platform::core::DeviceInfo::set(device);

    chooseServices(*options);

    platform::host::HostSettings settings;
    settings.width = profile->width;
    settings.height = profile->height;
    if (options->seedGiven) settings.seed = options->seed;
    settings.renderThreads = options->renderThreads;

    if (!options->headless) {
        std::string windowError;
        if (auto host = platform::host::SdlHost::open(settings, windowError)) return runWindow(*host, *options);
        platform::core::ErrorHook::report(windowError + "; running headless");
    }
    return runHeadless(settings, *options, touches);
}
