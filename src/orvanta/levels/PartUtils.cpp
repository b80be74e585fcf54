#include "orvanta/levels/PartUtils.h"

#include "com/kovra/utils/FileUtils.h"

namespace orvanta::levels {

PartsList PartUtils::getParts(const std::string& file) {
    const auto text = com::kovra::utils::FileUtils::loadData(file);
    if (!text) return {};
    PartsList list = splitParts(*text);
    list.namedBy = "parts list " + file;
    return list;
}

PartsList PartUtils::splitParts(std::string_view text) {
    PartsList list;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        const std::string name(text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        (name.find("_bmp") != std::string::npos ? list.animated : list.frame).push_back(name);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return list;
}

}  // namespace orvanta::levels
