#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "com/kovra/core/IUpdatable.h"
#include "orvanta/data/NameResolver.h"
#include "orvanta/sound/ISoundEventPlayer.h"
#include "platform/core/Connection.h"
#include "platform/core/Singleton.h"

namespace orvanta::data::sound {
class SoundData;
class SoundsData;
}  // namespace orvanta::data::sound

namespace orvanta::sound {

class SoundIdBasic;

// The game's entry to sound: the named sound types of every loaded sound set by id, played
// and stopped by the screens, driven by the sound events of entity timelines, and the
// fades and distance attenuations those events start, advanced once a frame.
class SoundTypesManager : public com::kovra::core::IUpdatable, public ISoundEventPlayer {
public:
    using SingletonEnforcer = platform::core::Singleton<SoundTypesManager>::Token;

    static constexpr int PLAY_ACTION = 0;
    static constexpr int STOP_ACTION = 1;
    static constexpr int FADE = 2;
    static constexpr int FADE_STOP = 3;
    static constexpr int VOLUME = 4;
    static constexpr int DISTANCE = 5;
    static constexpr int FADE_PLAY_FROM0 = 6;
    static constexpr int PLAY_SYNC = 7;
    static constexpr int ENUM_ID = 8;

    // The first call builds the manager, registers it with the frame loop and as the
    // player of the timelines' sound events.
    static std::shared_ptr<SoundTypesManager> getInstance();
    // Without a token: reported, and built all the same (not registered anywhere).
    explicit SoundTypesManager(const SingletonEnforcer* singletonEnforcer);
    ~SoundTypesManager() override;

    virtual void loadSounds(const data::sound::SoundsData& soundsData);
    // Starts decoding the files of the sounds for a later loadSounds().
    static void decodeAhead(const data::sound::SoundsData& soundsData);
    virtual void clearSounds();
    virtual void disposeSounds(const data::sound::SoundsData& soundsData);
    virtual std::shared_ptr<SoundIdBasic> getSoundById(const std::string& id) const;
    // A sound the running scene's level file names, or one a behaviour it names `needs`
    // ("the entity behaviour MusicDisordered"); one that no loaded list has is told once as
    // a sound the scene plays without.
    std::shared_ptr<SoundIdBasic> sceneSound(const std::string& id, const std::string& needs = {}) const;
    void soundEvent(const data::sound::SoundEventData& soundData, int entityId) override;
    void coreUpdate() override;
    // By an id written in the game's code: one that neither of the start's lists has is
    // told once as a sound the game plays without, naming both lists.
    virtual void playSound(const std::string& soundId);
    virtual void stopSound(const std::string& id);

    // Ids whose effects run, in the order they began.
    const std::vector<std::string>& updatingSounds() const { return updatingSounds_; }

protected:
    virtual void deleteUpdateSound(const std::string& id);
    virtual void onHasUpdate(const std::string& id);
    virtual std::shared_ptr<SoundIdBasic> createSound(const std::shared_ptr<data::sound::SoundData>& soundData);

private:
    // Who tells a sound missed, made only on a miss: none where a list it would be held
    // against was lost.
    using MissTeller = std::optional<data::NameResolver> (*)();
    // Every look-up of a sound by its name, whoever gives the name.
    std::shared_ptr<SoundIdBasic> lookUp(const std::string& id, MissTeller teller, const std::string& needs = {}) const;
    std::shared_ptr<SoundIdBasic> codeSound(const std::string& id) const;

    std::map<std::string, std::shared_ptr<SoundIdBasic>> loadedIdSounds_;
    std::vector<std::string> updatingSounds_;
    std::set<std::string> updatingSoundsById_;
    bool hasUpdate_ = false;
    // The ids coreUpdate walks this frame.
    std::vector<std::string> walk_;
    // Each loaded type's updates, for as long as it is loaded: a type that outlives its
    // manager does not call back into it.
    std::map<std::string, platform::core::Connection> soundUpdates_;
};

}  // namespace orvanta::sound
