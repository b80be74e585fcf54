#include "app/ProgramSetup.h"

#include <malloc.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/RunningProgram.h"
#include "app/shell/DeviceProfile.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/core/CoreLoop.h"
#include "com/kovra/core/GameState.h"
#include "com/kovra/gameCenter/GameCenterController.h"
#include "com/kovra/gameCenter/IOSGameCenter2.h"
#include "orvanta/menu/CloudProgress.h"
#include "orvanta/menu/GameStatus.h"
#include "orvanta/menu/GameStatusDB.h"
#include "orvanta/menu/ProgressNotice.h"
#include "orvanta/menu/SaveFiles.h"
#include "platform/core/DeviceInfo.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Singletons.h"
#include "platform/display/Stage.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/MessageBox.h"
#include "platform/host/SdlHost.h"
#include "platform/io/AppFolders.h"
#include "platform/io/DiskSync.h"
#include "platform/io/FileStore.h"
#include "platform/io/FolderCheck.h"
#include "platform/io/FolderOverlap.h"
#include "platform/io/FolderTreeLock.h"
#include "platform/services/LocalCloudStore.h"
#include "platform/services/LocalGameService.h"

namespace app {

namespace {

constexpr const char* GAME_MARKER = "mainMenu/menuData";

// The back end the game's facade is built with: the local stand-ins, or none (the
// facade's do-nothing back end).
void chooseServices(const CommandLine& options) {
    using com::kovra::gameCenter::GameCenterController;
    if (options.services != "local") return;
    GameCenterController::setPlatformBackEnd([] {
        return std::make_unique<com::kovra::gameCenter::IOSGameCenter2>(platform::services::LocalGameService::create(),
                                                                        platform::services::LocalCloudStore::create(),
                                                                        orvanta::menu::CloudProgress::ofGameStatus());
    });
}

// A folder as every message names it: "." and ".." folded and no separator doubled or
// left at the end, as the shell's own `cd` takes them. Lexical only: "link/.." is the
// folder the link is in, not the one above where it leads.
std::filesystem::path tidy(const std::filesystem::path& folder) {
    std::filesystem::path tidied = folder.lexically_normal();
    if (!tidied.has_filename() && tidied.has_relative_path()) tidied = tidied.parent_path();
    return tidied;
}

// The folders are taken from the working folder the program starts in, once: the game
// builds full paths from them, and the sound and video readers open full paths only.
std::filesystem::path fromStart(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(folder, error);
    // Without a working folder a relative one leads nowhere; the checks say so.
    return tidy(error ? folder : full);
}

std::filesystem::path applicationFolder(const CommandLine& options) {
    return fromStart(options.applicationFolder.empty() ? std::filesystem::path(PELAGRIN_DEFAULT_APP)
                                                       : std::filesystem::path(options.applicationFolder));
}

std::filesystem::path storageFolder(const CommandLine& options) {
    return fromStart(options.storageFolder.empty() ? CommandLine::defaultStorageFolder() : options.storageFolder);
}

// Saves written among the game's own files would change them: the file layer sets aside
// what it cannot use in the storage folder, and a later run, with any storage folder,
// would find the game's data gone.
std::optional<std::string> whyNotStoreIn(const std::filesystem::path& storage, const std::filesystem::path& app) {
    using platform::io::FolderOverlap;
    const std::string saves = ": saved progress would change the game's own files";
    const std::string named = "the storage folder " + storage.string();
    switch (FolderOverlap::of(storage, app)) {
        case FolderOverlap::Kind::Same: return named + " is the application folder" + saves;
        case FolderOverlap::Kind::Inside: return named + " lies inside the application folder " + app.string() + saves;
        case FolderOverlap::Kind::Holds: return named + " holds the application folder " + app.string() + saves;
        case FolderOverlap::Kind::Apart: break;
    }
    return std::nullopt;
}

void chooseFolders(const CommandLine& options) {
    platform::io::AppFolders::setApplicationFolder(applicationFolder(options));
    const std::filesystem::path storage = storageFolder(options);
    // Saves kept in whatever folder the program happens to start in are easily lost: the
    // player is told where they went.
    if (options.storageFolder.empty() && CommandLine::defaultStorageFolder() == CommandLine::WORKING_STORAGE_FOLDER) {
        platform::core::ErrorHook::notice("neither XDG_DATA_HOME nor HOME names a folder: progress is kept in " +
                                          storage.string());
    }
    // A folder that takes a byte at start may be full by the first save.
    orvanta::menu::ProgressNotice::tellFailedSaves();
    platform::io::AppFolders::setStorageFolder(storage);
}

// The storage folder this run took for itself, from its start to its stop, and the lock
// that holds it against every other run (none where the folder could not be locked).
struct HeldStorage {
    std::filesystem::path folder;
    platform::io::FolderTreeLock lock;

