#include "com/kovra/sound/SoundLoader.h"

#include "platform/core/Event.h"
#include "platform/library/IOErrorEvent.h"
#include "platform/media/Sound.h"

namespace com::kovra::sound {

SoundLoader::SoundLoader(std::string id, std::string path) : path_(std::move(path)), id_(std::move(id)) {}
SoundLoader::~SoundLoader() = default;
void SoundLoader::init() {}
void SoundLoader::dispose() {}
void SoundLoader::onIOErrorHandler(platform::library::IOErrorEvent&) {}
void SoundLoader::onCompleted(platform::core::Event&) {}
void SoundLoader::removeLoadListeners() {}

}  // namespace com::kovra::sound
