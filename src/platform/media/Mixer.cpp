/*
 * Mixes voices of 16-bit samples into interleaved stereo floats, split into a control side and a
 * render side. The control calls turn into commands in a ring; render() applies them, adds up the
 * active voices and runs the limiter over the sum. A voice that ends comes back as a release in a
 * second ring, and draining that frees its slot and the sound it held. Each play has a generation
 * number, by which both sides tell it from earlier plays in the same slot. Each ring has one
 * writer and one reader, so each side must stay on one thread at a time.
 */
#include "platform/media/Mixer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <span>

#include "platform/media/Limiter.h"
#include "platform/media/SpscRing.h"

namespace platform::media {
namespace {

// Maps int16 samples onto -1 to just under 1: -32768 becomes -1.0.
constexpr float SAMPLE_SCALE = 1.0f / 32768.0f;
// Frames mixed per step of the plain loops: a fixed count the compiler turns into
// vector code without a scalar tail inside.
constexpr int BLOCK = 16;

// A message from the control side to the render side. Its pointers own nothing: the slot's shared
// pointers keep the sound alive until the voice's release is drained.
struct Command {
    enum class Kind { Start, Stop, SetGains };
    Kind kind = Kind::Start;
    int slot = 0;
    std::uint32_t generation = 0;
    const std::int16_t* samples = nullptr;
    PcmStream* stream = nullptr;
    int channels = 2;
    std::int64_t frames = 0;
    std::int64_t startFrame = 0;
    std::int64_t repeatFrame = 0;
    int repeats = 0;
    float gainLeft = 0;
    float gainRight = 0;
};

// The render side's word that it no longer touches the voice's sound. `finished` tells a play that
// reached its end from one that a stop faded out.
struct Release {
    int slot = 0;
    std::uint32_t generation = 0;
    bool finished = false;
};

// What the render side knows of a voice. Gains carry the int16 scale already.
struct Voice {
    const std::int16_t* samples = nullptr;
    // A sound decoded as it plays, in place of samples.
    PcmStream* stream = nullptr;
    int channels = 2;
    std::int64_t frames = 0;
    std::int64_t repeatFrame = 0;
    std::int64_t position = 0;
    int repeatsLeft = 0;
    float gainLeft = 0;
    float gainRight = 0;
    // The gains move towards these by one step a frame; rampLeft counts the frames still to go,
    // and 0 means the gains are steady.
    float targetLeft = 0;
    float targetRight = 0;
    float stepLeft = 0;
    float stepRight = 0;
    int rampLeft = 0;
    std::uint32_t generation = 0;
    bool active = false;
    // Set when a stop is applied. The voice is still mixed until its ramp to 0 ends, and later
    // commands for it are ignored.
    bool stopping = false;
};

// What the control side knows of a voice slot.
struct Slot {
    // While the slot is busy, one of these two holds what the voice plays.
    std::shared_ptr<const PcmData> pcm;
    std::shared_ptr<PcmStream> stream;
    std::uint32_t generation = 0;
    bool busy = false;
    // A stop was asked for. The voice is then not reported as finished, even if it reached its end
    // before the render side saw the stop.
    bool stopped = false;
};

// Generation in the high half, frame in the low: generation 3 at frame 5 is 0x0000000300000005. As
// both travel in one atomic word, a reader cannot pair one play's frame with another's generation.
std::uint64_t packPosition(std::uint32_t generation, std::int64_t frame) {
    return (std::uint64_t{generation} << 32) | static_cast<std::uint32_t>(frame);
}

// std::clamp would let a NaN through, so it is caught here: a volume that is not finite becomes
// silence, a pan the centre.
float finiteOr0(double value) { return std::isfinite(value) ? static_cast<float>(value) : 0.0f; }

// Left and right gain of a volume and a pan: the centre leaves both sides at full, a pan
// turns the other side down.
void gainsOf(double volume, double pan, float& left, float& right) {
    // Volume 0.8 with pan 0.5 gives 0.4 on the left and 0.8 on the right, before the sample scale.
    const float v = std::clamp(finiteOr0(volume), 0.0f, 1.0f);
    const float p = std::clamp(finiteOr0(pan), -1.0f, 1.0f);
    left = v * (p > 0 ? 1 - p : 1.0f) * SAMPLE_SCALE;
    right = v * (p < 0 ? 1 + p : 1.0f) * SAMPLE_SCALE;
}

// Adds to `out` and never overwrites it, so that voices sum. Of 40 frames, two blocks of 16 go
// through the first loop and the other 8 through the second.
void mixStereo(float* __restrict out, const std::int16_t* __restrict in, int frames, float left, float right) {
    int i = 0;
    for (; i + BLOCK <= frames; i += BLOCK) {
        float* o = out + 2 * i;
        const std::int16_t* s = in + 2 * i;
        for (int k = 0; k < 2 * BLOCK; k += 2) {
            o[k] += static_cast<float>(s[k]) * left;
            o[k + 1] += static_cast<float>(s[k + 1]) * right;
        }
    }
    for (; i < frames; ++i) {
        out[2 * i] += static_cast<float>(in[2 * i]) * left;
        out[2 * i + 1] += static_cast<float>(in[2 * i + 1]) * right;
    }
}

// As mixStereo, with the one sample of each frame going to both sides.
void mixMono(float* __restrict out, const std::int16_t* __restrict in, int frames, float left, float right) {
    int i = 0;
    for (; i + BLOCK <= frames; i += BLOCK) {
        float* o = out + 2 * i;
        const std::int16_t* s = in + i;
        for (int k = 0; k < BLOCK; ++k) {
            const float sample = static_cast<float>(s[k]);
            o[2 * k] += sample * left;
            o[2 * k + 1] += sample * right;
        }
    }
    for (; i < frames; ++i) {
        const float sample = static_cast<float>(in[i]);
        out[2 * i] += sample * left;
        out[2 * i + 1] += sample * right;
    }
}

// The gains move by one step a frame; the last frame of the ramp lands on the target.
void mixRamp(Voice& voice, float* __restrict out, const std::int16_t* __restrict in, int frames) {
    // In mono the stride is 1 and `right` 0, so both sides read the same sample; in stereo they
    // are 2 and 1.
    const int stride = voice.channels;
    const int right = stride - 1;
    for (int i = 0; i < frames; ++i) {
        voice.gainLeft += voice.stepLeft;
        voice.gainRight += voice.stepRight;
        out[2 * i] += static_cast<float>(in[stride * i]) * voice.gainLeft;
        out[2 * i + 1] += static_cast<float>(in[stride * i + right]) * voice.gainRight;
    }
    // Callers pass at most rampLeft frames, so this does not fall below 0. Copying the targets at
    // the end sheds the rounding of the repeated additions; a gain meant to be 0 is then exactly
    // 0, which the mixing code tests for.
    voice.rampLeft -= frames;
    if (voice.rampLeft == 0) {
        voice.gainLeft = voice.targetLeft;
        voice.gainRight = voice.targetRight;
    }
}

// The ramp goes on over frames that have nothing to mix.
void rampOver(Voice& voice, int frames) {
    // Keeps the ramp moving without samples, so that a stop also completes on a stream that has
    // nothing to read.
    const int count = std::min(frames, voice.rampLeft);
    voice.gainLeft += voice.stepLeft * static_cast<float>(count);
    voice.gainRight += voice.stepRight * static_cast<float>(count);
    voice.rampLeft -= count;
    if (voice.rampLeft == 0) {
        voice.gainLeft = voice.targetLeft;
        voice.gainRight = voice.targetRight;
    }
}

// Starts from the gains of this moment, so a change that arrives in the middle of a ramp bends it
// without a jump. The new ramp has its full length again.
void rampTo(Voice& voice, float left, float right) {
    voice.targetLeft = left;
    voice.targetRight = right;
    voice.stepLeft = (left - voice.gainLeft) / Mixer::RAMP_FRAMES;
    voice.stepRight = (right - voice.gainRight) / Mixer::RAMP_FRAMES;
    voice.rampLeft = Mixer::RAMP_FRAMES;
}

}  // namespace

// The members are grouped by the side that may touch them; while rendering goes on, only the two
// rings and the positions are used by both.
struct Mixer::Impl {
    // Render side.
    std::array<Voice, CHANNELS> voices{};
    Limiter limiter;
    // Shared: commands in, releases out, positions published.
    SpscRing<Command, 1024> commands;
    SpscRing<Release, 2 * CHANNELS> releases;
    std::array<std::atomic<std::uint64_t>, CHANNELS> positions{};
    // Control side.
    std::array<Slot, CHANNELS> slots{};
    // Not set back by reset(), so an id from before a reset does not match a voice started soon
    // after it.
    std::uint32_t nextGeneration = 1;
    // Commands the ring had no room for, oldest first.
    std::deque<Command> overflow;
    // Voices that played to their end and await collect(); starting another voice can drain their
    // releases earlier.
    std::vector<VoiceId> finishedPending;

