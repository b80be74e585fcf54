#pragma once

#include "orvanta/sound/SoundIdBasic.h"

namespace orvanta::sound {

// A "loop" sound type: its first file as an endless loop from the definition's start
// offset, never restarted while it sounds.
class LoopSound : public SoundIdBasic {
public:
    static std::shared_ptr<LoopSound> create(std::shared_ptr<data::sound::SoundData> soundData);

    void playSyncToAnotherSound(const data::sound::SoundEventData& eventData) override;
    void play() override;

protected:
    using SoundIdBasic::SoundIdBasic;
    void init() override;

private:
    // False while the first file sounds (a loop is never restarted); otherwise makes the
    // file repeat endlessly and answers true.
    bool startsAgain();
};

}  // namespace orvanta::sound
