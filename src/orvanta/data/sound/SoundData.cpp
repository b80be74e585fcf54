#include "orvanta/data/sound/SoundData.h"

#include "orvanta/data/RecordValues.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::data::sound {

void SoundData::parseData(const platform::io::XmlNode& xmlData, com::kovra::errors::RejectedRecords& rejected) {
    id = xmlData.attribute("id");
    type = xmlData.attribute("type");
    const RecordValues values(rejected, "the sound " + id);
    volume = values.number(xmlData.attribute("volume"));
    multi = xmlData.hasAttribute("multi");
    loop = xmlData.hasAttribute("loop") ? values.integer(xmlData.attribute("loop")) : -1;
    for (const auto& file : xmlData.children("file")) soundPaths.push_back(file.attribute("path"));
}

}  // namespace orvanta::data::sound