    // Takes a free slot for the voice `command` starts, keeping what it plays (`pcm` or
    // `stream`) alive until the render side lets it go, and sends the start; no voice when
    // every slot plays.
    VoiceId startVoice(Command command, std::shared_ptr<const PcmData> pcm, std::shared_ptr<PcmStream> stream) {
        // Makes slots whose voices have ended since the last drain available to this start.
        drainReleases();
        const auto free = std::find_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.busy; });
        if (free == slots.end()) return {};
        const int slot = static_cast<int>(free - slots.begin());
        const std::uint32_t generation = nextGeneration++;
        // On wrap-around 0 is skipped, as it is the generation of an empty slot.
        if (nextGeneration == 0) nextGeneration = 1;
        command.kind = Command::Kind::Start;
        command.slot = slot;
        command.generation = generation;
        *free = Slot{std::move(pcm), std::move(stream), generation, true, false};
        // Published before the command goes out, so that positionFrames() answers for the new
        // voice at once, even before the next render.
        positions[static_cast<std::size_t>(slot)].store(packPosition(generation, command.startFrame),
                                                        std::memory_order_release);
        // Sent last: by now the slot owns the sound, so the command's raw pointer is valid
        // whenever the render side takes it.
        send(command);
        return {slot, generation};
    }

    void send(const Command& command) {
        flushOverflow();
        // While older commands wait, a new one queues behind them. A stop that overtook its own
        // start would be ignored, and the voice would play on.
        if (!overflow.empty() || !commands.push(command)) overflow.push_back(command);
    }

    void flushOverflow() {
        while (!overflow.empty() && commands.push(overflow.front())) overflow.pop_front();
    }

    void drainReleases() {
        Release release;
        while (releases.pop(release)) {
            Slot& slot = slots[static_cast<std::size_t>(release.slot)];
            // Only the release of the play that the slot holds now may free it.
            if (!slot.busy || slot.generation != release.generation) continue;
            if (release.finished && !slot.stopped) finishedPending.push_back({release.slot, release.generation});
            // The slot's references are dropped here, on the control side, so that render() is not
            // the one to free a sound's memory.
            slot.busy = false;
            slot.pcm.reset();
            slot.stream.reset();
        }
    }

    // Render side.
    void apply(const Command& command) {
        Voice& voice = voices[static_cast<std::size_t>(command.slot)];
        switch (command.kind) {
            case Command::Kind::Start:
                // Clears what the last voice left. The gains begin at 0, so the ramp below fades
                // the sound in.
                voice = Voice{};
                voice.samples = command.samples;
                voice.stream = command.stream;
                voice.channels = command.channels;
                voice.frames = command.frames;
                voice.repeatFrame = command.repeatFrame;
                voice.position = command.startFrame;
                voice.repeatsLeft = command.repeats;
                voice.generation = command.generation;
                voice.active = true;
                // The stream's writer keeps within a ring of its reader, so it has to learn where
                // reading begins.
                if (voice.stream != nullptr) voice.stream->readTo(voice.position);
                rampTo(voice, command.gainLeft, command.gainRight);
                break;
            case Command::Kind::Stop:
                // Dropped when the voice has ended, when the slot has gone on to another play, or
                // when the fade already runs, which a second stop would start over.
                if (!voice.active || voice.generation != command.generation || voice.stopping) break;
                voice.stopping = true;
                rampTo(voice, 0, 0);
                break;
            case Command::Kind::SetGains:
                // During a stop's fade a new gain would turn the ramp away from 0, and the voice
                // would be cut off while still audible.
                if (!voice.active || voice.generation != command.generation || voice.stopping) break;
                rampTo(voice, command.gainLeft, command.gainRight);
                break;
        }
    }

    // Ends the voice for the render side. The slot stays busy until the control side drains the
    // release.
    void release(int slot, Voice& voice, bool finished) {
        voice.active = false;
        positions[static_cast<std::size_t>(slot)].store(packPosition(voice.generation, voice.position),
                                                        std::memory_order_release);
        // Never full: a slot is reused only after its release was taken.
        releases.push({slot, voice.generation, finished});
    }

    // Mixes `span` frames of samples, or goes over them silent when there are none.
    // True when a stop's ramp ended in them.
    static bool mixSpan(Voice& voice, float* target, const std::int16_t* in, int span) {
        // Goes no further than the ramp's end, so that the steady loops take over from there. The
        // trimmed span is not handed back: the caller works it out from the rampLeft it saw before
        // the call.
        if (voice.rampLeft > 0) {
            span = std::min(span, voice.rampLeft);
            if (in != nullptr) {
                mixRamp(voice, target, in, span);
            } else {
                rampOver(voice, span);
            }
            return voice.rampLeft == 0 && voice.stopping;
        }
        // With both gains at 0 the samples are skipped, while the caller still moves the position
        // on.
        if (in != nullptr && (voice.gainLeft != 0 || voice.gainRight != 0)) {
            if (voice.channels == 2) {
                mixStereo(target, in, span, voice.gainLeft, voice.gainRight);
            } else {
                mixMono(target, in, span, voice.gainLeft, voice.gainRight);
            }
        }
        return false;
    }

    // Fills the buffer in pieces, each bounded by the stream's end, the ring's end, the frames
    // available and the ramp. It returns early when the stream ends or a stop's fade is over.
    void mixStream(int slot, Voice& voice, float* out, int frames) {
        PcmStream& stream = *voice.stream;
        const bool waits = stream.readerWaits();
        int done = 0;
        while (done < frames) {
            // Asked again on each turn; while there is no value, the other bounds alone limit the
            // piece.
            const std::optional<std::int64_t> end = stream.endFrame();
            if (end && voice.position >= *end) {
                release(slot, voice, !voice.stopping);
                return;
            }
            int span = frames - done;
            // With the end at frame 1000, the position at 900 and 256 frames wanted, 100 are
            // taken.
            if (end) span = static_cast<int>(std::min<std::int64_t>(span, *end - voice.position));
            // No more than one read hands out: the frames up to the ring's end. The writer
            // stops a ring ahead of this reader, so a wait for more would never end.
            span = static_cast<int>(
                std::min<std::int64_t>(span, PcmStream::CAPACITY_FRAMES - voice.position % PcmStream::CAPACITY_FRAMES));
            // Has to come before the read, which takes only what is there.
            if (waits) stream.waitUntil(voice.position + span);
            // When nothing can be read the piece passes in silence but the position still
            // advances, so late frames cost a gap and do not delay the rest.
            const std::span<const std::int16_t> in = stream.readable(voice.position, span);
            if (!in.empty()) {
                // From samples to frames: 512 stereo samples are 256 frames.
                span = static_cast<int>(in.size()) / voice.channels;
            } else if (const std::int64_t written = stream.written(); written > voice.position) {
                // Silent only up to what has been written; the next turn tries to read from there.
                span = static_cast<int>(std::min<std::int64_t>(span, written - voice.position));
            }
            // With a stop's ramp only part of the span may be mixed.
            const int before = voice.rampLeft;
            const bool stopped = mixSpan(voice, out + 2 * done, in.empty() ? nullptr : in.data(), span);
            // The same trim as in mixSpan: with a span of 100 and 40 frames of ramp left, the
            // position moves by 40 and the next turn mixes the rest at the steady gain.
            if (before > 0) span = std::min(span, before);
            voice.position += span;
            done += span;
            // Told only after mixing, since the writer may reuse the room behind the reader.
            stream.readTo(voice.position);
            if (stopped) {
                release(slot, voice, false);
                return;
            }
        }
        // For a voice that plays on; one that ended had its last position published by release().
        positions[static_cast<std::size_t>(slot)].store(packPosition(voice.generation, voice.position),
                                                        std::memory_order_release);
    }

    void mixVoice(int slot, Voice& voice, float* out, int frames) {
        if (voice.stream != nullptr) {
            mixStream(slot, voice, out, frames);
            return;
        }
        int done = 0;
        while (done < frames) {
            // At least 1 on each turn, so the loop moves on: start() refuses a start frame at or
            // past the end, and allows repeats only from a frame before it.
            int span = static_cast<int>(std::min<std::int64_t>(frames - done, voice.frames - voice.position));
            const std::int16_t* in = voice.samples + voice.position * voice.channels;
            float* target = out + 2 * done;
            bool rampEnded = false;
            if (voice.rampLeft > 0) {
                span = std::min(span, voice.rampLeft);
                mixRamp(voice, target, in, span);
                rampEnded = voice.rampLeft == 0;
            } else if (voice.gainLeft != 0 || voice.gainRight != 0) {
                if (voice.channels == 2) {
                    mixStereo(target, in, span, voice.gainLeft, voice.gainRight);
                } else {
                    mixMono(target, in, span, voice.gainLeft, voice.gainRight);
                }
            }
            voice.position += span;
            done += span;
            // Looked at before the repeat below, so that a voice already faded out does not begin
            // another pass.
            if (rampEnded && voice.stopping) {
                release(slot, voice, false);
                return;
            }
            if (voice.position >= voice.frames) {
                // Two repeats make three passes: one from the start frame and two from
                // repeatFrame.
                if (voice.repeatsLeft == 0) {
                    // Reaching the end in the middle of a stop's fade counts as stopped, not
                    // finished.
                    release(slot, voice, !voice.stopping);
                    return;
                }
                --voice.repeatsLeft;
                voice.position = voice.repeatFrame;
            }
        }
        positions[static_cast<std::size_t>(slot)].store(packPosition(voice.generation, voice.position),
                                                        std::memory_order_release);
    }
};

