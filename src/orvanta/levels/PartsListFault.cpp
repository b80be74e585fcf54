#include "orvanta/levels/PartsListFault.h"

#include <cstddef>

#include "com/kovra/loader/AssetsLibrary.h"

namespace orvanta::levels {

std::string PartsListFault::of(const PartsList& list, const std::string& libraryId) {
    const auto& assets = com::kovra::loader::AssetsLibrary::getInstance();
    const bool libraryIn = libraryId.empty() || assets.getAllAssetsFromLibrary(libraryId) != nullptr;
    std::size_t named = 0;
    std::size_t missing = 0;
    for (const auto* names : {&list.frame, &list.animated}) {
        for (const std::string& name : *names) {
            if (name.empty()) continue;
            ++named;
            if (libraryIn && !assets.hasAsset(name)) ++missing;
        }
    }
    if (named == 0) return "it names no parts";
    if (missing == 0) return "";
    return std::to_string(missing) + " of the " + std::to_string(named) + " parts it names are in no library";
}

}  // namespace orvanta::levels
