#include "orvanta/levels/PartsListFault.h"

#include <cstddef>

#include "com/kovra/loader/AssetsLibrary.h"

namespace orvanta::levels {

std::string PartsListFault::of(const PartsList& list, const std::string& libraryId) {
    const auto& assets = com::kovra::loader::AssetsLibrary::getInstance();
    const bool libraryIn = libraryId.empty() || assets.getAllAssetsFromLibrary(libraryId) != nullptr;
    std::size_t named = 0;
    std::size_t missing = 0;
    const std::string* firstMissing = nullptr;
    for (const auto* names : {&list.frame, &list.animated}) {
        for (const std::string& name : *names) {
            if (name.empty()) continue;
            ++named;
            if (!libraryIn || assets.hasAsset(name)) continue;
            if (++missing == 1) firstMissing = &name;
        }
    }
    if (named == 0) return "it names no parts";
    if (missing == 0) return "";
    // The line stands for every part it lost: the first is named, so that one renamed on
    // either side can be found.
    return std::to_string(missing) + " of the " + std::to_string(named) +
           " parts it names are in no library: " + *firstMissing +
           (missing > 1 ? " and " + std::to_string(missing - 1) + " more" : "");
}

}  // namespace orvanta::levels