// Room for one ended voice per slot, so that noting them does not normally allocate.
Mixer::Mixer() : impl_(std::make_unique<Impl>()) { impl_->finishedPending.reserve(CHANNELS); }
Mixer::~Mixer() = default;

Mixer::VoiceId Mixer::start(std::shared_ptr<const PcmData> pcm, std::int64_t startFrame, int repeats, double volume,
                            double pan, std::optional<std::int64_t> repeatFrame) {
    // Positions cross threads as 32 bits; no sound the program plays comes near that.
    if (!pcm || pcm->frames() <= 0 || pcm->frames() > std::numeric_limits<std::uint32_t>::max()) return {};
    // A start below 0 plays from the beginning.
    startFrame = std::max<std::int64_t>(0, startFrame);
    if (startFrame >= pcm->frames()) return {};
    Command command;
    command.samples = pcm->samples().data();
    command.channels = pcm->channels();
    command.frames = pcm->frames();
    command.startFrame = startFrame;
    command.repeatFrame = std::max<std::int64_t>(0, repeatFrame.value_or(startFrame));
    // A repeat frame at or past the end would leave nothing to repeat, so the sound plays once; a
    // negative count is taken as 0.
    command.repeats = command.repeatFrame < pcm->frames() ? std::max(0, repeats) : 0;
    gainsOf(volume, pan, command.gainLeft, command.gainRight);
    return impl_->startVoice(command, std::move(pcm), nullptr);
}

