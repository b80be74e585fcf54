#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::library {

// The layout of a resource-library file and the limits a reader holds it to. Integers
// are unsigned 32-bit big-endian:
//
//   magic (8 bytes), version
//   manifest length, manifest (UTF-8 XML: bitmaps, symbols, the root's children)
//   image count, then for each image: its length and its PNG bytes
//
// and nothing after the last image. The limits keep a hostile file from costing more
// than a large real one: they bound every count, every size, and what one instance of
// a symbol can make once nested symbols are unfolded.
struct LibraryFormat {
    // Like PNG's: a high byte and a line ending catch transfers that alter text.
    static constexpr std::array<std::uint8_t, 8> MAGIC = {0x89, 'P', 'G', 'L', 'I', 'B', '\r', '\n'};
    static constexpr std::uint32_t VERSION = 1;

    static constexpr std::uint64_t MAX_FILE_BYTES = 256u << 20;
    static constexpr std::uint32_t MAX_MANIFEST_BYTES = 16u << 20;
    static constexpr std::uint32_t MAX_IMAGES = 4096;
    // Over all images; each one is also held to the PNG codec's limits.
    static constexpr std::int64_t MAX_TOTAL_PIXELS = std::int64_t{64} << 20;

    static constexpr std::size_t MAX_BITMAPS = 4096;
    static constexpr std::size_t MAX_SYMBOLS = 4096;
    static constexpr std::size_t MAX_EXPORTS = 4096;
    static constexpr std::size_t MAX_CHILDREN = 4096;  // of one symbol
    static constexpr int MAX_TOTAL_FRAMES = 16000;
    // Symbols inside symbols, the outermost counted.
    static constexpr int MAX_NESTING = 32;
    // The display objects one instance of a symbol may hold at once, nested ones
    // included; the same bound holds for the root's children together.
    static constexpr std::int64_t MAX_OBJECTS = 200000;
    static constexpr std::size_t MAX_NAME_BYTES = 1024;
    // Matrix values and rectangle sides, in either direction.
    static constexpr double MAX_COORDINATE = 1e6;
    static constexpr double MIN_RESOLUTION = 1.0 / 64;
    static constexpr double MAX_RESOLUTION = 64;
};

}  // namespace platform::library
