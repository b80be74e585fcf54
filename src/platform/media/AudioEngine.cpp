#include "platform/media/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/ErrorHook.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Singletons.h"
#include "platform/core/UncaughtErrors.h"
#include "platform/media/PcmData.h"
#include "platform/media/PcmStream.h"
#include "platform/media/SoundChannel.h"

namespace platform::media {
namespace {
// A test starts from what a fresh process has.
[[maybe_unused]] const bool resetWithSingletons = core::Singletons::atReset([] {
    AudioEngine::main().reset();
    AudioEngine::main().setPlaybackMode({});
});

// The frame a play starts from: below 0 or not finite, the first.
double framesAt(double milliseconds) {
    if (!std::isfinite(milliseconds) || milliseconds < 0) return 0;
    return std::floor(milliseconds * PcmData::SAMPLE_RATE / 1000.0);
}

// Clock-driven audio is rendered in pieces of this many frames (the size of a device's
// buffer), so the scratch buffer is made once.
constexpr int RENDER_FRAMES = 1024;

}  // namespace

AudioEngine& AudioEngine::main() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine() : scratch_(2 * RENDER_FRAMES), clockStartMilliseconds_(0) {
    // No more channels play, or end in a tick, than there are voices.
    playing_.reserve(Mixer::CHANNELS);
    finished_.reserve(Mixer::CHANNELS);
    completions_.reserve(Mixer::CHANNELS);
    telling_.reserve(Mixer::CHANNELS);
}

AudioEngine::~AudioEngine() {
    if (completionsTask_) core::EventQueue::main().cancel(*completionsTask_);
}

void AudioEngine::reset() {
    mixer_.reset();
    playing_.clear();
    finished_.clear();
    completions_.clear();
    if (completionsTask_) core::EventQueue::main().cancel(*std::exchange(completionsTask_, std::nullopt));
    capture_ = nullptr;
    renderedFrames_ = 0;
    clockStartMilliseconds_ = 0;
    deviceDriven_ = false;
    shortageReported_ = false;
}

std::shared_ptr<SoundChannel> AudioEngine::play(std::shared_ptr<const PcmData> pcm, double startMilliseconds, int loops,
                                                const SoundTransform& transform,
                                                std::optional<double> repeatFromMilliseconds,
                                                std::shared_ptr<SoundChannel> reuse) {
    if (!pcm) return nullptr;
    const double startFrames = framesAt(startMilliseconds);
    const std::int64_t endFrame = pcm->frames();
    if (startFrames >= static_cast<double>(endFrame)) return nullptr;
    const auto startFrame = static_cast<std::int64_t>(startFrames);
    // Past the end there is nothing to repeat; the mixer leaves the repeats out.
    const std::optional<std::int64_t> repeatFrame =
        repeatFromMilliseconds ? std::optional(static_cast<std::int64_t>(
                                     std::min(framesAt(*repeatFromMilliseconds), static_cast<double>(endFrame))))
                               : std::nullopt;
    const Mixer::VoiceId voice =
        mixer_.start(std::move(pcm), startFrame, loops, transform.volume, transform.pan, repeatFrame);
    if (!voice) {
        reportShortage();
        return nullptr;
    }
    std::shared_ptr<SoundChannel> channel;
    if (reuse != nullptr && reuse->hasEnded() && &reuse->engine() == this) {
        channel = std::move(reuse);
        channel->arm(SoundChannel::Key{}, voice, startFrame, endFrame, transform);
    } else {
        channel = std::make_shared<SoundChannel>(SoundChannel::Key{}, *this, voice, startFrame, endFrame, transform);
    }
    playing_.push_back(channel);
    return channel;
}

std::shared_ptr<SoundChannel> AudioEngine::playStream(std::shared_ptr<PcmStream> stream, double startMilliseconds,
                                                      const SoundTransform& transform, bool exact) {
    if (!stream) return nullptr;
    const auto startFrame = static_cast<std::int64_t>(framesAt(startMilliseconds));
    // A render on the device's thread never waits; the program's clock waits for the sound
    // as the pictures do.
    stream->setReaderWaits(exact && !deviceDriven_);
    const Mixer::VoiceId voice = mixer_.startStream(std::move(stream), startFrame, transform.volume, transform.pan);
    if (!voice) {
        reportShortage();
        return nullptr;
    }
    // The stream's length is not known yet: a channel that played out says it stands at
    // its start. The video that plays it never asks.
    auto channel = std::make_shared<SoundChannel>(SoundChannel::Key{}, *this, voice, startFrame, startFrame, transform);
    playing_.push_back(channel);
    return channel;
}

void AudioEngine::advanceTo(std::int64_t milliseconds) {
    if (deviceDriven_) return;
    // After a device stopped driving, the clock takes over from where it is now.
    if (clockStartMilliseconds_ < 0)
        clockStartMilliseconds_ = milliseconds - renderedFrames_ * 1000 / PcmData::SAMPLE_RATE;
    const std::int64_t due =
        std::max<std::int64_t>(0, milliseconds - clockStartMilliseconds_) * PcmData::SAMPLE_RATE / 1000;
    if (due <= renderedFrames_) return;
    // Silence nobody hears needs no mixing.
    if (capture_ == nullptr && mixer_.busyVoices() == 0) {
        renderedFrames_ = due;
        return;
    }
    while (renderedFrames_ < due) {
        const int frames = static_cast<int>(std::min<std::int64_t>(RENDER_FRAMES, due - renderedFrames_));
        mixer_.render(scratch_.data(), frames);
        if (capture_ != nullptr) capture_->insert(capture_->end(), scratch_.begin(), scratch_.begin() + 2 * frames);
        renderedFrames_ += frames;
    }
}

void AudioEngine::captureInto(std::vector<float>* buffer) { capture_ = buffer; }

void AudioEngine::setDeviceDriven(bool deviceDriven) {
    if (deviceDriven_ && !deviceDriven) clockStartMilliseconds_ = -1;
    deviceDriven_ = deviceDriven;
}

void AudioEngine::deliverCompletions() {
    mixer_.collect(finished_);
    for (const Mixer::VoiceId& voice : finished_) {
        const auto found = std::find_if(playing_.begin(), playing_.end(),
                                        [&voice](const auto& channel) { return channel->voice() == voice; });
        if (found == playing_.end()) continue;
        // Held until it has heard of its end, even when the game dropped it long ago.
        completions_.push_back({std::move(*found), voice});
        playing_.erase(found);
    }
    finished_.clear();
    // One task tells the tick's completions in turn: a task per channel would allocate
    // at every sound's end.
    if (!completions_.empty() && !completionsTask_) {
        completionsTask_ = core::EventQueue::main().post([this] { dispatchCompletions(); });
    }
    // The pile-up is over once half the voices are free: a later one is news again.
    if (shortageReported_ && mixer_.busyVoices() <= Mixer::CHANNELS / 2) shortageReported_ = false;
}

void AudioEngine::dispatchCompletions() {
    completionsTask_.reset();
    telling_.swap(completions_);
    // Each on its own, as separate tasks would be: a listener that throws ends its own
    // dispatch only.
    for (const Completion& completion : telling_) {
        core::UncaughtErrors::guard([&completion] { completion.channel->voiceFinished(completion.voice); });
    }
    telling_.clear();
}

void AudioEngine::reportShortage() {
    // Other refusals are plays of nothing; and one report of a pile-up is enough, or a
    // busy scene would report every sound it tries.
    if (shortageReported_ || mixer_.busyVoices() < Mixer::CHANNELS) return;
    shortageReported_ = true;
    core::ErrorHook::report("no free sound voice: all " + std::to_string(Mixer::CHANNELS) +
                            " are playing, a sound is dropped");
}

void AudioEngine::forget(const SoundChannel& channel) {
    std::erase_if(playing_, [&channel](const auto& entry) { return entry.get() == &channel; });
}

}  // namespace platform::media
