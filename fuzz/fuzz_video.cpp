#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" {
#include <libavutil/mem.h>
}

#include "platform/media/PcmData.h"
#include "platform/media/VideoDecoder.h"
#include "platform/media/VideoFrame.h"
#include "platform/media/VideoSoundDecoder.h"

// Any bytes as a video file: refused with a reason, or opened with a picture size within
// the limits and decoded picture by picture at a plane's size, each picture the size
// asked for, until the end or a failure with a reason. Its sound, decoded from the same
// bytes, is no sound or one of one or two channels within the length limit.
namespace {
// Enough pictures to pass the first key frame and a few that lean on it; a long video
// costs time in FFmpeg, not in the code under test.
constexpr int MOST_PICTURES = 12;
constexpr int PLANE_WIDTH = 48;
constexpr int PLANE_HEIGHT = 27;
// FFmpeg allocates what a damaged header asks for, up to 2 GiB, and frees it when the
// bytes run out. Where the block is never touched, as in the game, that costs nothing;
// under the address sanitizer each such block has its shadow written when it is made and
// again when it is freed, seconds for one input of a few hundred bytes. A block is refused
// above what the largest picture the decoder accepts needs for a plane of 16-bit samples.
constexpr std::size_t MOST_BLOCK_BYTES = 2 * platform::media::VideoDecoder::MAX_PIXELS + (std::size_t{1} << 20);
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    av_max_alloc(MOST_BLOCK_BYTES);
    return 0;
}

namespace {
void decodeSound(platform::media::Mp4Input::Bytes bytes) {
    using platform::media::VideoSoundDecoder;
    const std::atomic<bool> never{false};
    const VideoSoundDecoder::Result sound = VideoSoundDecoder::decode(std::move(bytes), never);
    if (!sound.pcm) return;
    const platform::media::PcmData& pcm = *sound.pcm;
    if (pcm.channels() < 1 || pcm.channels() > 2 || pcm.frames() <= 0 || pcm.frames() > VideoSoundDecoder::MAX_FRAMES ||
        pcm.samples().size() != static_cast<std::size_t>(pcm.frames()) * static_cast<std::size_t>(pcm.channels())) {
        std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using platform::media::VideoDecoder;
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
    decodeSound(bytes);
    std::string error;
    const auto decoder = VideoDecoder::open(bytes, error);
    if (!decoder) {
        if (error.empty()) std::abort();
        return 0;
    }
    const VideoDecoder::Info& info = decoder->info();
    if (info.width <= 0 || info.height <= 0 || info.width > VideoDecoder::MAX_SIDE ||
        info.height > VideoDecoder::MAX_SIDE ||
        static_cast<std::int64_t>(info.width) * info.height > VideoDecoder::MAX_PIXELS) {
        std::abort();
    }
    std::shared_ptr<platform::media::VideoFrame> frame;
    for (int picture = 0; picture < MOST_PICTURES; ++picture) {
        const VideoDecoder::Step step = decoder->next(frame, PLANE_WIDTH, PLANE_HEIGHT, error);
        if (step == VideoDecoder::Step::Failed && error.empty()) std::abort();
        if (step != VideoDecoder::Step::Frame) break;
        if (!frame || frame->width() != PLANE_WIDTH || frame->height() != PLANE_HEIGHT) std::abort();
    }
    return 0;
}