Mixer::VoiceId Mixer::startStream(std::shared_ptr<PcmStream> stream, std::int64_t startFrame, double volume,
                                  double pan) {
    if (!stream) return {};
    startFrame = std::max<std::int64_t>(0, startFrame);
    // The frame count and the repeats stay 0: the end is asked of the stream while it plays, and
    // it plays once.
    Command command;
    command.stream = stream.get();
    command.channels = stream->channels();
    command.startFrame = startFrame;
    gainsOf(volume, pan, command.gainLeft, command.gainRight);
    return impl_->startVoice(command, nullptr, std::move(stream));
}

// Asks for a fade to silence. The slot stays busy, and its position readable, until that has been
// rendered and the release drained. Ids of voices that ended or were replaced are ignored.
void Mixer::stop(VoiceId voice) {
    if (voice.slot < 0 || voice.slot >= CHANNELS) return;
    Slot& slot = impl_->slots[static_cast<std::size_t>(voice.slot)];
    if (!slot.busy || slot.generation != voice.generation || slot.stopped) return;
    slot.stopped = true;
    Command command;
    command.kind = Command::Kind::Stop;
    command.slot = voice.slot;
    command.generation = voice.generation;
    impl_->send(command);
}

// Sets volume and pan together; the render side glides to the new gains over RAMP_FRAMES.
void Mixer::setVolume(VoiceId voice, double volume, double pan) {
    if (voice.slot < 0 || voice.slot >= CHANNELS) return;
    const Slot& slot = impl_->slots[static_cast<std::size_t>(voice.slot)];
    if (!slot.busy || slot.generation != voice.generation || slot.stopped) return;
    Command command;
    command.kind = Command::Kind::SetGains;
    command.slot = voice.slot;
    command.generation = voice.generation;
    gainsOf(volume, pan, command.gainLeft, command.gainRight);
    impl_->send(command);
}

