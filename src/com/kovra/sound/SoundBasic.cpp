#include "com/kovra/sound/SoundBasic.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "com/kovra/errors/throwError.h"
#include "platform/core/Convert.h"
#include "platform/core/Event.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundError.h"

namespace com::kovra::sound {
namespace {

using platform::core::Convert;
using platform::media::SoundChannel;
using platform::media::SoundError;

// Repeats asked of the platform for an endless sound; it starts again by itself when
// they run out.
constexpr int ENDLESS_REPEATS = 999;

std::string describe(const SoundError& error) { return std::to_string(error.errorID()) + " " + error.what(); }

// Every channel a sound may hold at once: the main one and the extra ones.
constexpr std::size_t MAX_CHANNELS = SoundBasic::MAX_EXTRA_CHANNELS + 1;

// A start position the platform can take: from the beginning when below 0 or unknown.
double startPosition(double milliseconds) { return std::isfinite(milliseconds) && milliseconds > 0 ? milliseconds : 0; }

}  // namespace

SoundBasic::SoundBasic(std::string id, std::string path, double volume, bool allowConcurrency, double generalVolume)
    : SoundLoader(std::move(id), std::move(path)),
      allowConcurrency_(allowConcurrency),
      volume_(checkedVolume(volume, 1, "volume")),
      generalVolume_(checkedVolume(generalVolume, 1, "master volume")) {
    resetSoundTransform();
    soundChannels_.reserve(MAX_CHANNELS);
    keptChannels_.reserve(MAX_CHANNELS);
}

SoundBasic::~SoundBasic() {
    // The channels may outlive this sound in the engine: none of them may call back
    // into it, and nothing could stop them any more.
    releaseChannels();
}

void SoundBasic::allowConcurrency(bool value) { allowConcurrency_ = value; }
bool SoundBasic::isPlaying() const { return isPlaying_; }
bool SoundBasic::isPaused() const { return isPaused_; }

void SoundBasic::play(bool isSync) {
    try {
        if (!isLoaded_) {
            isOnHold_ = true;
            return;
        }
        if (lengthMilliseconds() == 0) return;
        if (allowConcurrency_) {
            // A main channel that was stopped plays no more and takes no place among them.
            if (soundChannel_ && !soundChannel_->hasEnded())
                soundChannels_.insert(soundChannels_.begin(), soundChannel_);
            if (soundChannels_.size() > MAX_EXTRA_CHANNELS) {
                soundChannel_ = std::move(soundChannels_.back());
                soundChannels_.pop_back();
                stopChannel(soundChannel_);
            }
        } else if (isPlaying_) {
            stop();
        }
    } catch (const SoundError& error) {
        errors::throwError("problems on first part play sound " + describe(error));
    }
    try {
        isPaused_ = false;
        if (loops == -1 && isSync) {
            startEndlessPass(startPosition(initialTime), syncReturnTime_.value_or(initialTime));
        } else {
            startMainChannel(startPosition(initialTime), loops == -1 ? ENDLESS_REPEATS : loops);
        }
    } catch (const SoundError& error) {
        errors::throwError("problems on second part play sound " + describe(error));
    }
}

void SoundBasic::pause() {
    if (!isPlaying_ || !soundChannel_) return;
    isPlaying_ = false;
    isPaused_ = true;
    pauseTime_ = soundChannel_->position();
    stopChannel(soundChannel_);
    stopAllChannels();
}

int SoundBasic::currentPosition() const { return soundChannel_ ? Convert::toInt32(soundChannel_->position()) : 0; }

// A sound without audio (missing file, still loading, disposed) is 0 ms long.
int SoundBasic::lengthMilliseconds() const { return sound_ ? Convert::toInt32(sound_->length()) : 0; }

void SoundBasic::playOnPosition(int position) {
    const int noted = Convert::toInt32(initialTime);
    initialTime = position;
    syncReturnTime_ = noted;
    play(true);
    syncReturnTime_.reset();
    initialTime = noted;
}

void SoundBasic::resume() {
    if (!isPaused_) return;
    isPaused_ = false;
    const double from = pauseTime_ < lengthMilliseconds() ? pauseTime_ : pauseTime_ - 1;
    try {
        if (loops == -1) {
            startEndlessPass(startPosition(from), initialTime);
        } else {
            startMainChannel(startPosition(from), 0);
        }
    } catch (const SoundError& error) {
        errors::throwError("problems on second part play sound " + describe(error));
    }
}

void SoundBasic::stop() {
    stopChannel(soundChannel_);
    stopAllChannels();
    isPlaying_ = false;
    isPaused_ = false;
}

void SoundBasic::stopChannel(const std::shared_ptr<SoundChannel>& channel) {
    if (!channel) return;
    // A stopped channel never completes: its listener may stay for its next play.
    try {
        channel->stop();
    } catch (const SoundError& error) {
        errors::throwError("StopChannel " + describe(error));
    }
    keepForReuse(channel);
}

void SoundBasic::stopAllChannels() {
    // Each taken out before it is stopped: whatever a stop leads to finds it gone.
    while (!soundChannels_.empty()) {
        const std::shared_ptr<SoundChannel> channel = std::move(soundChannels_.back());
        soundChannels_.pop_back();
        stopChannel(channel);
    }
}

void SoundBasic::keepForReuse(const std::shared_ptr<SoundChannel>& channel) {
    if (!channel || std::find(keptChannels_.begin(), keptChannels_.end(), channel) != keptChannels_.end()) return;
    if (keptChannels_.size() < MAX_CHANNELS) {
        keptChannels_.push_back(channel);
        return;
    }
    channel->removeEventListener(SoundChannel::SOUND_COMPLETE, this, &SoundBasic::onSoundComplete);
}

std::shared_ptr<SoundChannel> SoundBasic::reusableChannel() const {
    // Held elsewhere (by the engine until its end is told, by this sound as a playing
    // channel, by whoever asked for it), a channel is still someone's and stays as it is.
    const auto free = std::find_if(keptChannels_.begin(), keptChannels_.end(),
                                   [](const auto& channel) { return channel.use_count() == 1 && channel->hasEnded(); });
    return free != keptChannels_.end() ? *free : nullptr;
}

void SoundBasic::releaseChannels() {
    const auto release = [this](const std::shared_ptr<SoundChannel>& channel) {
        if (!channel) return;
        channel->removeEventListener(SoundChannel::SOUND_COMPLETE, this, &SoundBasic::onSoundComplete);
        channel->stop();
    };
    release(soundChannel_);
    for (const auto& channel : soundChannels_) release(channel);
    for (const auto& channel : keptChannels_) release(channel);
    soundChannels_.clear();
    keptChannels_.clear();
}

void SoundBasic::resetSoundTransform() {
    if (!soundTransform_) soundTransform_ = platform::media::SoundTransform{};
    soundTransform_->volume = volume_ * generalVolume_;
}

void SoundBasic::volume(double value) {
    value = checkedVolume(value, volume_, "volume");
    if (value == volume_) return;
    volume_ = value;
    resetSoundTransform();
    if (isLoaded_ && lengthMilliseconds() != 0 && soundChannel_) soundChannel_->soundTransform(*soundTransform_);
}

void SoundBasic::generalVolume(double value) {
    value = checkedVolume(value, generalVolume_, "master volume");
    if (value == generalVolume_) return;
    generalVolume_ = value;
    resetSoundTransform();
    if (soundChannel_) soundChannel_->soundTransform(*soundTransform_);
}

void SoundBasic::dispose() {
    stop();
    releaseChannels();
    // A play held for the load must not start if this sound is ever loaded again.
    isOnHold_ = false;
    soundTransform_.reset();
    SoundLoader::dispose();
}

void SoundBasic::onSoundComplete(platform::core::Event& event) {
    auto* finished = dynamic_cast<SoundChannel*>(event.currentTarget());
    if (finished == nullptr) return;
    // An ended channel never calls again: its listener stays for its next play.
    if (finished == soundChannel_.get()) {
        keepForReuse(soundChannel_);
        soundChannel_.reset();
        stopAllChannels();
        if (loops == -1) play(false);
        return;
    }
    // Channels normally end in the order they started, so the oldest entry is the likely
    // one. Older entries still listed are still sounding (they started further from
    // their end) and stay listed, within reach of stop, pause and the cap.
    const auto listed = std::find_if(soundChannels_.rbegin(), soundChannels_.rend(),
                                     [finished](const auto& channel) { return channel.get() == finished; });
    if (listed == soundChannels_.rend()) {
        finished->removeEventListener(SoundChannel::SOUND_COMPLETE, this, &SoundBasic::onSoundComplete);
        return;
    }
    keepForReuse(*listed);
    soundChannels_.erase(std::next(listed).base());
}

void SoundBasic::onCompleted(platform::core::Event& event) {
    SoundLoader::onCompleted(event);
    if (!isOnHold_) return;
    isOnHold_ = false;
    play(false);
}

void SoundBasic::startMainChannel(double from, int repeats, std::optional<double> repeatFrom) {
    // Cleared first: a platform refusal below leaves no stale main channel behind.
    if (soundChannel_ && soundChannel_->hasEnded()) keepForReuse(soundChannel_);
    soundChannel_.reset();
    if (!sound_ || !soundTransform_) return;
    soundChannel_ = sound_->play(from, repeats, &*soundTransform_, repeatFrom, reusableChannel());
    if (!soundChannel_) return;
    // A kept channel still carries this sound's listener; adding one would allocate.
    if (!soundChannel_->hasEventListener(SoundChannel::SOUND_COMPLETE)) {
        soundChannel_->addEventListener(SoundChannel::SOUND_COMPLETE, this, &SoundBasic::onSoundComplete);
    }
    isPlaying_ = true;
}

void SoundBasic::startEndlessPass(double from, double then) {
    // Playing alone, the sound goes on in the same channel, joined sample for sample: a
    // restart on the pass's completion would come a tick late, after a click and a gap.
    // With overlapping plays the channel may be an extra one by the time its pass ends,
    // and an extra one ends there, so the completion restarts only the main channel.
    if (allowConcurrency_) {
        startMainChannel(from, 0);
    } else {
        startMainChannel(from, ENDLESS_REPEATS, startPosition(then));
    }
}

double SoundBasic::checkedVolume(double value, double fallback, const char* what) const {
    if (!std::isfinite(value)) {
        errors::throwError("sound " + id_ + " " + what + " is not a finite number: " + Convert::toText(value));
        return fallback;
    }
    return std::clamp(value, 0.0, 1.0);
}

}  // namespace com::kovra::sound
