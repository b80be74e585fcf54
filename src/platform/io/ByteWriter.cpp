#include "platform/io/ByteWriter.h"

#include <bit>

namespace platform::io {

void ByteWriter::bigEndian(std::uint64_t value, int width) {
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::u16(std::uint16_t value) { bigEndian(value, 2); }

void ByteWriter::u32(std::uint32_t value) { bigEndian(value, 4); }

void ByteWriter::f64(double value) { bigEndian(std::bit_cast<std::uint64_t>(value), 8); }

}  // namespace platform::io
