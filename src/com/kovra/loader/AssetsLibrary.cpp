/*
 * Keeps two maps, library id to loader and asset name to library id, so that a lookup by name goes
 * through both to reach a clip. A load registers its loader, then starts it; the loader's
 * completion signal leads back to onLibraryLoaded, which fills the name map before the caller's
 * callback runs. Release goes the other way: names first, then the loader, then its entry. What is
 * reported through throwError does not end the work: the code after it still runs and settles the
 * outcome.
 */
#include "com/kovra/loader/AssetsLibrary.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <utility>

#include "clips/ClipClasses.h"
#include "com/kovra/errors/throwError.h"
#include "com/kovra/loader/AssetLoader.h"
#include "com/kovra/loader/ElementLoader.h"
#include "com/kovra/loader/LibraryLoader.h"
#include "com/kovra/loader/PieceMisses.h"
#include "platform/core/EventQueue.h"
#include "platform/core/Singleton.h"
#include "platform/display/MovieClip.h"
#include "platform/library/Loader.h"

namespace com::kovra::loader {

using errors::throwError;
using platform::display::MovieClip;

AssetsLibrary& AssetsLibrary::getInstance() {
    // Libraries stay loaded to the end of the run, and their clips may be on display
    // while static objects are torn down.
    return *platform::core::Singleton<AssetsLibrary>::instance();
}

AssetsLibrary::AssetsLibrary(const SingletonEnforcer* singletonEnforcer) {
    if (singletonEnforcer == nullptr) throwError("this is a singleton");
}

AssetsLibrary::~AssetsLibrary() {
    // The loaders call back into this registry on completion.
    for (auto& [id, library] : libraryById_) library->dispose();
}

void AssetsLibrary::loadAsset(const std::string& id, const std::string& url, Callback callBack, LoadOptions options,
                              Callback onFailed) {
    // The id alone decides: for one already registered, the url, the options and onFailed of this
    // call go unused.
    if (libraryById_.contains(id)) {
        throwError("library already loaded");
        // Asked for twice, the library no longer goes with the state: it stays until it
        // is released by id.
        std::erase(librariesLoaded_, id);
        // Answered as every load is, on a later tick: a caller may still be setting up
        // what its callback uses.
        if (callBack) platform::core::EventQueue::main().post(std::move(callBack));
        return;
    }
    // Listed before the load starts, so a library that is still loading, or that failed, is
    // released with the state as well.
    if (options.isForState) librariesLoaded_.push_back(id);
    std::shared_ptr<AssetLoader> library;
    if (options.isOnStage) {
        library = std::make_shared<ElementLoader>(id, url, std::move(callBack));
    } else {
        library = std::make_shared<LibraryLoader>(id, url, std::move(callBack));
    }
    // Must come before init(): onLibraryLoaded finds the loader by its id, and would register no
    // names for one missing from the map.
    libraryById_[id] = library;
    connections_ += library->hasLoaded->add(this, &AssetsLibrary::onLibraryLoaded);
    // Must come before init(), which listens for the platform's load error only when a failure
    // callback is already set.
    if (onFailed) library->setFailureCallback(std::move(onFailed));
    library->init();
}

void AssetsLibrary::decodeAhead(const std::string& url) {
    // A path that leads out of the application folder is passed over without a report.
    if (const auto file = AssetLoader::fileOf(url)) platform::library::Loader::prefetch(*file);
}

void AssetsLibrary::onLibraryLoaded(const std::string& id) {
    const std::shared_ptr<AssetLoader> library = getLibraryById(id);
    if (!library || !library->elementsInLibrary()) return;
    for (const std::string& name : *library->elementsInLibrary()) {
        // Reported, then overwritten below, so the later library answers for the name. A library
        // that lists one name twice is reported too, since its first entry is already in the map.
        if (assetsToLibrary_.contains(name)) {
            throwError("trying to add a reference to an already existing asset " + name);
        }
        assetsToLibrary_[name] = id;
    }
}

std::shared_ptr<AssetLoader> AssetsLibrary::getLibraryById(const std::string& id) const {
    const auto found = libraryById_.find(id);
    return found == libraryById_.end() ? nullptr : found->second;
}

bool AssetsLibrary::isLoaded(const std::string& libId) const {
    const std::shared_ptr<AssetLoader> library = getLibraryById(libId);
    return library && library->isLoaded();
}

std::string AssetsLibrary::failureOf(const std::string& libId) const {
    const std::shared_ptr<AssetLoader> library = getLibraryById(libId);
    return library ? library->failure() : std::string();
}

std::shared_ptr<MovieClip> AssetsLibrary::getAsset(const std::string& assetId, const PieceNeed& need) {
    const auto found = assetsToLibrary_.find(assetId);
    if (found == assetsToLibrary_.end()) {
        PieceMisses::lookedUp("clip", assetId, need);
        throwError("no asset find MC" + assetId);
        // A miss is told only when no file in the need is lost. With need.file loaded but one of
        // need.libraries failed or still loading, none_of is false and nothing is told.
        const auto lost = [this](const std::string& file) { return neverCameIn(file); };
        if (!lost(need.file) && std::none_of(need.libraries.begin(), need.libraries.end(), lost)) {
            PieceMisses::tell("clip", assetId, need);
        }
        return nullptr;
    }
    const std::shared_ptr<AssetLoader> library = getLibraryById(found->second);
    PieceMisses::lookedUp("clip", assetId, need, library ? library->path() : std::string());
    return library ? library->getMovieClipById(assetId) : nullptr;
}

std::shared_ptr<platform::media::Sound> AssetsLibrary::getSound(const std::string& assetId) const {
    return clips::ClipClasses::create(assetId);
}

std::shared_ptr<const std::vector<std::string>> AssetsLibrary::getAllAssetsFromLibrary(const std::string& libId) const {
    const std::shared_ptr<AssetLoader> library = getLibraryById(libId);
    return library ? library->elementsInLibrary() : nullptr;
}

bool AssetsLibrary::neverCameIn(const std::string& file) const {
    // A need may leave its file empty, which counts as not lost.
    if (file.empty()) return false;
    const auto normal = [](const std::string& path) -> std::optional<std::filesystem::path> {
        const auto found = AssetLoader::fileOf(path);
        if (!found) return std::nullopt;
        return found->lexically_normal();
    };
    const auto wanted = normal(file);
    // Without this return, an unresolved path would equal that of any registered library whose own
    // path does not resolve, as two empty optionals compare equal.
    if (!wanted) return false;
    // Its names are registered at its completion, before its callback runs: a library that
    // failed, or is still loading, has none.
    return std::any_of(libraryById_.begin(), libraryById_.end(), [&](const auto& entry) {
        // Both sides are resolved first, because a loader's path becomes a full path once its file
        // is found, while the wanted one may still be a game path such as "/commons/parts.swf".
        return entry.second->elementsInLibrary() == nullptr && normal(entry.second->path()) == wanted;
    });
}

bool AssetsLibrary::hasAsset(const std::string& assetId) const { return assetsToLibrary_.contains(assetId); }

void AssetsLibrary::disposeNonPermanent() {
    // Walks a copy, so a change to the list during a release cannot upset the loop. disposeLibrary
    // leaves the list alone, hence the clear afterwards.
    const std::vector<std::string> ids = librariesLoaded_;
    for (const std::string& id : ids) disposeLibrary(id);
    librariesLoaded_.clear();
}

std::vector<std::string> AssetsLibrary::libraryIds() const {
    std::vector<std::string> ids;
    ids.reserve(libraryById_.size());
    for (const auto& entry : libraryById_) ids.push_back(entry.first);
    return ids;
}

void AssetsLibrary::disposeLibraryById(const std::string& id) {
    // Does nothing for an unknown id, which is then reported below just as a permanent library is.
    disposeLibrary(id);
    const auto found = std::find(librariesLoaded_.begin(), librariesLoaded_.end(), id);
    if (found == librariesLoaded_.end()) {
        throwError(" missing library " + id);
    } else {
        librariesLoaded_.erase(found);
    }
}

void AssetsLibrary::disposeLibrary(const std::string& id) {
    const std::shared_ptr<AssetLoader> library = getLibraryById(id);
    if (!library) return;
    // Has to precede dispose(), which drops the loader's name list; after it there would be
    // nothing to tell which names to erase.
    onLibraryDisposed(id);
    library->dispose();
    libraryById_.erase(id);
}

void AssetsLibrary::onLibraryDisposed(const std::string& id) {
    const std::shared_ptr<AssetLoader> library = getLibraryById(id);
    if (!library || !library->elementsInLibrary()) return;
    // Every name the library gave goes, also one that a later library has taken over.
    for (const std::string& name : *library->elementsInLibrary()) assetsToLibrary_.erase(name);
}

}  // namespace com::kovra::loader
