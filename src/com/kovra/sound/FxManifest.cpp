/*
 * Turns the comma-separated manifest text into a set of ids, so a name listed twice counts once.
 */
#include "com/kovra/sound/FxManifest.h"

#include <utility>

#include "platform/core/Convert.h"

namespace com::kovra::sound {

namespace {
constexpr std::string_view EXTENSION = ".mp3";
}  // namespace

std::set<std::string> FxManifest::ids(std::string_view text) {
    std::set<std::string> ids;
    if (text.empty()) return ids;
    for (std::string name : platform::core::Convert::split(text, ",")) {
        // Cuts the first ".mp3" found: "hit.mp3" gives "hit", and "hit" stays as it is.
        if (const std::size_t at = name.find(EXTENSION); at != std::string::npos) name.erase(at, EXTENSION.size());
        ids.insert(std::move(name));
    }
    return ids;
}

}  // namespace com::kovra::sound
