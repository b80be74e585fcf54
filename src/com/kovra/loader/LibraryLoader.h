#pragma once

#include <memory>
#include <string>

#include "com/kovra/loader/AssetLoader.h"

namespace com::kovra::loader {

// A class library: its assets are the library's symbols, named by their class names;
// every request makes a new instance. The classes stay with this library's own loader,
// apart from the application's and from every other library's.
class LibraryLoader : public AssetLoader {
public:
    LibraryLoader(std::string id, std::string path, Callback callBack);

    // A new instance on every call; null for a class the library lacks, for a class that
    // is no movie clip, or once the library is released.
    std::shared_ptr<platform::display::MovieClip> getMovieClipById(const std::string& id) override;
    // The library's domain sees the application's classes, where the compiled-in clips
    // are, before its own, which are movie clips and so never sounds. Null once the
    // library is released.
    std::shared_ptr<platform::media::Sound> getSoundById(const std::string& id) override;

protected:
    void onCompleted(platform::core::Event& evt) override;
};

}  // namespace com::kovra::loader
