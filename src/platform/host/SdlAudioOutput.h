#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform::media {
class Mixer;
}  // namespace platform::media

namespace platform::host {

// SDL2's audio device playing the mixer: 44.1 kHz stereo floats in buffers of about
// 1024 frames, each filled by the mixer's render on SDL's audio thread.
class SdlAudioOutput {
public:
    static constexpr int BUFFER_FRAMES = 1024;

    // Null, with the reason in `error`, when no device plays the sound (none can be
    // opened, or SDL's dummy driver, which would only throw it away): the caller goes on
    // with the clock driving the mixer.
    static std::unique_ptr<SdlAudioOutput> open(media::Mixer& mixer, std::string& error);
    // Closes the device; its thread has left the mixer when this returns.
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

private:
    explicit SdlAudioOutput(std::uint32_t device);

    std::uint32_t device_;
};

}  // namespace platform::host
