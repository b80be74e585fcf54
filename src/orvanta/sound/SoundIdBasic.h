#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/NumericProperties.h"
#include "platform/core/Signal.h"

namespace orvanta::data::sound {
class SoundData;
class SoundEventData;
}  // namespace orvanta::data::sound

namespace orvanta::sound {

class SoundEffect;

// A "single" sound type: one named sound of a loaded set that plays the first file of its
// definition, carries its own current volume (the property "volume" that fades drive),
// runs the sound events of entity timelines and owns one effect runner. Made by
// SoundIdBasic::create and its subclasses' create, which finish what the constructor
// cannot (the effect needs the type's own shared pointer).
class SoundIdBasic : public platform::core::NumericProperties, public std::enable_shared_from_this<SoundIdBasic> {
public:
    static std::shared_ptr<SoundIdBasic> create(std::shared_ptr<data::sound::SoundData> soundData);
    ~SoundIdBasic() override;

    // The definition this type plays; null after dispose.
    std::shared_ptr<data::sound::SoundData> soundData;
    // The registry id of the file this type started last.
    std::optional<std::string> currentId;
    // Dispatched with the definition's id when an effect starts.
    platform::core::Signal<const std::string&> hasUpdate;

    virtual void loadSounds();
    virtual void dispose();
    virtual void playSound(const std::string& name);
    virtual void stopSound();
    virtual void resetSound();
    virtual void soundEvent(const data::sound::SoundEventData& eventData, int entityId);
    virtual double volume() const;
    // A value that is not finite is reported and ignored; one outside 0..1 is reported
    // and clamped.
    virtual void volume(double value);
    // The definition's volume, checked once when the type is made: where resetSound
    // returns to and what the distance attenuation scales.
    double baseVolume() const { return baseVolume_; }
    virtual int currentPosition() const;
    virtual int length() const;
    virtual void playSyncToAnotherSound(const data::sound::SoundEventData& eventData);
    virtual void playOnMillisecond(int time);
    virtual bool update();
    virtual void play();
    virtual void stop();

    double getNumericProperty(std::string_view name) const override;
    bool setNumericProperty(std::string_view name, double value) override;

protected:
    explicit SoundIdBasic(std::shared_ptr<data::sound::SoundData> soundData);
    // The construction steps that need the finished object.
    virtual void init();

    // Shared so that an update in progress keeps its runner alive when the type is
    // disposed from inside that update (a fade's completion that ends the type's set).
    std::shared_ptr<SoundEffect> effect_;
    double baseVolume_ = 1;
    double volumeModifier_ = 1;

    // The first file of the definition, or null when the type has none or is disposed.
    const std::string* firstFile() const;
};

}  // namespace orvanta::sound
