#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/io/AmfValue.h"

namespace platform::io {

// The file of a local shared object, in the runtime's published layout:
//   00 BF, u32 length of the rest, "TCSO", 00 04 00 00 00 00,
//   u16 name length + name, 00 00 00, u8 AMF version (0 or 3),
//   then each member: its name, its value, one 0 byte.
// In AMF3 the name is a 29-bit-length string and the reference tables run through the
// whole body; in AMF0 the name has a 16-bit length. Files are written in AMF3.
class SolCodec {
public:
    struct Content {
        std::string name;
        std::vector<std::pair<std::string, AmfValue>> members;
    };

    // A failure is answered in `error` when given, else reported through the error hook.
    static std::optional<Content> read(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
    static std::optional<std::vector<std::uint8_t>> write(const Content& content, std::string* error = nullptr);
};

}  // namespace platform::io
