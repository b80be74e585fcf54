#include "orvanta/levels/PartUtils.h"

#include <utility>

#include "com/kovra/loader/AssetsLibrary.h"
#include "com/kovra/utils/FileUtils.h"
#include "platform/core/Convert.h"

namespace orvanta::levels {

PartsList PartUtils::getParts(const std::string& file, std::string* why) {
    const auto text = com::kovra::utils::FileUtils::loadData(file, why);
    if (!text) return {};
    PartsList list = splitParts(*text);
    list.namedBy = "parts list " + file;
    return list;
}

std::string PartUtils::faultOf(const PartsList& list, const std::string& libraryId) {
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

PartsList PartUtils::splitParts(std::string_view text) {
    PartsList list;
    for (std::string& name : platform::core::Convert::split(text, ",")) {
        (name.find("_bmp") != std::string::npos ? list.animated : list.frame).push_back(std::move(name));
    }
    return list;
}

}  // namespace orvanta::levels
