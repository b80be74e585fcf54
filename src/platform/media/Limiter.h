#pragma once

namespace platform::media {

// The master bus's guard against pile-ups: keeps a mix of interleaved stereo floats
// below full scale without the flat tops of a hard clip.
//
// Below THRESHOLD nothing is touched, bit for bit, so an ordinary mix sounds exactly as
// mixed. Above it the gain falls at once to what the loudest frame of a short block
// needs, holds a moment and comes back slowly; what still overshoots while the gain
// moves is bent smoothly towards full scale, never reaching it. No look-ahead: nothing
// is delayed.
//
// Render side only: no allocation, no locks.
class Limiter {
public:
    static constexpr float THRESHOLD = 0.95f;

    // In place, `frames` frames of two floats each.
    void process(float* interleaved, int frames);
    // Back to full gain at once.
    void reset();

private:
    void limitBlock(float* block, int frames, float peak);

    // The loudness the gain is set for; THRESHOLD exactly while the gain is 1.
    float level_ = THRESHOLD;
    float gain_ = 1.0f;
    // Blocks the level stays where it is before it falls back.
    int holdLeft_ = 0;
};

}  // namespace platform::media
