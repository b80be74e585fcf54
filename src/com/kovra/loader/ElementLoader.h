#pragma once

#include <map>
#include <memory>
#include <string>

#include "com/kovra/loader/AssetLoader.h"

namespace com::kovra::loader {

// An element library: its assets are the movie clips among the children of the
// library's root clip, named by their instance names.
//
// At completion every asset is sent, with its nested clips, to frame 1 and stopped, and
// put at (0, 0). The library hands out that very clip on every call. Users take assets
// out of the root (to show or rasterise them), so the name lookup is kept from
// completion on rather than asked of the root each time.
class ElementLoader : public AssetLoader {
public:
    ElementLoader(std::string id, std::string path, Callback callBack);

    // The same clip on every call; null for a name the library does not give or once
    // the library is released.
    std::shared_ptr<platform::display::MovieClip> getMovieClipById(const std::string& id) override;
    void dispose() override;

protected:
    void onCompleted(platform::core::Event& evt) override;

private:
    // Two children with one name: the lower one answers, as a lookup in the root would.
    std::map<std::string, std::shared_ptr<platform::display::MovieClip>, std::less<>> clipsByName_;
};

}  // namespace com::kovra::loader
