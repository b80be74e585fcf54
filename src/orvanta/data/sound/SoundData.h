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

    // Reads one "sound" element. A volume that is none or outside 0 to 1, a missing one
    // among them (read as 0), and a loop's start that is none or below 0 (RecordValues) are
    // reported to `rejected`.
    void parseData(const platform::io::XmlNode& xmlData, com::kovra::errors::RejectedRecords& rejected);
};

}  // namespace orvanta::data::sound
