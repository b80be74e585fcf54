#include "orvanta/data/sound/SoundData.h"

#include "platform/core/Convert.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::data::sound {

using platform::core::Convert;

void SoundData::parseData(const platform::io::XmlNode& xmlData) {
    id = xmlData.attribute("id");
    type = xmlData.attribute("type");
    volume = Convert::toNumber(xmlData.attribute("volume"));
    multi = xmlData.hasAttribute("multi");
    loop = xmlData.hasAttribute("loop") ? Convert::toInt(xmlData.attribute("loop")) : -1;
    for (const auto& file : xmlData.children("file")) soundPaths.push_back(file.attribute("path"));
}

}  // namespace orvanta::data::sound
