#pragma once

#include <stdexcept>
#include <string>

namespace platform::media {

// A refusal of the sound layer, with the runtime's error number and text.
class SoundError : public std::runtime_error {
public:
    SoundError(int errorID, const std::string& message) : std::runtime_error(message), errorID_(errorID) {}

    int errorID() const { return errorID_; }

private:
    int errorID_;
};

}  // namespace platform::media
