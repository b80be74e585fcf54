#pragma once

#include <memory>
#include <string_view>

namespace platform::media {
class Sound;
}

namespace clips {

// The clip classes compiled into the program, found by class name as the application's
// own domain holds them: the only classes of the program that are sounds.
class ClipClasses {
public:
    ClipClasses() = delete;

    using Maker = std::shared_ptr<platform::media::Sound> (*)();

    // What makes a new ready instance of the clip class of exactly that name; null for any
    // other name (a sound file name served by a clip, such as "ticketAlarm2", is no class).
    static Maker maker(std::string_view className);
    // A new instance of that class; null for any other name.
    static std::shared_ptr<platform::media::Sound> create(std::string_view className);
};

}  // namespace clips
