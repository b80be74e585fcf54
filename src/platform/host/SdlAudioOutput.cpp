/*
 * Connects a mixer to SDL's audio device through a callback that has the mixer render straight
 * into SDL's buffer. Opening starts the audio subsystem, opens the device and unpauses it; the
 * destructor undoes this in reverse. The mixer is held only as a raw pointer, so it must outlive
 * the object.
 */
#include "platform/host/SdlAudioOutput.h"

#include <SDL.h>

#include <cstring>

#include "platform/host/LibraryMessages.h"
#include "platform/media/Mixer.h"
#include "platform/media/PcmData.h"

namespace platform::host {
namespace {

// SDL's audio thread: a buffer of interleaved stereo floats to fill.
void fillBuffer(void* mixer, Uint8* stream, int bytes) {
    // A frame is one left and one right float, 8 bytes: a buffer of 8192 bytes asks the mixer for
    // 1024 frames.
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    static_cast<media::Mixer*>(mixer)->render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(media::Mixer& mixer, std::string& error) {
    LibraryMessages::capture();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (driver != nullptr && std::strcmp(driver, "dummy") == 0) {
        error = "no audio: the dummy driver plays nothing";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_AudioSpec wanted;
    SDL_zero(wanted);
    wanted.freq = media::PcmData::SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = BUFFER_FRAMES;
    wanted.callback = fillBuffer;
    wanted.userdata = &mixer;
    SDL_AudioSpec obtained;
    // No changes allowed: SDL converts to whatever the hardware takes, so the callback
    // always sees the mixer's own format.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        // Balances the successful init above, as no object exists whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; the callback is first asked for sound after this call.
    SDL_PauseAudioDevice(device, 0);
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device));
}

SdlAudioOutput::SdlAudioOutput(std::uint32_t device) : device_(device) {}

SdlAudioOutput::~SdlAudioOutput() {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace platform::host