    bool isOf(const std::filesystem::path& storage) const {
        // A folder removed and made again since is another folder.
        return !folder.empty() && folder == storage && (!lock.held() || lock.locks(storage));
    }
};

HeldStorage& heldStorage() {
    static HeldStorage held;
    return held;
}

// A test starts with no folder held: the next one may start the game on the same folder.
[[maybe_unused]] const bool releasedWithSingletons =
    platform::core::Singletons::atReset([] { heldStorage() = HeldStorage(); });

// A write the last run was killed in left its temporary file beside the saved one.
void removeLeftoverTemporaries(const std::filesystem::path& storage) {
    platform::io::FileStore::removeLeftoverTemporaries(storage);
    using platform::services::LocalCloudStore;
    using platform::services::LocalGameService;
    for (const char* folder : {LocalCloudStore::FOLDER, LocalGameService::FOLDER}) {
        if (const auto inside = platform::io::AppFolders::inStorageFolder(folder)) {
            platform::io::FileStore::removeLeftoverTemporaries(*inside);
        }
    }
}

// How long the stop waits for the disk to keep what the run saved.
constexpr std::chrono::seconds STOP_BOUND{5};

// What the disk has not kept yet when the stop's wait is over, in one line.
void tellUnsynced() {
    std::vector<std::filesystem::path> files;
    for (const std::filesystem::path& file : platform::io::DiskSync::pending()) {
        if (std::ranges::find(files, file) == files.end()) files.push_back(file);
    }
    std::string named;
    for (const std::filesystem::path& file : files) named += (named.empty() ? "" : ", ") + file.string();
    platform::core::ErrorHook::notice("the disk has not yet kept " + named + " after " +
                                      std::to_string(STOP_BOUND.count()) +
                                      " s: a power loss before it does may lose them");
}

// A display the environment names (X11's or Wayland's): a run there without --headless
// opens a window, or says why it could not. Without one the run is headless by rule, as
// it is with only a driver of the user's own choosing that finds nothing.
bool displayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') return true;
    }
    return false;
}

// A window writes no pictures, takes no touch script and prints no frame time: a run
// that asks for them there would end as if it had done what it was asked.
std::optional<std::string> whyNotInAWindow(const CommandLine& options) {
    if (options.headless || !displayNamed()) return std::nullopt;
    const char* const headlessOnly = !options.screenshotFolder.empty() ? "--screenshot"
                                     : options.everyGiven              ? "--every"
                                     : !options.shots.empty()          ? "--shots"
                                     : !options.touchesFile.empty()    ? "--touches"
                                     : options.stats                   ? "--stats"
                                                                       : nullptr;
    if (headlessOnly == nullptr) return std::nullopt;
    return std::string(headlessOnly) + " goes with --headless: a window would leave it unused";
}

// The game makes and frees many large pixel buffers (a scene's bitmaps, a library's
// decoded images). glibc raises its mmap threshold after each large free, so later
// buffers land on the heap, where the holes freed ones leave stay resident and resident
// memory creeps up from screen to screen. A fixed threshold keeps every buffer from
// 256 KiB up in a mapping of its own, handed back to the system when it is freed.
void keepLargeBuffersMapped() {
    constexpr int LARGE_BUFFER_BYTES = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, LARGE_BUFFER_BYTES);
}

}  // namespace

