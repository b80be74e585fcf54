#include "com/kovra/sound/SoundLoader.h"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "com/kovra/errors/throwError.h"
#include "com/kovra/sound/CompiledSounds.h"
#include "platform/core/ErrorHook.h"
#include "platform/core/Event.h"
#include "platform/io/AppFolders.h"
#include "platform/io/FileStore.h"
#include "platform/library/IOErrorEvent.h"
#include "platform/media/Sound.h"

namespace com::kovra::sound {
namespace {

using platform::library::IOErrorEvent;
using platform::media::Sound;

std::string_view filePathOf(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (url.starts_with(scheme)) url.remove_prefix(scheme.size());
    return url;
}

// Sound files are only ever read from the application folder; a path that leads
// anywhere else counts as missing. `why` tells the player which.
bool fileExistsAt(std::string_view url, std::string* why = nullptr) {
    std::error_code unresolved;
    const std::optional<std::filesystem::path> file =
        platform::io::AppFolders::alreadyInApplicationFolder(filePathOf(url), &unresolved);
    if (file && platform::io::FileStore::exists(*file)) return true;
    if (why != nullptr) *why = unresolved ? unresolved.message() : "no such file in the application folder";
    return false;
}

// A damaged sound folder fails every sound alike: the player is told of the first, once a
// run, and a verbose run names every one.
void tellSoundLost(std::string_view url, std::string_view why) {
    platform::core::ErrorHook::noticeOnce("sound", "the game plays without some of its sounds: the sound file " +
                                                       std::string(filePathOf(url)) + " cannot be played (" +
                                                       std::string(why) + ")");
}

}  // namespace

SoundLoader::SoundLoader(std::string id, std::string path) : path_(std::move(path)), id_(std::move(id)) {}

SoundLoader::~SoundLoader() { releaseSound(); }

void SoundLoader::init() {
    // A second init starts afresh: the earlier load must not complete into this sound.
    releaseSound();
    isLoaded_ = false;
    if (const CompiledSounds::Maker clip = CompiledSounds::find(id_)) {
        if (std::shared_ptr<Sound> ready = clip()) {
            sound_ = std::move(ready);
            isLoaded_ = true;
            return;
        }
    }
    std::string missing;
    if (!fileExistsAt(path_, &missing)) {
        errors::throwError("error sound path " + path_);
        tellSoundLost(path_, folderChosenBy_.empty() ? missing : missing + "; " + folderChosenBy_);
        return;
    }
    sound_ = std::make_shared<Sound>();
    sound_->addEventListener(IOErrorEvent::IO_ERROR, this, &SoundLoader::onIOErrorHandler);
    sound_->addEventListener(Sound::COMPLETE, this, &SoundLoader::onCompleted);
    sound_->load(path_);
}

void SoundLoader::decodeAhead(const std::string& id, const std::string& path) {
    if (CompiledSounds::find(id) || !fileExistsAt(path)) return;
    Sound::decodeAhead(path);
}

void SoundLoader::dispose() {
    releaseSound();
    isLoaded_ = false;
}

void SoundLoader::onIOErrorHandler(IOErrorEvent& event) {
    removeLoadListeners();
    errors::throwError("onIOErrorHandler Sound error: " + event.text());
    tellSoundLost(path_, sound_ != nullptr && !sound_->failure().empty() ? sound_->failure() : event.text());
}

void SoundLoader::onCompleted(platform::core::Event&) {
    isLoaded_ = true;
    removeLoadListeners();
}

void SoundLoader::removeLoadListeners() {
    if (!sound_) return;
    sound_->removeEventListener(IOErrorEvent::IO_ERROR, this, &SoundLoader::onIOErrorHandler);
    sound_->removeEventListener(Sound::COMPLETE, this, &SoundLoader::onCompleted);
}

void SoundLoader::releaseSound() {
    if (!sound_) return;
    removeLoadListeners();
    // Nothing when the load has completed or there was none.
    sound_->close();
    sound_.reset();
}

}  // namespace com::kovra::sound
