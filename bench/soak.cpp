// The whole demo game on the headless host under a restless player: a number of frames
// (default 100000) of seeded random touches, leaning toward what is on the screen, by a
// player whose progress has reached the level menu's last entry (see ReturningPlayer). It
// prints the frames run, how far memory rose on one screen once every screen had been
// passed through (each screen compared with itself: the title, the menu and a level hold
// different amounts by design), and the reports through the error hook that no untimely
// tap explains. Resident memory is read after malloc_trim(0) has handed the allocator's
// free pages back to the system; the heap the program holds (the allocator's own count)
// is printed beside it, since free blocks scattered among live ones stay resident after
// the trim: a growing heap in use is the game keeping things, a growing resident figure
// over a flat heap is the allocator's fragmentation. The progress lines also count the
// game's caches (registered sounds, resource libraries). Then it checks that every file
// of the storage folder is still valid. A crash, an unexpected report or an invalid file
// makes the exit status non-zero.
//
//   soak [FRAMES] [--seed N] [--device NAME] [--keep]

#include <cxxabi.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/OptionTable.h"
#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/shell/Pelagrin.h"
#include "com/kovra/core/GameState.h"
#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/sound/SoundManager.h"
#include "platform/host/HeadlessHost.h"
#include "soak/ErrorTally.h"
#include "soak/HeapInUse.h"
#include "soak/RandomTouches.h"
#include "soak/ResidentMemory.h"
#include "soak/ReturningPlayer.h"
#include "soak/ScreenPasses.h"
#include "soak/ShownScreen.h"
#include "soak/StorageCheck.h"
#include "support/GoalVerdict.h"

namespace {

// How often memory is read, and how often the run tells where it stands.
constexpr std::int64_t SAMPLE_FRAMES = 1000;
constexpr std::int64_t PROGRESS_FRAMES = 10000;

struct Options {
    std::int64_t frames = 100000;
    bool keep = false;  // leave the storage folder behind even when all is well
};

// The soak's own options, and the program's --seed and --device, read into `program`.
app::OptionTable optionTable(Options& options, app::CommandLine& program) {
    app::OptionTable table = app::CommandLine::optionTable(program).only({"--seed", "--device"});
    table.add({"--keep"}, "", app::OptionTable::set(options.keep));
    table.setPositional(
        "FRAMES", app::OptionTable::number<std::int64_t>(options.frames, 1, std::numeric_limits<std::int64_t>::max(),
                                                         "FRAMES is a whole number"));
    return table;
}

// The frame being run, for a crash to tell where it happened.
volatile std::sig_atomic_t runningFrame = 0;

void onCrash(int signal) {
    char message[96];
    const int length = std::snprintf(message, sizeof message, "soak: crashed (signal %d) at frame %ld\n", signal,
                                     static_cast<long>(runningFrame));
    if (length > 0) (void)!write(STDERR_FILENO, message, static_cast<std::size_t>(length));
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

std::string screenOf(const app::shell::Pelagrin& application) {
    const auto state = application.currentGameState();
    if (state == nullptr) return "";
    const auto& object = *state;
    int status = 0;
    char* readable = abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable != nullptr ? readable : typeid(object).name();
    std::free(readable);
    return name;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    app::CommandLine program;
    program.seed = 1;
    const app::OptionTable table = optionTable(options, program);
    if (std::string error; !table.parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
        std::fprintf(stderr, "soak: %s\n%s", error.c_str(), table.usage("soak", 100).c_str());
        return 2;
    }
    for (const int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL}) std::signal(signal, onCrash);

    const auto storage =
        std::filesystem::temp_directory_path() / ("pelagrin-soak-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::remove_all(storage);
    program.headless = true;
    program.storageFolder = storage.string();
    program.seedGiven = true;

    soak::ErrorTally errors;
    errors.listen();
    bool prepared = false;
    app::ProgramSetup::StandIns standIns;
    standIns.prepare = [&prepared, &storage] { prepared = soak::ReturningPlayer::prepare(storage); };
    const app::ProgramStart started = app::ProgramSetup::start(program, std::move(standIns));
    if (started.program == nullptr) {
        std::fprintf(stderr, "soak: %s\n", started.why.c_str());
        return started.status;
    }
    if (!prepared) {
        std::fprintf(stderr, "soak: the progress of a returning player could not be written to %s\n",
                     storage.string().c_str());
        return 1;
    }
    platform::host::HeadlessHost& host = *started.program->headless();
    const auto& application = started.program->application();
    soak::RandomTouches touches(program.seed);
    soak::ScreenPasses screens;
    std::set<std::string> visited;

    for (std::int64_t frame = 1; frame <= options.frames; ++frame) {
        runningFrame = static_cast<std::sig_atomic_t>(frame);
        errors.setFrame(frame);
        host.tick();
        touches.step(host);
        const std::string screen = screenOf(*application);
        screens.note(screen, frame);
        visited.insert(soak::ShownScreen::of(application->currentGameState()));
        if (frame % SAMPLE_FRAMES != 0) continue;
        const double resident = soak::ResidentMemory::megabytes();
        const double heap = soak::HeapInUse::megabytes();
        screens.sample(screen, resident, heap);
        if (frame % PROGRESS_FRAMES == 0) {
            std::printf(
                "frame %lld: rss after trim %.1f MB, heap in use %.1f MB (free kept %.1f MB), sounds %zu, "
                "libraries %zu, %s\n",
                static_cast<long long>(frame), resident, heap, soak::HeapInUse::freeMegabytes(),
                com::kovra::sound::SoundManager::getInstance().numSounds(),
                com::kovra::loader::AssetsLibrary::getInstance().libraryIds().size(), screen.c_str());
            std::fflush(stdout);
        }
    }
    touches.release(host);
    started.program->stop();
    host.tick();

    const std::vector<std::string> problems = soak::StorageCheck::problems(storage);
    for (const std::string& problem : problems) std::fprintf(stderr, "invalid file %s\n", problem.c_str());

    std::string seen;
    std::string missed;
    for (const std::string& screen : soak::ShownScreen::all()) {
        std::string& list = visited.contains(screen) ? seen : missed;
        list += (list.empty() ? "" : ", ") + screen;
    }
    std::printf("screens visited: %s\n", seen.c_str());
    if (!missed.empty()) std::printf("screens not visited: %s\n", missed.c_str());
    std::printf("soak seed: %llu, gestures: %llu, screens: %zu (growth counted from frame %lld)\n",
                static_cast<unsigned long long>(program.seed), static_cast<unsigned long long>(touches.gestures()),
                screens.seen().size(), static_cast<long long>(screens.baselineFrame()));
    std::printf("soak frames: %lld\n", static_cast<long long>(options.frames));
    std::printf("rss growth MB: %.1f (largest rise on one screen, resident after malloc_trim(0))\n",
                screens.residentGrowth());
    std::printf("heap in use growth MB: %.1f (%s)\n", screens.heapGrowth(),
                screens.heapGrowthScreen().empty() ? "no screen" : screens.heapGrowthScreen().c_str());
    std::printf("errors: %llu\n", static_cast<unsigned long long>(errors.unexpected()));
    std::printf("expected reports: %llu, invalid files: %zu\n", static_cast<unsigned long long>(errors.expected()),
                problems.size());

    const bool passed = errors.unexpected() == 0 && problems.empty();
    bench_support::printGoal("no unexpected report and no invalid file", passed);
    if (!passed || options.keep) {
        std::fprintf(stderr, "storage folder kept: %s\n", storage.string().c_str());
    } else {
        std::filesystem::remove_all(storage);
    }
    return passed ? 0 : 1;
}
