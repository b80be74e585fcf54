/*
 * Runs the program in this process on a headless host, plays the touch script frame by frame and
 * gathers what the name recorder is told. The recorder passes each reported file through
 * relativeFile and puts the look-up in a set, so repeats collapse into one. The error sink and the
 * recorder are swapped before the program starts and put back after it stops.
 */
#include "NamesPlayMeets.h"

#include <unistd.h>
#include <mutex>
#include <string_view>

#include "app/CommandLine.h"
#include "app/ProgramSetup.h"
#include "app/ProgramStart.h"
#include "app/RunningProgram.h"
#include "app/demo/StageTargets.h"
#include "app/shell/Pelagrin.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/NameLookups.h"
#include "platform/host/HeadlessHost.h"
#include "platform/host/TouchScript.h"

namespace tools::sweep {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view OR = " or ";
}  // namespace

// Purely lexical, and each part is judged alone: with the application at /g/app, "/g/app/a.txt or
// /etc/b.txt" becomes "a.txt or /etc/b.txt".
std::string NamesPlayMeets::relativeFile(const std::string& file, const fs::path& application) {
    std::string relative;
    std::size_t from = 0;
    while (true) {
        const std::size_t at = file.find(OR, from);
        const fs::path one = fs::path(file.substr(from, at == std::string::npos ? std::string::npos : at - from));
        const fs::path inside = one.lexically_normal().lexically_relative(fs::absolute(application).lexically_normal());
        // Empty when the two paths cannot be related, as a relative one to an absolute one; a
        // leading ".." climbs out of the folder. Both leave the part as it came.
        const bool lies = !inside.empty() && *inside.begin() != "..";
        relative += (relative.empty() ? "" : std::string(OR)) + (lies ? inside.string() : one.string());
        if (at == std::string::npos) return relative;
        from = at + OR.size();
    }
}

std::optional<std::set<LookUp>> NamesPlayMeets::record(const fs::path& application, const fs::path& touches, int frames,
                                                       std::string& error) {
    auto script = platform::host::TouchScript::load(touches, error);
    if (!script) return std::nullopt;
    // The process id keeps two sweeps apart, and clearing the folder keeps old progress out of
    // this play.
    const fs::path storage = fs::temp_directory_path() / ("pelagrin-names-" + std::to_string(getpid()));
    fs::remove_all(storage);

    app::CommandLine options;
    options.headless = true;
    options.applicationFolder = application.string();
    options.storageFolder = storage.string();
    options.frames = frames;
    options.renderThreads = 1;

    std::set<LookUp> met;
    std::mutex metMutex;
    // What play tells is the damaged runs' business: this run is the undamaged one.
    const auto sink = platform::core::ErrorHook::setSink(nullptr);
    // The recorder holds references to locals of this call, so it must be replaced before they go.
    const auto previous = platform::core::NameLookups::setRecorder(
        [&](std::string_view kind, std::string_view file, std::string_view name) {
            const std::scoped_lock lock(metMutex);
            met.insert({std::string(kind), relativeFile(std::string(file), application), std::string(name)});
        });
    const app::ProgramStart started = app::ProgramSetup::start(options);
    if (started.program == nullptr) {
        error = started.why;
    } else {
        platform::host::HeadlessHost& host = *started.program->headless();
        app::demo::StageTargets targets(host.stage());
        for (int frame = 1; frame <= frames; ++frame) {
            host.tickUndrawn();
            script->send(frame, host, &targets);
            // `frames` is only an upper bound: play ends early once no screen is left.
            if (started.program->application()->hasNoScreenLeft()) break;
        }
        // Stopped while the recorder is still in place, so look-ups made on the way down are
        // recorded too.
        started.program->stop();
    }
    platform::core::NameLookups::setRecorder(previous);
    platform::core::ErrorHook::setSink(sink);
    fs::remove_all(storage);
    if (started.program == nullptr) return std::nullopt;
    return met;
}

}  // namespace tools::sweep