// The frame reached at the end of the voice's last render, or its start frame before the first. It
// is -1 once the slot has been freed or given to another play.
std::int64_t Mixer::positionFrames(VoiceId voice) const {
    if (voice.slot < 0 || voice.slot >= CHANNELS) return -1;
    const Slot& slot = impl_->slots[static_cast<std::size_t>(voice.slot)];
    if (!slot.busy || slot.generation != voice.generation) return -1;
    const std::uint64_t packed = impl_->positions[static_cast<std::size_t>(voice.slot)].load(std::memory_order_acquire);
    if (static_cast<std::uint32_t>(packed >> 32) != voice.generation) return -1;
    return static_cast<std::int64_t>(packed & 0xffffffffu);
}

// Appends to `finished` without clearing it. It also retries the overflow, so that held-back
// commands get out even when no new one is sent.
void Mixer::collect(std::vector<VoiceId>& finished) {
    impl_->flushOverflow();
    impl_->drainReleases();
    finished.insert(finished.end(), impl_->finishedPending.begin(), impl_->finishedPending.end());
    impl_->finishedPending.clear();
}

// Counts slots as the control side knows them: a voice that ended after the last drain is still
// included.
int Mixer::busyVoices() const {
    return static_cast<int>(
        std::count_if(impl_->slots.begin(), impl_->slots.end(), [](const Slot& s) { return s.busy; }));
}

