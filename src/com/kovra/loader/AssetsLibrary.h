#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/kovra/loader/LoadOptions.h"
#include "com/kovra/loader/PieceNeed.h"
#include "platform/core/Connections.h"
#include "platform/core/Singleton.h"

namespace platform::display {
class MovieClip;
}
namespace platform::media {
class Sound;
}

namespace com::kovra::loader {

class AssetLoader;

// The one registry of resource libraries. A library is loaded under an id of the
// caller's choosing; once in, each of its assets is reached by the asset's name alone,
// whatever library gave it. A library lives for the whole run (permanent) or until the
// running game state releases it (per state); any library can be released by id.
//
// A name that two libraries give belongs to the one that completed last, and releasing
// either library forgets the name.
class AssetsLibrary {
    using SingletonEnforcer = platform::core::Singleton<AssetsLibrary>::Token;

public:
    using Callback = std::function<void()>;

    static AssetsLibrary& getInstance();

    // Without the token this reports the misuse and still builds a working registry of
    // its own, unrelated to getInstance()'s.
    explicit AssetsLibrary(const SingletonEnforcer* singletonEnforcer);
    // Releases whatever is still registered.
    ~AssetsLibrary();
    AssetsLibrary(const AssetsLibrary&) = delete;
    AssetsLibrary& operator=(const AssetsLibrary&) = delete;

    // Starts loading the library file at the game path `url` under `id`, held as `options`
    // say. The
    // callback runs once the library's names are registered (isLoaded is still false
    // then). An id registered already, loaded or loading, is reported; it becomes
    // permanent and the callback runs at the next tick, with nothing more loaded.
    //
    // A library the platform cannot load never completes and stays registered as
    // loading. Without `onFailed` its failure goes to the uncaught-error funnel; with it,
    // the failure is reported and `onFailed` runs once in place of the callback.
    void loadAsset(const std::string& id, const std::string& url, Callback callBack = nullptr, LoadOptions options = {},
                   Callback onFailed = nullptr);
    // Decodes the library file at `url` on a worker, registering nothing, so that a later
    // loadAsset of it (by the screen that comes next) finds its pictures ready.
    static void decodeAhead(const std::string& url);
    // False for an id that is still loading or not registered.
    bool isLoaded(const std::string& libId) const;
    // Why the library registered under the id could not be loaded; empty unless it failed.
    std::string failureOf(const std::string& libId) const;
    // The asset of that name: for an element library the same clip on every call, for a
    // class library a new one. An unknown name is reported and gives null, and the miss is
    // told through PieceMisses with what it costs the caller, unless a library `need` names
    // failed to come in (its loss is told as such, not as every piece it would have held).
    // Every lookup by name of the libraries' pieces comes here.
    std::shared_ptr<platform::display::MovieClip> getAsset(const std::string& assetId, const PieceNeed& need);
    // A new sound of the class of that name in the application's own domain, or null.
    // Its only sound classes are the compiled-in clips: a library's classes are clips.
    std::shared_ptr<platform::media::Sound> getSound(const std::string& assetId) const;
    // The asset names of one library; null while it loads or when it is not registered.
    std::shared_ptr<const std::vector<std::string>> getAllAssetsFromLibrary(const std::string& libId) const;
    bool hasAsset(const std::string& assetId) const;
    // The ids of every registered library, loaded or loading, in id order.
    std::vector<std::string> libraryIds() const;
    // Releases every per-state library; permanent ones stay.
    void disposeNonPermanent();
    // Releases one library. One that is not per state is reported as " missing library "
    // + id, and released all the same.
    void disposeLibraryById(const std::string& id);

private:
    void onLibraryLoaded(const std::string& id);
    std::shared_ptr<AssetLoader> getLibraryById(const std::string& id) const;
    void disposeLibrary(const std::string& id);
    void onLibraryDisposed(const std::string& id);
    // Whether `file` is that of a library registered here whose names never came in.
    bool neverCameIn(const std::string& file) const;

    std::map<std::string, std::shared_ptr<AssetLoader>> libraryById_;
    std::map<std::string, std::string> assetsToLibrary_;
    // The per-state ids, in the order their loads started.
    std::vector<std::string> librariesLoaded_;
    platform::core::Connections connections_;
};

}  // namespace com::kovra::loader