std::optional<std::string> ProgramSetup::whyNotStart(const CommandLine& options) {
    const std::filesystem::path folder = applicationFolder(options);
    if (const auto why = platform::io::FolderCheck::whyNotReadable(folder)) {
        return "the application folder " + folder.string() + " " + *why;
    }
    // The menu's data: a folder without it holds no game to offer.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(folder / GAME_MARKER, ignored)) {
        return "the application folder " + folder.string() + " holds no game (no " + GAME_MARKER + ")";
    }
    if (auto why = whyNotStoreIn(storageFolder(options), folder)) return why;
    if (auto why = whyNotInAWindow(options)) return why;
    // A run asked for its pictures: one that cannot keep them has failed, and is stopped
    // before it changes anything. Made only once the storage folder is held: it may lie
    // in the folder of another run.
    const std::filesystem::path shots = screenshotFolder(options);
    if (!shots.empty()) {
        if (const auto why = platform::io::FolderCheck::whyNotMakeable(shots)) {
            return "--screenshot: the folder " + shots.string() + " " + *why;
        }
    }
    return std::nullopt;
}

std::filesystem::path ProgramSetup::screenshotFolder(const CommandLine& options) {
    if (options.screenshotFolder.empty()) return {};
    return tidy(options.screenshotFolder);
}

platform::host::HostSettings ProgramSetup::apply(const CommandLine& options) {
    keepLargeBuffersMapped();
    chooseFolders(options);

    const shell::DeviceProfile* profile = shell::DeviceProfile::find(options.device);
    if (profile == nullptr) profile = &shell::DeviceProfile::defaultProfile();
    platform::core::DeviceInfo::Facts device = profile->facts();
    device.preferredLanguages = {options.language};
    device.defaultLocale = options.locale;
    device.versionNumber = PELAGRIN_VERSION;
    platform::core::DeviceInfo::set(device);

    chooseServices(options);

    platform::host::HostSettings settings;
    settings.width = profile->width;
    settings.height = profile->height;
    if (options.seedGiven) settings.seed = options.seed;
    settings.renderThreads = options.renderThreads;
    return settings;
}

std::optional<std::string> ProgramSetup::holdStorage() {
    using platform::io::FolderTreeLock;
    const std::filesystem::path storage = platform::io::AppFolders::storageFolder();
    if (storage.empty() || heldStorage().isOf(storage)) return std::nullopt;
    heldStorage() = HeldStorage();
    // The lock is on the folder itself, so a missing one is made, once no run holds a
    // folder above it: empty, it holds nothing of another run's.
    FolderTreeLock lock = FolderTreeLock::take(storage);
    // Another run writes there, or into a folder of that tree: sweeping its temporary
    // files, or setting aside what it is writing, would lose what it saves.
    const std::string another = "another run of the game is using ";
    switch (lock.conflict()) {
        case FolderTreeLock::Conflict::Same: return another + "the storage folder " + storage.string();
        case FolderTreeLock::Conflict::Above:
            return another + "the folder " + lock.above().string() + ", which holds the storage folder " +
                   storage.string();
        case FolderTreeLock::Conflict::Inside:
            return another + "a folder inside the storage folder " + storage.string();
        case FolderTreeLock::Conflict::None: break;
    }
    const int lockError = lock.error();
    heldStorage() = HeldStorage{storage, std::move(lock)};
    // Without a folder it can write in, the game plays on and keeps nothing: the player
    // hears of it now, once, rather than finding the progress gone next time.
    if (const auto why = platform::io::FolderCheck::whyNotWritable(storage)) {
        orvanta::menu::ProgressNotice::cannotBeKept("the storage folder " + storage.string() + " " + *why);
    } else if (lockError != 0) {
        // A folder that may be written but not read, or a file system that does not honour
        // the lock (a network home folder): the game keeps its progress, unguarded, and the
        // player hears that a second run would write over it.
        platform::core::ErrorHook::notice("a second run of the game cannot be kept out of the storage folder " +
                                          storage.string() + " (" + std::strerror(lockError) + ")");
    }
    removeLeftoverTemporaries(storage);
    return std::nullopt;
}

