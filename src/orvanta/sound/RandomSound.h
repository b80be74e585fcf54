#pragma once

#include "orvanta/sound/SoundIdBasic.h"

namespace orvanta::sound {

// A "random" sound type: each play picks one of its files with the platform's random
// source.
class RandomSound : public SoundIdBasic {
public:
    static std::shared_ptr<RandomSound> create(std::shared_ptr<data::sound::SoundData> soundData);

    void play() override;

protected:
    using SoundIdBasic::SoundIdBasic;
};

}  // namespace orvanta::sound
