#include "platform/media/Limiter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/media/PcmData.h"

namespace platform::media {
namespace {

constexpr float T = Limiter::THRESHOLD;
// The gain follows the loudest frame of each block: short enough (0.36 ms) that the
// gain's steps are inaudible, long enough that the quiet test runs as vector code.
constexpr int BLOCK = 16;
// Blocks (20 ms) the level stays at a peak before it falls back: longer than a cycle of
// any tone above 50 Hz, so that the gain does not swing up between its peaks and
// overshoot at the next.
constexpr int HOLD_BLOCKS = PcmData::SAMPLE_RATE / 50 / BLOCK;
// How far the level falls in one block after the hold, as a ratio, so that the gain
// comes back evenly in decibels (1/e, 8.7 dB, in 100 ms) and reaches 1 exactly, after
// which quiet blocks are left alone.
const float RELEASE = std::exp(-static_cast<float>(BLOCK) / (0.1f * static_cast<float>(PcmData::SAMPLE_RATE)));

// Independent lanes, so that the compiler may take the maxima side by side (one running
// maximum it must keep in order).
constexpr int LANES = 8;

float peakOf(const float* samples, int count) {
    std::array<float, LANES> lanes{};
    int i = 0;
    for (; i + LANES <= count; i += LANES) {
        for (int k = 0; k < LANES; ++k) lanes[k] = std::max(lanes[k], std::fabs(samples[i + k]));
    }
    for (; i < count; ++i) lanes[0] = std::max(lanes[0], std::fabs(samples[i]));
    return *std::max_element(lanes.begin(), lanes.end());
}

// The gain moves from `from` by `step` a frame.
void applyGain(float* __restrict block, int frames, float from, float step) {
    for (int i = 0; i < 2 * frames; ++i) block[i] *= from + step * static_cast<float>(i / 2 + 1);
}

// As applyGain, and then above the threshold a sample is bent onto a curve that leaves
// it with slope 1 and approaches full scale without reaching it, so no two louder
// samples come out equal; below it the sample stays as it is, bit for bit. Free of
// branches (the excess is max(d, 0) spelt without one), so that a block of constant size
// runs as vector code.
void applyGainSoftly(float* __restrict block, int frames, float from, float step) {
    for (int i = 0; i < 2 * frames; ++i) {
        const float sample = block[i] * (from + step * static_cast<float>(i / 2 + 1));
        const float magnitude = std::fabs(sample);
        const float excess = magnitude - T;
        const float over = (excess + std::fabs(excess)) * 0.5f;
        block[i] = std::copysign(magnitude - over + over * (1 - T) / (1 - T + over), sample);
    }
}

// A whole block is given to `apply` with a constant count, so that it runs as vector code.
template <void (*APPLY)(float*, int, float, float)>
void inBlock(float* block, int frames, float from, float step) {
    if (frames == BLOCK) {
        APPLY(block, BLOCK, from, step);
    } else {
        APPLY(block, frames, from, step);
    }
}

}  // namespace

void Limiter::process(float* interleaved, int frames) {
    for (int done = 0; done < frames; done += BLOCK) {
        const int count = std::min(BLOCK, frames - done);
        float* block = interleaved + 2 * done;
        // Written with a constant count for the common case so that it runs as vector code.
        const float peak = count == BLOCK ? peakOf(block, 2 * BLOCK) : peakOf(block, 2 * count);
        if (peak <= T && level_ == T) continue;
        limitBlock(block, count, peak);
    }
}

void Limiter::limitBlock(float* block, int frames, float peak) {
    const float target = std::max(peak, T);
    if (target >= level_) {
        level_ = target;
        holdLeft_ = HOLD_BLOCKS;
    } else if (holdLeft_ > 0) {
        --holdLeft_;
    } else {
        level_ = std::max(target, level_ * RELEASE);
    }
    const float next = T / level_;
    // From the last block's gain to this one's across the block, so the gain never jumps.
    const float step = (next - gain_) / static_cast<float>(frames);
    // Only a block whose level rose can overshoot: the gain is still above what its peak
    // needs.
    const bool overshoots = peak * std::max(gain_, next) > T;
    if (overshoots) {
        inBlock<applyGainSoftly>(block, frames, gain_, step);
    } else {
        inBlock<applyGain>(block, frames, gain_, step);
    }
    gain_ = next;
}

void Limiter::reset() {
    level_ = T;
    gain_ = 1.0f;
    holdLeft_ = 0;
}

}  // namespace platform::media
