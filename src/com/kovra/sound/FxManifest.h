#pragma once

#include <set>
#include <string>
#include <string_view>

namespace com::kovra::sound {

// The text of the sound manifest: the sound files of the first folder, separated by
// commas, each with or without its ".mp3". An empty text names none.
class FxManifest {
public:
    FxManifest() = delete;

    // The ids named, each without the extension.
    static std::set<std::string> ids(std::string_view text);
};

}  // namespace com::kovra::sound
