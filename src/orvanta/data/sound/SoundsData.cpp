/*
 * Reads a sound set into two views of the same data: a map from id to SoundData for lookups, and a
 * list of the ids in file order.
 */
#include "orvanta/data/sound/SoundsData.h"

#include "platform/io/XmlDocument.h"

namespace orvanta::data::sound {

SoundsData::SoundsData(const platform::io::XmlNode& xmlData, com::kovra::errors::RejectedRecords& rejected)
    : read_(static_cast<bool>(xmlData)) {
    parseData(xmlData, rejected);
}

void SoundsData::parseData(const platform::io::XmlNode& xmlData, com::kovra::errors::RejectedRecords& rejected) {
    for (const auto& element : xmlData.children("sound")) {
        auto sound = std::make_shared<SoundData>();
        sound->parseData(element, rejected);
        // A later sound replaces an earlier one of the same id: ids a, b, a leave two sounds here.
        soundsById[sound->id] = sound;
        sounds_.push_back(sound->id);
    }
}

void SoundsData::dispose() {
    soundsById.clear();
    sounds_.clear();
}

std::shared_ptr<SoundData> SoundsData::getSoundDataById(const std::string& id) const {
    const auto found = soundsById.find(id);
    return found == soundsById.end() ? nullptr : found->second;
}

}  // namespace orvanta::data::sound
