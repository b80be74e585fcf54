#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/library/LibraryData.h"

namespace platform::library {

// Reads resource-library files (see LibraryFormat). Every length, count, size and
// reference is checked before it is used; a file that breaks any rule gives nothing and
// is reported through the error hook as "malformed library <source>: <what>".
class LibraryReader {
public:
    // `source` names the bytes in the report (a path, or empty).
    static std::optional<LibraryData> read(std::span<const std::uint8_t> bytes, std::string_view source = {});
    // Also the reason, for callers that say more than the report (the hook still gets it).
    static std::optional<LibraryData> read(std::span<const std::uint8_t> bytes, std::string_view source,
                                           std::string& error);
};

}  // namespace platform::library
