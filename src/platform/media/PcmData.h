#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace platform::media {

// Decoded audio in the mixer's own format: 16-bit samples at 44.1 kHz, one or two
// channels (interleaved). Immutable once made and shared by every channel that plays it,
// so a sound may be released while its last channel still sounds.
class PcmData {
public:
    static constexpr int SAMPLE_RATE = 44100;

    // Owns its samples; channels is 1 or 2 and the sample count a multiple of it.
    static std::shared_ptr<const PcmData> own(std::vector<std::int16_t> samples, int channels);
    // Views samples that live as long as the program (audio compiled into it).
    static std::shared_ptr<const PcmData> view(std::span<const std::int16_t> samples, int channels);

    int channels() const { return channels_; }
    std::int64_t frames() const;
    std::span<const std::int16_t> samples() const { return samples_; }
    double lengthMilliseconds() const;

private:
    PcmData(std::vector<std::int16_t> owned, std::span<const std::int16_t> samples, int channels);

    std::vector<std::int16_t> owned_;
    std::span<const std::int16_t> samples_;
    int channels_ = 2;
};

}  // namespace platform::media
