#include "orvanta/sound/SoundIdBasic.h"

#include <limits>

#include "orvanta/data/sound/SoundData.h"
#include "orvanta/data/sound/SoundEventData.h"
#include "orvanta/sound/SoundEffect.h"

namespace orvanta::sound {

std::shared_ptr<SoundIdBasic> SoundIdBasic::create(std::shared_ptr<data::sound::SoundData> soundData) {
    std::shared_ptr<SoundIdBasic> sound(new SoundIdBasic(std::move(soundData)));
    sound->init();
    return sound;
}

SoundIdBasic::SoundIdBasic(std::shared_ptr<data::sound::SoundData> data) : soundData(std::move(data)) {}
SoundIdBasic::~SoundIdBasic() = default;

void SoundIdBasic::init() {}
void SoundIdBasic::loadSounds() {}
void SoundIdBasic::dispose() {}
void SoundIdBasic::playSound(const std::string&) {}
void SoundIdBasic::stopSound() {}
void SoundIdBasic::resetSound() {}
void SoundIdBasic::soundEvent(const data::sound::SoundEventData&, int) {}
double SoundIdBasic::volume() const { return volumeModifier_; }
void SoundIdBasic::volume(double value) { volumeModifier_ = value; }
int SoundIdBasic::currentPosition() const { return -1; }
int SoundIdBasic::length() const { return -1; }
void SoundIdBasic::playSyncToAnotherSound(const data::sound::SoundEventData&) {}
void SoundIdBasic::playOnMillisecond(int) {}
bool SoundIdBasic::update() { return false; }
void SoundIdBasic::play() {}
void SoundIdBasic::stop() {}

double SoundIdBasic::getNumericProperty(std::string_view name) const {
    return name == "volume" ? volume() : std::numeric_limits<double>::quiet_NaN();
}

bool SoundIdBasic::setNumericProperty(std::string_view name, double value) {
    if (name != "volume") return false;
    volume(value);
    return true;
}

}  // namespace orvanta::sound
