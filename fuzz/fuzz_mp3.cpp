#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "platform/media/Mp3Decoder.h"
#include "platform/media/PcmData.h"

// Any bytes: the decoder gives an error text and no audio, or audio in the mixer's
// shape (one or two channels, whole frames, within the length cap) and no error.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::media::Mp3Decoder;
    const Mp3Decoder::Result result = Mp3Decoder::decode(std::span<const std::uint8_t>(data, size));
    if (!result.pcm) {
        if (result.error.empty()) std::abort();
        return 0;
    }
    const auto& pcm = *result.pcm;
    if (!result.error.empty()) std::abort();
    if (pcm.channels() != 1 && pcm.channels() != 2) std::abort();
    if (pcm.samples().empty() || pcm.samples().size() % static_cast<std::size_t>(pcm.channels()) != 0) std::abort();
    if (pcm.frames() > Mp3Decoder::MAX_FRAMES) std::abort();
    return 0;
}
