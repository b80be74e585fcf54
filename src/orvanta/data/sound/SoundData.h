#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::io {
class XmlNode;
}
namespace com::kovra::errors {
class RejectedRecords;
}

namespace orvanta::data::sound {

// One named sound type: its kind, volume and files.
class SoundData {
public:
    SoundData() = default;

    std::vector<std::string> soundPaths;
    std::string id;
    // "single", "random" or "loop".
    std::string type;
    double volume = 1;
    bool multi = false;
    std::int32_t loop = -1;

    // Reads one "sound" element. A missing volume reads as 0; a number that is none
    // (RecordValues) is reported to `rejected`.
    void parseData(const platform::io::XmlNode& xmlData, com::kovra::errors::RejectedRecords& rejected);
};

}  // namespace orvanta::data::sound
