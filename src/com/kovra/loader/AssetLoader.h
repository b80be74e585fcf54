#pragma once

#include <memory>
#include <string>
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

    // Starts the load. A game path that names no file in the application folder is
    // reported as "file not found: " + path; the load is started all the same, and the
    // platform's error for it goes to the uncaught-error funnel.
    virtual void init();
    virtual std::shared_ptr<platform::display::MovieClip> getMovieClipById(const std::string& id);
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
    void stopListening();

    platform::core::ListenerKey completeKey_;
    // While the platform's loader dispatches its completion to this one.
    bool completing_ = false;
};

}  // namespace com::kovra::loader
