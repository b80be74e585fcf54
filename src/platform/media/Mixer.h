#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/media/PcmData.h"
#include "platform/media/PcmStream.h"

namespace platform::media {

// A fixed number of voices mixed into 44.1 kHz interleaved stereo floats.
//
// Two sides. The control side (the main thread) starts, stops and turns voices and
// learns which ended; the render side (the audio device's thread, or the headless host
// on the main thread) mixes. Commands cross in a fixed-size lock-free queue and the
// render side never allocates, blocks (but for a stream whose reader waits: see
// startStream) or calls game code. A voice keeps its PCM alive
// from the control side until the render side reports it released, so the render side
// never frees memory either.
//
// Volume changes, stops and starts are ramped over RAMP_FRAMES so that they never click;
// the wrap of a repeat is not (the samples join as they are). The sum passes a Limiter,
// so that a pile-up of loud voices never clips hard.
class Mixer {
public:
    static constexpr int CHANNELS = 32;
    static constexpr int RAMP_FRAMES = 256;

    // A voice as the control side knows it; the generation tells a reused slot apart.
    struct VoiceId {
        int slot = -1;
        std::uint32_t generation = 0;
        explicit operator bool() const { return slot >= 0; }
        bool operator==(const VoiceId&) const = default;
    };

    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Control side. Plays pcm from startFrame to its end, then `repeats` more times from
    // repeatFrame (startFrame when not given; below 0: 0; at or past the end: no
    // repeats), each repeat joined to the pass before it sample for sample. No voice (a
    // false id) when every voice is busy or there is nothing to play. Volumes are clamped
    // to 0..1 and pans to -1..1; a value that is not finite counts as 0.
    VoiceId start(std::shared_ptr<const PcmData> pcm, std::int64_t startFrame, int repeats, double volume, double pan,
                  std::optional<std::int64_t> repeatFrame = std::nullopt);
    // Plays a sound decoded as it plays from frame startFrame to the stream's end, once.
    // Where the reader waits (see PcmStream), the render waits for the frames it mixes;
    // elsewhere frames not yet written are silence. No voice when every voice is busy.
    VoiceId startStream(std::shared_ptr<PcmStream> stream, std::int64_t startFrame, double volume, double pan);
    // Fades the voice out over the ramp; it ends without a completion.
    void stop(VoiceId voice);
    void setVolume(VoiceId voice, double volume, double pan);
    // The frame within the PCM the voice has reached (startFrame before it has rendered);
    // -1 for a voice that is over.
    std::int64_t positionFrames(VoiceId voice) const;
    // Frees the slots the render side released and hands out the voices that played to
    // their end since the last call (not stopped ones), in the order they ended.
    void collect(std::vector<VoiceId>& finished);
    // Voices started and not yet released.
    int busyVoices() const;
    // Silences and frees every voice at once. Only while nothing renders concurrently
    // (a host starting a run afresh, a test).
    void reset();

    // Render side: mixes `frames` frames into out (2 x frames floats, overwritten).
    void render(float* out, int frames);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::media
