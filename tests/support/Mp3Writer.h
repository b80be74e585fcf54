#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_support {

// 44.1 kHz samples (1 or 2 channels interleaved) encoded with LAME as a CBR MP3 file
// with its gapless header (encoder delay/padding), for tests of loading.
void writeMp3(const std::filesystem::path& path, const std::vector<std::int16_t>& samples, int channels);
std::vector<std::uint8_t> encodeMp3(const std::vector<std::int16_t>& samples, int channels);
// The same at another sample rate, for tests of resampling.
std::vector<std::uint8_t> encodeMp3(const std::vector<std::int16_t>& samples, int channels, int sampleRate);

// A sine tone, for tests.
std::vector<std::int16_t> sineWave(double hz, int milliseconds, int channels, double amplitude = 0.5,
                                   int sampleRate = 44100);

}  // namespace test_support
