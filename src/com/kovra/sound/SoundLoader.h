#pragma once

#include <memory>
#include <string>
#include <utility>

namespace platform::core {
class Event;
}
namespace platform::library {
class IOErrorEvent;
}
namespace platform::media {
class Sound;
}

namespace com::kovra::sound {

// Loads one sound: from audio compiled into the program when its id names a clip,
// otherwise from its file. Nothing is loaded before init().
class SoundLoader {
public:
    SoundLoader(std::string id, std::string path);
    virtual ~SoundLoader();
    SoundLoader(const SoundLoader&) = delete;
    SoundLoader& operator=(const SoundLoader&) = delete;

    virtual void init();
    virtual void dispose();
    // Starts decoding the file that init() would load, so that its load finds it decoded;
    // nothing for a compiled-in clip or a file init() would refuse.
    static void decodeAhead(const std::string& id, const std::string& path);

    // What chose the file's folder ("the sound manifest F does not name step1"), told with
    // a file that is not there: its path alone points to where it lies, not to the list
    // that sent it there.
    void folderChosenBy(std::string list) { folderChosenBy_ = std::move(list); }

    const std::string& id() const { return id_; }
    const std::string& path() const { return path_; }
    bool isLoaded() const { return isLoaded_; }

protected:
    virtual void onIOErrorHandler(platform::library::IOErrorEvent& event);
    virtual void onCompleted(platform::core::Event& event);

    bool isLoaded_ = false;
    std::shared_ptr<platform::media::Sound> sound_;
    std::string path_;
    std::string id_;
    std::string folderChosenBy_;

private:
    void removeLoadListeners();
    // Closes a load still in progress and lets go of the platform sound, so that no
    // completion of it reaches this object any more.
    void releaseSound();
};

}  // namespace com::kovra::sound
