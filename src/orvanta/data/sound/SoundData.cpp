#include "orvanta/data/sound/SoundData.h"

#include <limits>

#include "orvanta/data/RecordValues.h"
#include "platform/io/XmlDocument.h"

namespace orvanta::data::sound {

void SoundData::parseData(const platform::io::XmlNode& xmlData, com::kovra::errors::RejectedRecords& rejected) {
    id = xmlData.attribute("id");
    type = xmlData.attribute("type");
    const RecordValues values(rejected, "the sound " + id);
    // A bad one costs the sound its volume (one left out reads as 0, muted) or where its
    // loop starts again.
    volume = values.numberWithin(xmlData.attribute("volume"), 0, 1, "a volume", RecordValues::Cost::Sound);
    multi = xmlData.hasAttribute("multi");
    loop = xmlData.hasAttribute("loop")
               ? values.within(xmlData.attribute("loop"), 0, std::numeric_limits<std::int32_t>::max(),
                               "a start offset (ms)", RecordValues::Cost::Sound)
               : -1;
    for (const auto& file : xmlData.children("file")) soundPaths.push_back(file.attribute("path"));
}

}  // namespace orvanta::data::sound
