/*
 * Drives CommandLine::parse with arbitrary argument vectors and aborts when a result breaks a
 * rule. The input is split into arguments and parsed; a refusal ends the run, while accepted
 * options pass through checkRanges, are turned back into arguments by written, parsed a second
 * time and compared by same.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/shell/DeviceProfile.h"
#include "platform/display/RenderThreads.h"

// Any argument vector through the program's option table: the arguments are the input's
// pieces between zero bytes. A vector is refused with a reason, or read into options
// whose numbers lie in their ranges and whose names are ones the program knows; the
// options read, written out as arguments again, read back the same.
namespace {

using app::CommandLine;

// Empty pieces are kept: no bytes at all give one empty argument, and "a", zero, "b", zero gives
// "a", "b" and an empty one.
std::vector<std::string> split(std::string_view bytes) {
    std::vector<std::string> arguments;
    std::size_t start = 0;
    // start may equal the size, which yields the empty piece after a final zero; past the last
    // piece it is size + 1 and the loop ends.
    while (start <= bytes.size()) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        arguments.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return arguments;
}

void checkRanges(const CommandLine& options) {
    if (options.frames < 0 || options.every < 1) std::abort();
    if (options.renderThreads < 1 || options.renderThreads > platform::display::MAX_RENDER_THREADS) std::abort();
    for (const int shot : options.shots) {
        if (shot < 1) std::abort();
    }
    if (app::shell::DeviceProfile::find(options.device) == nullptr) std::abort();
    if (options.services != "local" && options.services != "none") std::abort();
}

// The options as the arguments that give them.
std::vector<std::string> written(const CommandLine& options) {
    // These five go out whatever their value; the others only when non-empty, given or true.
    std::vector<std::string> arguments = {
        "--device",     options.device, "--language",     options.language,   "--locale",
        options.locale, "--services",   options.services, "--render-threads", std::to_string(options.renderThreads)};
    const auto text = [&arguments](const char* name, const std::string& value) {
        // An empty text counts as not set, so neither the name nor the value is written.
        if (value.empty()) return;
        arguments.push_back(name);
        arguments.push_back(value);
    };
    text("--app", options.applicationFolder);
    text("--storage", options.storageFolder);
    text("--screenshot", options.screenshotFolder);
    text("--touches", options.touchesFile);
    // same compares the given flags as well as the numbers, so a number goes out only when its
    // flag is set, even if it equals the default.
    if (options.framesGiven) text("--frames", std::to_string(options.frames));
    if (options.seedGiven) text("--seed", std::to_string(options.seed));
    if (options.everyGiven) text("--every", std::to_string(options.every));
    if (!options.shots.empty()) {
        std::string shots;
        // Shots 3 and 10 become "3,10", with no comma before the first.
        for (const int shot : options.shots) shots += (shots.empty() ? "" : ",") + std::to_string(shot);
        text("--shots", shots);
    }
    for (const auto& [flag, name] : {std::pair{options.headless, "--headless"}, std::pair{options.stats, "--stats"},
                                     std::pair{options.verbose, "--verbose"}, std::pair{options.help, "--help"}}) {
        if (flag) arguments.push_back(name);
    }
    return arguments;
}

// Covers each field that written puts out, plus the three given flags. A new option needs a place
// in both functions: left out of same, its loss in the round trip would go unnoticed.
bool same(const CommandLine& a, const CommandLine& b) {
    return a.headless == b.headless && a.applicationFolder == b.applicationFolder &&
           a.storageFolder == b.storageFolder && a.frames == b.frames && a.framesGiven == b.framesGiven &&
           a.device == b.device && a.language == b.language && a.locale == b.locale &&
           a.screenshotFolder == b.screenshotFolder && a.touchesFile == b.touchesFile && a.every == b.every &&
           a.everyGiven == b.everyGiven && a.shots == b.shots && a.seed == b.seed && a.seedGiven == b.seedGiven &&
           a.verbose == b.verbose && a.services == b.services && a.help == b.help &&
           a.renderThreads == b.renderThreads && a.stats == b.stats;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> arguments = split(std::string_view(reinterpret_cast<const char*>(data), size));
    std::string error;
    const auto options = CommandLine::parse(arguments, error);
    if (!options) {
        if (error.empty()) std::abort();
        return 0;
    }
    checkRanges(*options);
    const auto again = CommandLine::parse(written(*options), error);
    if (!again || !same(*options, *again)) std::abort();
    return 0;
}
