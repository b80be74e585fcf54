/*
 * Turns the program's arguments into a CommandLine. optionTable() ties each option to a field of
 * the object it is given; parse() runs that table over a fresh object and then checks the rules
 * that join several options. usage() prints from the same table, so an option added there is both
 * read and listed.
 */
#include "app/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "app/shell/DeviceProfile.h"
#include "platform/core/Convert.h"

namespace app {
namespace {

using Refusal = std::optional<std::string>;

// "10,250,900": at least one number, each a frame from 1.
bool readFrameList(const std::string& text, std::vector<int>& frames) {
    // Cleared first, so a second --shots replaces the earlier list and does not add to it.
    frames.clear();
    for (const std::string& item : platform::core::Convert::split(text, ",")) {
        int frame = 0;
        // A bad item leaves the numbers before it in `frames`; parse() then fails and drops the
        // whole object.
        if (!OptionTable::readNumber(item, frame, 1)) return false;
        frames.push_back(frame);
    }
    return true;
}

// The separator goes in only once a name is there, so names A and B with "|" give "A|B" with
// nothing at either end.
std::string deviceNames(const char* separator) {
    std::string names;
    for (const auto& profile : shell::DeviceProfile::all()) names += (names.empty() ? "" : separator) + profile.name;
    return names;
}

}  // namespace

// The order of the rows is the order in which usage() lists them.
OptionTable CommandLine::optionTable(CommandLine& options) {
    constexpr int MANY = std::numeric_limits<int>::max();
    constexpr int MAX_THREADS = platform::display::MAX_RENDER_THREADS;
    OptionTable table;
    table.add({"--app"}, "DIR", OptionTable::text(options.applicationFolder, "--app takes a folder"));
    table.add({"--storage"}, "DIR", OptionTable::text(options.storageFolder, "--storage takes a folder"));
    table.add({"--device"}, deviceNames("|"), [&options](const std::string& value) -> Refusal {
        // Checked before storing, so `device` changes only to a name that DeviceProfile knows.
        if (shell::DeviceProfile::find(value) == nullptr) return "--device takes one of: " + deviceNames(" ");
        options.device = value;
        return std::nullopt;
    });
    // With no refusal text, an empty value is accepted here and for --locale, unlike for the
    // folders.
    table.add({"--language"}, "CODE", OptionTable::text(options.language));
    table.add({"--locale"}, "NAME", OptionTable::text(options.locale));
    table.add({"--headless"}, "", OptionTable::set(options.headless));
    // `framesGiven` is kept apart because a given 1800 looks the same as the default.
    table.add({"--frames"}, "N",
              OptionTable::number(options.frames, 0, MANY, "--frames takes a whole number", &options.framesGiven));
    table.add({"--screenshot"}, "DIR", OptionTable::text(options.screenshotFolder, "--screenshot takes a folder"));
    table.add({"--every"}, "K",
              OptionTable::number(options.every, 1, MANY, "--every takes a whole number", &options.everyGiven));
    table.add({"--shots"}, "F,F...", [&options](const std::string& value) -> Refusal {
        if (!readFrameList(value, options.shots)) {
            return "--shots takes frame numbers " + OptionTable::range(1, MANY) + " separated by commas";
        }
        return std::nullopt;
    });
    table.add({"--touches"}, "FILE", OptionTable::text(options.touchesFile, "--touches takes a file"));
    // Every 64-bit number is a valid seed, 0 included, so `seedGiven` and not the value tells
    // whether one was asked for.
    table.add({"--seed"}, "N",
              OptionTable::number<std::uint64_t>(options.seed, 0, std::numeric_limits<std::uint64_t>::max(),
                                                 "--seed takes a whole number", &options.seedGiven));
    table.add({"--services"}, "local|none", [&options](const std::string& value) -> Refusal {
        if (value != "local" && value != "none") return "--services takes local or none";
        options.services = value;
        return std::nullopt;
    });
    table.add({"--render-threads"}, "N",
              OptionTable::number(options.renderThreads, 1, MAX_THREADS, "--render-threads takes a whole number"));
    table.add({"--stats"}, "", OptionTable::set(options.stats));
    table.add({"--verbose"}, "", OptionTable::set(options.verbose));
    table.add({"--help", "-h"}, "", OptionTable::set(options.help));
    return table;
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& arguments, std::string& error) {
    CommandLine options;
    // The table is a temporary whose rows refer to `options`; it is gone before the object is
    // returned, so no row is left pointing at it.
    if (!optionTable(options).parse(arguments, error)) return std::nullopt;
    // Which frames to write means nothing without a folder to write them to: a run that
    // asked for pictures and silently kept none would look like it had succeeded.
    const char* const framesChosenBy = options.everyGiven ? "--every" : !options.shots.empty() ? "--shots" : nullptr;
    // The default `every` of 60 does not count as a choice, only a given one does. When both
    // options were given, the message names --every.
    if (framesChosenBy != nullptr && options.screenshotFolder.empty()) {
        error = std::string(framesChosenBy) + " needs --screenshot";
        return std::nullopt;
    }
    // A frame the run never reaches is never written, and the run would end as if it had.
    for (const int shot : options.shots) {
        // Tested after all arguments are read because --frames may follow --shots: `--shots 2000
        // --frames 3000` passes, while `--shots 2000` alone is past the default of 1800.
        if (shot > options.frames) {
            error = "--shots: frame " + std::to_string(shot) + " is past the last frame (--frames " +
                    std::to_string(options.frames) + ")";
            return std::nullopt;
        }
    }
    return options;
}

std::string CommandLine::usage() {
    // Only gives the rows something to refer to; no argument is read into it.
    CommandLine unused;
    return optionTable(unused).usage("pelagrin", 110) +
           "Opens a window when a display is there (the mouse is one finger), else runs headless.\n"
           "--render-threads: threads that draw each frame (default: the cores it may run on, at most " +
           std::to_string(platform::display::MAX_RENDER_THREADS) +
           "; 1: none but the main one).\n"
           "A headless run draws only the frames it saves.\n"
           "--stats: after a headless run, prints the mean frame's time (update and render) as a\n"
           "fraction of the frame budget; every frame is drawn.\n";
}

std::string CommandLine::defaultStorageFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute path counts: when XDG_DATA_HOME is unset, empty or relative, HOME is tried
    // under the same rule. The null test must come first, as getenv() answers null for an unset
    // variable.
    if (data != nullptr && *data == '/') return std::string(data) + "/pelagrin";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home == '/') return std::string(home) + "/.local/share/pelagrin";
    return WORKING_STORAGE_FOLDER;
}

}  // namespace app
