#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Singleton.h"

namespace com::kovra::sound {

class SoundBasic;

// The single registry of playable sound files, by id (the file name without folder and
// extension): each starts loading when registered and is then played, paused, stopped,
// turned and disposed by its id. Holds the master volume and the mute switch, and pauses
// and resumes every sound while a level is paused.
class SoundManager {
public:
    using SingletonEnforcer = platform::core::Singleton<SoundManager>::Token;

    static SoundManager& getInstance();
    // Without a token: reported, and built all the same.
    explicit SoundManager(const SingletonEnforcer* singletonEnforcer);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    void loadSound(const std::string& id, double volume, bool multiPlay = false);
    // Starts decoding the sound's file for a later loadSound().
    void decodeAhead(const std::string& id) const;
    std::shared_ptr<SoundBasic> getSoundById(const std::string& id) const;
    void playSoundById(const std::string& id);
    void playSoundByIdOnPos(const std::string& id, int position);
    void pauseSoundById(const std::string& id);
    void stopSoundById(const std::string& id);
    void disposeSoundById(const std::string& id);
    void volume(const std::string& id, double value);
    int getPosition(const std::string& id) const;
    int getLength(const std::string& id) const;
    void pauseAll();
    void resumeAll();
    void stopAll();
    void generalVolume(double value);
    bool mute() const { return mute_; }
    // The sounds the registry holds: those registered by id, and any it still pauses,
    // resumes and stops with them.
    std::size_t numSounds() const { return sounds_.size(); }
    void mute(bool value);

    // "file://" + application folder + "/sounds/fx/" or "/sounds/fx2/" + id + ".mp3".
    std::string filePath(const std::string& id) const;

private:
    // The names of the files in "/sounds/fx/"; every other id lives in "/sounds/fx2/".
    void readManifest();
    // Why the file of id is looked for in its folder, in the manifest's words.
    std::string folderChoice(const std::string& id) const;
    // The sound of id, or none after reporting missingReport + id.
    std::shared_ptr<SoundBasic> registered(const std::string& id, const char* missingReport) const;

    bool mute_ = false;
    std::map<std::string, std::shared_ptr<SoundBasic>> soundsDict_;
    std::vector<std::shared_ptr<SoundBasic>> sounds_;
    std::set<std::string> fxReferenceDict_;
    // Why the manifest could not be read; empty when it was.
    std::string manifestUnread_;
    double generalVolume_ = 1;
};

}  // namespace com::kovra::sound
