/*
 * Makes clips through the library's own loader, while sounds come from the compiled-in classes and
 * the loader only decides whether there is an answer.
 */
#include "com/kovra/loader/LibraryLoader.h"

#include <utility>
#include <vector>

#include "clips/ClipClasses.h"
#include "platform/display/MovieClip.h"
#include "platform/library/Loader.h"
#include "platform/media/Sound.h"

namespace com::kovra::loader {

using platform::display::MovieClip;

LibraryLoader::LibraryLoader(std::string id, std::string path, Callback callBack)
    : AssetLoader(std::move(id), std::move(path), std::move(callBack)) {}

void LibraryLoader::onCompleted(platform::core::Event& evt) {
    // Filled before the base class handles the completion, so what runs from there finds the
    // names. With no loader the list is empty, not null.
    elementsInLibrary_ =
        std::make_shared<const std::vector<std::string>>(loader_ ? loader_->classNames() : std::vector<std::string>());
    AssetLoader::onCompleted(evt);
}

std::shared_ptr<MovieClip> LibraryLoader::getMovieClipById(const std::string& id) {
    if (!loader_) return nullptr;
    return std::dynamic_pointer_cast<MovieClip>(loader_->createInstance(id));
}

std::shared_ptr<platform::media::Sound> LibraryLoader::getSoundById(const std::string& id) {
    if (!loader_) return nullptr;
    // The id goes to the compiled-in classes alone; the loader is not searched.
    return clips::ClipClasses::create(id);
}

}  // namespace com::kovra::loader
