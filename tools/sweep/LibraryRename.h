#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tools::sweep {

// A name taken out of a resource library: read with the platform's reader, every export,
// symbol class and child instance of that name renamed (the symbol's users with it), and
// written back with its writer, so that the file stays a library the game can load.
class LibraryRename {
public:
    LibraryRename() = delete;

    // Whether the bytes are a resource library at all.
    static bool isLibrary(std::span<const std::uint8_t> bytes);
    // The library with `name` renamed `to`; nothing when it cannot be read or has no such
    // name.
    static std::optional<std::vector<std::uint8_t>> rename(std::span<const std::uint8_t> bytes, std::string_view name,
                                                           std::string_view to);
};

}  // namespace tools::sweep
