#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "com/kovra/loader/BasicLoader.h"
#include "platform/core/ListenerKey.h"

namespace platform::display {
class MovieClip;
}
namespace platform::library {
class Loader;
}
namespace platform::media {
class Sound;
}

namespace com::kovra::loader {

// A loader of one library file through the platform's loader, with the names of the
// assets the library gives. The kinds differ in what an asset is.
class AssetLoader : public BasicLoader {
public:
    AssetLoader(std::string id, std::string path, Callback callBack);
    ~AssetLoader() override;

    // The asset names, in the library's order; null before completion and after dispose.
    // The list never changes once made.
    const std::shared_ptr<const std::vector<std::string>>& elementsInLibrary() const { return elementsInLibrary_; }

    // Starts the load. The path is a full path into the application folder (as the
    // levels build them) or a game path inside it ("/commons/parts.swf"). One that names
    // no file there, or leads out of the folder, is reported as "file not found: " + path;
    // the load is started all the same and fails in the platform, whose error goes to the
    // uncaught-error funnel unless a failure callback is set.
    virtual void init();
    // The file a path names in the application folder (see init); none for one outside it.
    static std::optional<std::filesystem::path> fileOf(const std::string& path);
    // Set before init(): when the platform cannot load the library, the failure is
    // reported as "library " + id + " not loaded: " + the platform's text and its cause,
    // and this runs once, instead of the completion and its callback.
    void setFailureCallback(Callback onFailed) { onFailed_ = std::move(onFailed); }
    // Why the library could not be loaded ("Permission denied", "the file ends inside the
    // manifest"); empty unless it failed.
    const std::string& failure() const { return failure_; }
    virtual std::shared_ptr<platform::display::MovieClip> getMovieClipById(const std::string& id);
    // A new sound of the class of that name; null here, as an element library has none.
    virtual std::shared_ptr<platform::media::Sound> getSoundById(const std::string& id);

    // Forgets the names, unloads the library (every clip of it stops) and drops the
    // platform's loader, then the callback and the signal.
    void dispose() override;

protected:
    // Makes the name list, then stops listening and tells hasLoaded.
    void onCompleted(platform::core::Event& evt) override;

    std::shared_ptr<platform::library::Loader> loader_;
    std::shared_ptr<const std::vector<std::string>> elementsInLibrary_;

private:
    void onFailed(const std::string& text);
    // Runs a handler of the platform's loader, which the handler may release.
    void whileDispatching(const std::function<void()>& handler);
    void stopListening();

    Callback onFailed_;
    std::string failure_;
    platform::core::ListenerKey completeKey_;
    platform::core::ListenerKey failKey_;
    // While the platform's loader dispatches its completion or failure to this one.
    bool dispatching_ = false;
};

}  // namespace com::kovra::loader
