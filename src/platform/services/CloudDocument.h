#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform::services {

// One document of the cloud store: its file name and its bytes (none for a document
// that has no data).
struct CloudDocument {
    std::string fileName;
    std::optional<std::vector<std::uint8_t>> data;
};

}  // namespace platform::services
