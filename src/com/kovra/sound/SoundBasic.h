#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "com/kovra/sound/SoundLoader.h"
#include "platform/media/SoundTransform.h"

namespace platform::media {
class SoundChannel;
}

namespace com::kovra::sound {

// One playable sound file: its channels, its own and the master volume, repeats and a
// start offset, pause and resume, a play held until the load completes, and at most six
// overlapping plays when overlapping is allowed. Channels whose play ended are kept and
// played on again, so that a sound played over and over (a footstep) allocates nothing.
class SoundBasic : public SoundLoader {
public:
    // Extra channels kept besides the main one when plays overlap.
    static constexpr std::size_t MAX_EXTRA_CHANNELS = 5;

    SoundBasic(std::string id, std::string path, double volume, bool allowConcurrency = false,
               double generalVolume = 1);
    ~SoundBasic() override;

    // 0: one pass; -1: endless.
    int loops = 0;
    // Start offset in ms of every play and every repeat.
    double initialTime = 0;

    virtual void allowConcurrency(bool value);
    virtual bool isPlaying() const;
    virtual bool isPaused() const;
    virtual void play(bool isSync = false);
    virtual void pause();
    virtual int currentPosition() const;
    virtual int lengthMilliseconds() const;
    virtual void playOnPosition(int position);
    virtual void resume();
    virtual void stop();
    virtual void stopChannel(const std::shared_ptr<platform::media::SoundChannel>& channel);
    virtual void stopAllChannels();
    virtual void resetSoundTransform();
    virtual void volume(double value);
    virtual void generalVolume(double value);

    void dispose() override;

    // For tests and the registry: the channel of the latest play or resume, and the rest.
    const std::shared_ptr<platform::media::SoundChannel>& mainChannel() const { return soundChannel_; }
    std::size_t extraChannels() const { return soundChannels_.size(); }

protected:
    virtual void onSoundComplete(platform::core::Event& event);
    void onCompleted(platform::core::Event& event) override;

private:
    // The platform plays the sound from `from` ms; the channel it gives, or none, becomes
    // the main channel.
    void startMainChannel(double from, int repeats, std::optional<double> repeatFrom = std::nullopt);
    // One pass from `from` ms of an endless sound, after which it goes on from `then` ms.
    void startEndlessPass(double from, double then);
    // Volumes are kept within 0..1; a value that is not a finite number is reported and
    // the fallback kept instead.
    double checkedVolume(double value, double fallback, const char* what) const;
    // A channel this sound lets go of is kept to be played on again, its listener still
    // on it (an ended channel never calls), while there is room.
    void keepForReuse(const std::shared_ptr<platform::media::SoundChannel>& channel);
    // A kept channel that has ended and that nobody else holds; null when there is none.
    std::shared_ptr<platform::media::SoundChannel> reusableChannel() const;
    // Stops every channel and takes this sound's listener off each, kept ones too: none
    // of them calls back any more.
    void releaseChannels();

    bool allowConcurrency_;
    bool isPlaying_ = false;
    bool isPaused_ = false;
    bool isOnHold_ = false;
    std::shared_ptr<platform::media::SoundChannel> soundChannel_;
    std::optional<platform::media::SoundTransform> soundTransform_;
    // Newest first.
    std::vector<std::shared_ptr<platform::media::SoundChannel>> soundChannels_;
    std::vector<std::shared_ptr<platform::media::SoundChannel>> keptChannels_;
    double volume_;
    double generalVolume_;
    double pauseTime_ = 0;
    // While playOnPosition plays: the start offset it put aside.
    std::optional<double> syncReturnTime_;
};

}  // namespace com::kovra::sound
