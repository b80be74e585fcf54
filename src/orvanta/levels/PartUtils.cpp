/*
 * Reads a parts list as text and sorts its names into still and animated ones.
 */
#include "orvanta/levels/PartUtils.h"

#include <utility>

#include "com/kovra/utils/FileUtils.h"
#include "platform/core/Convert.h"

namespace orvanta::levels {

PartsList PartUtils::getParts(const std::string& file, std::string* why) {
    const auto text = com::kovra::utils::FileUtils::loadData(file, why);
    if (!text) return {};
    PartsList list = splitParts(*text);
    return list;
}

PartsList PartUtils::splitParts(std::string_view text) {
    PartsList list;
    // Both lists keep the text's order: "a,b_bmp,,c" gives animated {b_bmp} and frame {a, an empty
    // name, c}.
    for (std::string& name : platform::core::Convert::split(text, ",")) {
        (name.find("_bmp") != std::string::npos ? list.animated : list.frame).push_back(std::move(name));
    }
    return list;
}

}  // namespace orvanta::levels