// Writes the state of both sides directly, so render() must not run meanwhile. The sounds are let
// go at once, with no fade and no report of an end.
void Mixer::reset() {
    Impl& impl = *impl_;
    impl.commands.clear();
    impl.releases.clear();
    impl.overflow.clear();
    impl.finishedPending.clear();
    for (std::size_t i = 0; i < CHANNELS; ++i) {
        impl.voices[i] = Voice{};
        impl.slots[i] = Slot{};
        impl.positions[i].store(0, std::memory_order_relaxed);
    }
    impl.limiter.reset();
}

void Mixer::render(float* out, int frames) {
    if (frames <= 0) return;
    // The voices add to the buffer, so it has to start at zero; with no active voice it stays
    // silent.
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    Impl& impl = *impl_;
    // All waiting commands are applied before mixing, so they take effect from the first frame of
    // this call.
    Command command;
    while (impl.commands.pop(command)) impl.apply(command);
    for (int slot = 0; slot < CHANNELS; ++slot) {
        Voice& voice = impl.voices[static_cast<std::size_t>(slot)];
        if (voice.active) impl.mixVoice(slot, voice, out, frames);
    }
    // Run on the sum, since voices that are each in range can exceed it together. It also runs
    // when no voice plays, which lets its gain recover.
    impl.limiter.process(out, frames);
}

}  // namespace platform::media