std::shared_ptr<shell::Pelagrin> ProgramSetup::startApplication(platform::display::Stage& stage, StandIns& standIns) {
    std::optional<shell::GameStateTypes>& states = standIns.states;
    com::kovra::core::CoreLoop* loop = standIns.loop;
    // Before anything reads a save; not in apply, which a run that then stops for its
    // options (a screenshot folder it cannot write) goes through too.
    orvanta::menu::SaveFiles::SetAside setAside = orvanta::menu::SaveFiles::clearPlaces();
    // Before the first frame: a new file's making and the start of its log wait for the
    // disk, which no frame may do.
    orvanta::menu::GameStatusDB::openAhead();
    auto application = std::make_shared<shell::Pelagrin>(
        states ? std::move(*states) : shell::Pelagrin::gameStateTypes(), std::move(setAside),
        loop != nullptr ? *loop : com::kovra::core::CoreLoop::getInstance());
    stage.addChild(application);
    return application;
}

ProgramStart ProgramSetup::start(const CommandLine& options) { return start(options, StandIns()); }

ProgramStart ProgramSetup::start(const CommandLine& options, StandIns standIns) {
    constexpr int REFUSED = 2;
    if (auto why = whyNotStart(options)) return {nullptr, std::move(*why), REFUSED};
    platform::host::HostSettings settings = apply(options);
    settings.drawWhenRead = standIns.drawWhenRead;
    settings.backgroundDelivery = standIns.backgroundDelivery;
    const bool window = !options.headless;
    // Before a window opens: a second run on the folder (a double click) stops here, and
    // one started from a desktop, with no terminal to read it in, is shown why.
    if (auto why = holdStorage()) {
        if (window) platform::host::MessageBox::show("pelagrin", *why);
        return {nullptr, std::move(*why), REFUSED};
    }
    const std::filesystem::path shots = screenshotFolder(options);
    if (!shots.empty()) {
        if (const auto why = platform::io::FolderCheck::whyNotWritable(shots)) {
            heldStorage() = HeldStorage();
            return {nullptr, "--screenshot: the folder " + shots.string() + " " + *why, REFUSED};
        }
    }
    if (standIns.prepare) standIns.prepare();
    std::unique_ptr<platform::host::SdlHost> windowHost;
    if (window) {
        std::string error;
        windowHost =
            standIns.openWindow ? standIns.openWindow(settings, error) : platform::host::SdlHost::open(settings, error);
        if (windowHost == nullptr) {
            // Asked for a window on a display it names, the player would otherwise wait
            // for one that never comes; with no display at all, headless is the rule.
            // A run gone headless records its messages, as a headless run does.
            platform::host::MessageBox::setShower(nullptr);
            if (displayNamed()) {
                platform::core::ErrorHook::notice("no window could be opened (" + error + "): running headless");
            } else {
                platform::core::ErrorHook::report(error + "; running headless");
            }
        }
    }
    std::unique_ptr<platform::host::HeadlessHost> headless;
    if (windowHost == nullptr) headless = std::make_unique<platform::host::HeadlessHost>(settings);
    platform::display::Stage& stage = windowHost ? windowHost->stage() : headless->stage();
    auto application = startApplication(stage, standIns);
    return {
        std::make_unique<RunningProgram>(std::move(windowHost), std::move(headless), std::move(application)), {}, 0};
}

void ProgramSetup::stopApplication(const std::shared_ptr<shell::Pelagrin>& application) {
    if (const auto state = application->currentGameState()) state->dispose();
    // The saves' syncs, before another run may take the folder, within one bound for the
    // whole stop: a disk slower than that still gets them from the system, only a power
    // loss meanwhile costs them, and the player hears which.
    const auto deadline = std::chrono::steady_clock::now() + STOP_BOUND;
    orvanta::menu::GameStatus::closeAtExit(deadline);
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (!platform::io::DiskSync::settle(std::max(left, std::chrono::milliseconds(0)))) tellUnsynced();
    heldStorage() = HeldStorage();
}

}  // namespace app
