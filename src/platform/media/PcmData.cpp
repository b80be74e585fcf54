/*
 * Wraps 16-bit samples, owned or only viewed, behind one span that the length calculations read.
 */
#include "platform/media/PcmData.h"

namespace platform::media {

std::shared_ptr<const PcmData> PcmData::own(std::vector<std::int16_t> samples, int channels) {
    // Taken before the move: a moved vector hands over its buffer, so the span still points at the
    // samples now in owned_.
    const std::span<const std::int16_t> view(samples);
    return std::shared_ptr<const PcmData>(new PcmData(std::move(samples), view, channels));
}

std::shared_ptr<const PcmData> PcmData::view(std::span<const std::int16_t> samples, int channels) {
    return std::shared_ptr<const PcmData>(new PcmData({}, samples, channels));
}

PcmData::PcmData(std::vector<std::int16_t> owned, std::span<const std::int16_t> samples, int channels)
    : owned_(std::move(owned)), samples_(samples), channels_(channels == 1 ? 1 : 2) {}

std::int64_t PcmData::frames() const { return static_cast<std::int64_t>(samples_.size()) / channels_; }

// 88200 stereo samples are 44100 frames, or 1000 ms.
double PcmData::lengthMilliseconds() const { return static_cast<double>(frames()) * 1000.0 / SAMPLE_RATE; }

}  // namespace platform::media
