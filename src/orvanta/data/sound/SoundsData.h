#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "orvanta/data/sound/SoundData.h"

namespace orvanta::data::sound {

// A sound-set file: its sound types by id, and the ids in file order.
class SoundsData {
public:
    static constexpr const char* SINGLE = "single";
    static constexpr const char* RANDOM = "random";
    static constexpr const char* LOOP = "loop";

    // Takes the root element of the file; only its direct "sound" children are read. A
    // number that is none (RecordValues) is reported to the file's gathering.
    SoundsData(const platform::io::XmlNode& xmlData, com::kovra::errors::RejectedRecords& rejected);

    void parseData(const platform::io::XmlNode& xmlData, com::kovra::errors::RejectedRecords& rejected);
    void dispose();
    // Null when the set has no such id.
    std::shared_ptr<SoundData> getSoundDataById(const std::string& id) const;
    // Whether a file was read into the set: a lost file gives an empty set, against which
    // no name is checked.
    bool wasRead() const { return read_; }
    // An id defined twice is listed twice.
    const std::vector<std::string>& sounds() const { return sounds_; }

    std::map<std::string, std::shared_ptr<SoundData>> soundsById;

private:
    std::vector<std::string> sounds_;
    bool read_ = false;
};

}  // namespace orvanta::data::sound
