#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

class HeadlessHost;
class TouchTargets;
class TouchTracker;

// Touches a headless run plays from a text file, one finger (touch id 0, like the
// mouse). Each line is "frame x y phase": the touch goes out after that frame's tick
// (frames count from 1), at x, y in stage pixels, with phase begin, move or end; or
// "frame @target phase": at the point the run's `TouchTargets` give for the name target
// at that moment, so that the line means the same on every device. Lines of one frame
// keep their order; blank lines and lines starting with # say nothing.
class TouchScript {
public:
    enum class Phase { Begin, Move, End };
    struct Touch {
        int frame = 1;
        double x = 0;
        double y = 0;
        Phase phase = Phase::Begin;
        // Empty for a touch at x, y.
        std::string target;
    };

    static constexpr int TOUCH_ID = 0;
    // A script is read before the device it plays on is chosen, so its points are held to
    // ten times the longest screen side of any device run (2688 pixels) either way from
    // 0: a point farther out is a slip of the hand, not a touch.
    static constexpr double MAX_COORDINATE = 10 * 2688;
    // A script is typed by hand or written by a tool; a megabyte holds some 90000 touches.
    static constexpr std::uintmax_t MAX_BYTES = 1024u * 1024u;

    // Answers nothing and fills `error` ("line N: ...") at the first bad line.
    static std::optional<TouchScript> parse(std::string_view text, std::string& error);
    // Answers nothing and fills `error`, naming the file, when it cannot be read, is not a
    // regular file, is larger than MAX_BYTES or has a bad line.
    static std::optional<TouchScript> load(const std::filesystem::path& path, std::string& error);

    // In frame order.
    const std::vector<Touch>& touches() const { return touches_; }
    // Sends the touches of `frame` to the host, in order. Named targets are located
    // through `targets` before the first of them goes out (a tap's begin and end meet);
    // one that is not found (or without targets) is reported and that touch is not sent.
    void send(int frame, HeadlessHost& host, TouchTargets* targets = nullptr) const;
    // The same into a host's touch tracker (a window plays a script this way).
    void send(int frame, TouchTracker& touches, TouchTargets* targets = nullptr) const;

private:
    std::vector<Touch> touches_;
};

}  // namespace platform::host
