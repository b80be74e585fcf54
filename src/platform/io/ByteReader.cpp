#include "platform/io/ByteReader.h"

#include <bit>

namespace platform::io {

bool ByteReader::take(std::size_t count, const std::uint8_t*& start) {
    if (failed_ || count > remaining()) {
        failed_ = true;
        return false;
    }
    // Not null-checked by callers: an empty input has no data pointer, yet an empty
    // part of it is there.
    start = bytes_.data() + position_;
    position_ += count;
    return true;
}

std::optional<std::uint64_t> ByteReader::bigEndian(std::size_t width) {
    const std::uint8_t* p = nullptr;
    if (!take(width, p)) return std::nullopt;
    std::uint64_t result = 0;
    for (std::size_t i = 0; i < width; ++i) result = (result << 8) | p[i];
    return result;
}

std::optional<std::uint8_t> ByteReader::u8() {
    const std::optional<std::uint64_t> value = bigEndian(1);
    if (!value) return std::nullopt;
    return static_cast<std::uint8_t>(*value);
}

std::optional<std::uint16_t> ByteReader::u16() {
    const std::optional<std::uint64_t> value = bigEndian(2);
    if (!value) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::optional<std::uint32_t> ByteReader::u32() {
    const std::optional<std::uint64_t> value = bigEndian(4);
    if (!value) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

std::optional<double> ByteReader::f64() {
    const std::optional<std::uint64_t> bits = bigEndian(8);
    if (!bits) return std::nullopt;
    return std::bit_cast<double>(*bits);
}

std::optional<std::span<const std::uint8_t>> ByteReader::bytes(std::size_t count) {
    const std::uint8_t* p = nullptr;
    if (!take(count, p)) return std::nullopt;
    return std::span<const std::uint8_t>(p, count);
}

std::optional<std::string> ByteReader::text(std::size_t length) {
    const std::uint8_t* p = nullptr;
    if (!take(length, p)) return std::nullopt;
    return std::string(p, p + length);
}

}  // namespace platform::io
