#include "app/CommandLine.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "app/shell/DeviceProfile.h"
#include "platform/core/Convert.h"

namespace app {
namespace {
template <class Number>
bool readNumber(const std::string& text, Number& value, Number minimum) {
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && value >= minimum;
}

// "10,250,900": at least one number, each from 1.
bool readFrameList(const std::string& text, std::vector<int>& frames) {
    frames.clear();
    for (const std::string& item : platform::core::Convert::split(text, ",")) {
        int frame = 0;
        if (!readNumber(item, frame, 1)) return false;
        frames.push_back(frame);
    }
    return true;
}
}  // namespace

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& arguments, std::string& error) {
    CommandLine options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const auto value = [&]() -> const std::string* {
            if (i + 1 >= arguments.size()) {
                error = option + " needs a value";
                return nullptr;
            }
            return &arguments[++i];
        };
        if (option == "--headless") {
            options.headless = true;
        } else if (option == "--verbose") {
            options.verbose = true;
        } else if (option == "--help" || option == "-h") {
            options.help = true;
        } else if (option == "--stats") {
            options.stats = true;
        } else if (option == "--render-threads") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            if (!readNumber(*text, options.renderThreads, 1) ||
                options.renderThreads > platform::display::MAX_RENDER_THREADS) {
                error = "--render-threads takes a whole number from 1 to " +
                        std::to_string(platform::display::MAX_RENDER_THREADS);
                return std::nullopt;
            }
        } else if (option == "--frames") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            if (!readNumber(*text, options.frames, 0)) {
                error = "--frames takes a whole number of frames";
                return std::nullopt;
            }
            options.framesGiven = true;
        } else if (option == "--every") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            if (!readNumber(*text, options.every, 1)) {
                error = "--every takes a whole number from 1";
                return std::nullopt;
            }
        } else if (option == "--shots") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            if (!readFrameList(*text, options.shots)) {
                error = "--shots takes frame numbers from 1 separated by commas";
                return std::nullopt;
            }
        } else if (option == "--seed") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            if (!readNumber<std::uint64_t>(*text, options.seed, 0)) {
                error = "--seed takes a whole number";
                return std::nullopt;
            }
            options.seedGiven = true;
        } else if (option == "--app") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            options.applicationFolder = *text;
        } else if (option == "--storage") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            if (text->empty()) {
                error = "--storage takes a folder";
                return std::nullopt;
            }
            options.storageFolder = *text;
        } else if (option == "--device") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            if (shell::DeviceProfile::find(*text) == nullptr) {
                error = "--device takes one of:";
                for (const auto& profile : shell::DeviceProfile::all()) error += " " + profile.name;
                return std::nullopt;
            }
            options.device = *text;
        } else if (option == "--language") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            options.language = *text;
        } else if (option == "--locale") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            options.locale = *text;
        } else if (option == "--screenshot") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            options.screenshotFolder = *text;
        } else if (option == "--touches") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            if (text->empty()) {
                error = "--touches takes a file";
                return std::nullopt;
            }
            options.touchesFile = *text;
        } else if (option == "--services") {
            const std::string* text = value();
            if (text == nullptr) return std::nullopt;
            if (*text != "local" && *text != "none") {
                error = "--services takes local or none";
                return std::nullopt;
            }
            options.services = *text;
        } else {
            error = "unknown option " + option;
            return std::nullopt;
        }
    }
    return options;
}

std::string CommandLine::usage() {
    std::string devices;
    for (const auto& profile : shell::DeviceProfile::all()) {
        devices += (devices.empty() ? "" : "|") + profile.name;
    }
    return "usage: pelagrin [--app DIR] [--storage DIR] [--device " + devices +
           "] [--language CODE] [--locale NAME]\n"
           "                [--headless] [--frames N] [--screenshot DIR] [--every K] [--shots F,F...] [--touches FILE] [--seed N]\n"
           "                [--services local|none] [--render-threads N] [--stats] [--verbose]\n"
           "Opens a window when a display is there (the mouse is one finger), else runs headless.\n"
           "--render-threads: threads that draw each frame (default: the cores it may run on, at most " +
           std::to_string(platform::display::MAX_RENDER_THREADS) +
           "; 1: none but the main one).\n"
           "--stats: after a headless run, prints the mean frame's time (update and render) as a\n"
           "fraction of the frame budget.\n";
}

std::string CommandLine::defaultStorageFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && *data == '/') return std::string(data) + "/pelagrin";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home == '/') return std::string(home) + "/.local/share/pelagrin";
    return "pelagrin-data";
}

}  // namespace app
